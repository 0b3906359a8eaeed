/*
 * Builds and runs the two conditional updates of an agenda slot, booking and freeing, each paired
 * with its history row in one transaction run as a guarded named write. The update's affected-row
 * count decides the outcome: one row means the slot was as expected, and any other count makes the
 * transaction return false. The shorter overloads supply an empty author and no patient number,
 * and for a bare connection they build the runner themselves.
 */
#include "slotbooking.h"

#include "connection.h"
#include "field.h"
#include "inputerror.h"
#include "transientretry.h"
#include "writerunner.h"

namespace {

QString column(const Connection &connection, const QString &text)
{
    // The name is cut before quoting, so the 70-character limit applies to the stored text and
    // never splits an escape or drops the closing quote; a 75-character name keeps its first 70.
    return connection.quoted(FieldText::cut(text, SlotBooking::nameColumnSize));
}

// A booking without a procedure leaves the column empty (null), as a free slot has it.
QString procedureColumn(const Connection &connection, const QString &procedure)
{
    return procedure.trimmed().isEmpty() ? QStringLiteral("null") : column(connection, procedure);
}

} // namespace

QString SlotBooking::bookStatement(const Connection &connection, int idAgenda,
                                   const QString &patientName, const QString &procedure,
                                   int patientNumber)
{
    // QString::arg with several values fills %1 to %4 by argument position, so the patient's
    // number lands in %4 although it appears first; a number of 0 or below becomes null. The
    // is-null test makes the update touch no row once another workstation has booked the slot.
    return QStringLiteral("update agenda set id_paciente_agenda=%4, nome_pac_agenda=%1, "
                          "nome_proced_agenda=%2, situacao_agenda=null where id_agenda='%3' and "
                          "nome_pac_agenda is null")
        .arg(column(connection, patientName), procedureColumn(connection, procedure),
             QString::number(idAgenda),
             patientNumber > 0 ? QString::number(patientNumber) : QStringLiteral("null"));
}

// The name is cut just as when it was booked, so a name longer than the column still matches the
// stored text.
QString SlotBooking::unbookStatement(const Connection &connection, int idAgenda,
                                     const QString &patientName)
{
    // Binary collation: a booking of "JOAO" must not be freed by someone holding "Joao".
    return QStringLiteral("update agenda set id_paciente_agenda=null, nome_pac_agenda=null, "
                          "nome_proced_agenda=null, situacao_agenda=null where id_agenda='%1' and "
                          "nome_pac_agenda = %2 collate utf8mb4_bin")
        .arg(QString::number(idAgenda), column(connection, patientName));
}

bool SlotBooking::book(const WriteRunner &writes, const Booking &booking,
                       const AgendaHistory::Author &author, const char *action)
{
    // A name of spaces only counts as blank too.
    if (booking.patientName.trimmed().isEmpty())
        throw InputError(QString::fromLatin1(noNameMessage));
    Connection &connection = writes.connection();
    const QString update = bookStatement(connection, booking.idAgenda, booking.patientName,
                                         booking.procedure, booking.patientNumber);
    const QString record =
        AgendaHistory::recordStatement(connection, booking.idAgenda, QLatin1String(action), author);
    bool stored = false;
    WriteRunner::guard(
        QStringLiteral("book"),
        [&] {
            stored = runTransaction(connection, [&] {
                // Because the count is checked first, a taken slot returns before its history row
                // is sent.
                if (connection.execute(update) != 1)
                    return false;
                connection.execute(record);
                return true;
            });
        },
        writes.reread());
    return stored;
}

bool SlotBooking::unbook(const WriteRunner &writes, int idAgenda, const QString &patientName,
                         const AgendaHistory::Author &author, const QString &reason)
{
    Connection &connection = writes.connection();
    const QString record = AgendaHistory::recordStatement(
        connection, idAgenda, QLatin1String(AgendaHistory::cancelled), author, reason);
    const QString update = unbookStatement(connection, idAgenda, patientName);
    bool stored = false;
    WriteRunner::guard(
        QStringLiteral("free"),
        [&] {
            // The history copies the booking before it is cleared.
            stored = runTransaction(connection, [&] {
                connection.execute(record);
                return connection.execute(update) == 1;
            });
        },
        writes.reread());
    return stored;
}

bool SlotBooking::book(const WriteRunner &writes, int idAgenda, const QString &patientName,
                       const QString &procedure)
{
    // Patient number 0 stores null, the author is empty and the action is the default, booked.
    return book(writes, {idAgenda, 0, patientName, procedure}, {});
}

bool SlotBooking::unbook(const WriteRunner &writes, int idAgenda, const QString &patientName)
{
    return unbook(writes, idAgenda, patientName, {});
}

bool SlotBooking::book(Connection &connection, int idAgenda, const QString &patientName,
                       const QString &procedure)
{
    // A temporary runner over the bare connection, with no lists to read again after an unknown
    // outcome.
    return book(WriteRunner(connection), idAgenda, patientName, procedure);
}

bool SlotBooking::unbook(Connection &connection, int idAgenda, const QString &patientName)
{
    return unbook(WriteRunner(connection), idAgenda, patientName);
}
