/*
 * Builds the SQL text for the agenda screen: a professional's day list, a month's rows, per-date
 * slot counts, and a delete of one listed slot that only matches while the slot is unchanged. Each
 * function only formats a string; the caller sets it on a query and runs it.
 */
#include "agendaqueries.h"

#include "connection.h"
#include "slotstatements.h"

QString AgendaQueries::dayList(int professional, const QDate &day)
{
    // The id and the date go in as quoted text, and the rows come ordered by hora_agenda, so the
    // grid lists the day in time order.
    return QStringLiteral("select id_agenda,hora_agenda,nome_pac_agenda,data_agenda,"
                          "id_profissional,nome_proced_agenda from agenda where id_profissional "
                          "= '%1' and data_agenda = '%2'  order by hora_agenda")
        .arg(QString::number(professional), SlotStatements::dateText(day));
}

QString AgendaQueries::monthRows(int professional, const QDate &month)
{
    // date_format with '%Y-%m' matches every day of the month: for 14/12/2026 the second argument
    // is "2026-12". arg only replaces numbered markers, so %Y and %m stay as written.
    return QStringLiteral("select hora_agenda,nome_pac_agenda,id_profissional,data_agenda from "
                          "agenda where id_profissional = '%1' and "
                          "date_format(data_agenda,'%Y-%m') = '%2'  ")
        .arg(QString::number(professional), month.toString(QStringLiteral("yyyy-MM")));
}

QString AgendaQueries::dayCounts(int professional, const QDate &first, const QDate &last)
{
    // count(*) counts every slot of a date, and count(nome_pac_agenda) counts only those with a
    // non-null patient, so the free slots are the difference.
    return QStringLiteral("select data_agenda,count(*) as h_total,count(nome_pac_agenda) as "
                          "h_agendado from agenda where id_profissional='%1' and data_agenda >= "
                          "'%2' and data_agenda <= '%3' group by data_agenda")
        .arg(QString::number(professional), SlotStatements::dateText(first),
             SlotStatements::dateText(last));
}

QString AgendaQueries::deleteListedSlot(const Connection &connection, int idAgenda,
                                        const QVariant &patient)
{
    const QString slot =
        QStringLiteral("delete from agenda where id_agenda='%1' and nome_pac_agenda ")
            .arg(QString::number(idAgenda));
    // A free slot needs "is null", because "= NULL" matches no row in SQL.
    if (patient.isNull())
        return slot + QStringLiteral("is null");
    // The name goes through the connection's quoting, and collate utf8mb4_bin compares it byte by
    // byte.
    return slot + QStringLiteral("= ") + connection.quoted(patient.toString()) +
           QStringLiteral(" collate utf8mb4_bin");
}
