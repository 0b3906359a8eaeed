#include "daylistprint.h"

#include "connection.h"
#include "dialogs.h"
#include "frontdeskday.h"

QList<DayListLayout::Line> DayListPrint::lines(Connection &connection, const QDate &day,
                                               int professional)
{
    QList<DayListLayout::Line> result;
    for (const FrontDeskDay::Slot &slot :
         FrontDeskDay::read(*connection.select(FrontDeskDay::statement(day)))) {
        if (professional > 0 && slot.professional != professional)
            continue;
        result.append({slot.professionalName, slot.time.toString(QStringLiteral("HH:mm")),
                       slot.isFree() ? QString() : slot.patient,
                       slot.isFree() ? -1 : FrontDeskDay::age(slot.birth, day), slot.insurer,
                       slot.procedure, slot.phones, BookingStatuses::caption(slot.status)});
    }
    return result;
}

ReportEngine::Outcome DayListPrint::print(ReportEngine &engine, Connection &connection,
                                          const QDate &day, int professional)
{
    QString error;
    const ReportEngine::Outcome outcome =
        engine.execute(DayListLayout::build(day, lines(connection, day, professional)), {}, &error);
    if (outcome == ReportEngine::Outcome::Failed && !error.isEmpty())
        Dialogs::current().error(error);
    return outcome;
}
