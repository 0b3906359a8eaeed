#include "slotbooking.h"

#include "connection.h"
#include "field.h"
#include "inputerror.h"
#include "writerunner.h"

namespace {

QString column(const Connection &connection, const QString &text)
{
    return connection.quoted(FieldText::cut(text, SlotBooking::nameColumnSize));
}

// A booking without a procedure leaves the column empty (null), as a free slot has it.
QString procedureColumn(const Connection &connection, const QString &procedure)
{
    return procedure.trimmed().isEmpty() ? QStringLiteral("null") : column(connection, procedure);
}

} // namespace

QString SlotBooking::bookStatement(const Connection &connection, int idAgenda,
                                   const QString &patientName, const QString &procedure)
{
    return QStringLiteral("update agenda set nome_pac_agenda=%1, nome_proced_agenda=%2 where "
                          "id_agenda='%3' and nome_pac_agenda is null")
        .arg(column(connection, patientName), procedureColumn(connection, procedure),
             QString::number(idAgenda));
}

QString SlotBooking::unbookStatement(const Connection &connection, int idAgenda,
                                     const QString &patientName)
{
    // Binary collation: a booking of "JOAO" must not be freed by someone holding "Joao".
    return QStringLiteral("update agenda set nome_pac_agenda=null, nome_proced_agenda=null "
                          "where id_agenda='%1' and nome_pac_agenda = %2 collate utf8mb4_bin")
        .arg(QString::number(idAgenda), column(connection, patientName));
}

bool SlotBooking::book(const WriteRunner &writes, int idAgenda, const QString &patientName,
                       const QString &procedure)
{
    if (patientName.trimmed().isEmpty())
        throw InputError(QString::fromLatin1(noNameMessage));
    return writes.run({.name = QStringLiteral("book"),
                       .statement = bookStatement(writes.connection(), idAgenda, patientName,
                                                  procedure)}) == 1;
}

bool SlotBooking::unbook(const WriteRunner &writes, int idAgenda, const QString &patientName)
{
    return writes.run({.name = QStringLiteral("free"),
                       .statement = unbookStatement(writes.connection(), idAgenda, patientName)}) ==
           1;
}

bool SlotBooking::book(Connection &connection, int idAgenda, const QString &patientName,
                       const QString &procedure)
{
    return book(WriteRunner(connection), idAgenda, patientName, procedure);
}

bool SlotBooking::unbook(Connection &connection, int idAgenda, const QString &patientName)
{
    return unbook(WriteRunner(connection), idAgenda, patientName);
}
