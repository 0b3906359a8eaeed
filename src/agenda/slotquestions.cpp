#include "slotquestions.h"

#include "agendahistory.h"
#include "bookingrules.h"
#include "connection.h"
#include "dialogs.h"
#include "rowstore.h"

bool SlotQuestions::confirmBooking(Connection &connection,
                                   const SchedulingQueries::Patient &patient, const QDate &date,
                                   const QTime &time, const QString &professional,
                                   const QString &procedure)
{
    const auto rows = connection.select(SchedulingQueries::patientDay(connection, patient, date));
    QList<BookingRules::Booking> sameDay;
    for (std::size_t r = 0; r < rows->rowCount(); ++r)
        sameDay.append({rows->value(r, 0, FieldKind::Time).toTime(),
                        rows->value(r, 1, FieldKind::Text).toString()});
    Dialogs &dialogs = Dialogs::current();
    const BookingRules::Conflict conflict = BookingRules::conflict(sameDay, time);
    if (conflict.clash != BookingRules::Clash::None &&
        dialogs.ask(BookingRules::conflictQuestion(patient.name, date, conflict),
                    Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return false;
    return dialogs.ask(BookingRules::bookQuestion(date, time, professional, patient.name,
                                                  procedure),
                       Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes;
}

std::optional<QString> SlotQuestions::confirmFreeing(const QString &patient,
                                                     const QString &professional,
                                                     const QDate &date, const QTime &time)
{
    Dialogs &dialogs = Dialogs::current();
    // Freeing by mistake loses the booking: Enter answers No.
    if (dialogs.ask(BookingRules::unbookQuestion(patient, professional, date, time),
                    Dialogs::Buttons::YesNo, true, Dialogs::Answer::No) != Dialogs::Answer::Yes)
        return std::nullopt;
    const std::optional<QString> reason = dialogs.askText(
        QLatin1String(reasonPrompt), QString(), AgendaHistory::reasonSize);
    if (!reason)
        return std::nullopt;
    return reason->trimmed();
}
