#include "slotstatements.h"

QString SlotStatements::dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString SlotStatements::timeText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString SlotStatements::insertSlot(const QDate &date, const QTime &time, int professional)
{
    const QString d = dateText(date);
    const QString t = timeText(time);
    const QString p = QString::number(professional);
    return QStringLiteral("INSERT INTO agenda (data_agenda,hora_agenda,id_profissional)  select * "
                          "from (select '%1','%2','%3') as tmp WHERE NOT EXISTS (select "
                          "data_agenda,hora_agenda,id_profissional From agenda  WHERE "
                          "data_agenda='%1' and hora_agenda='%2' and id_profissional='%3')")
        .arg(d, t, p);
}

QString SlotStatements::insertSlots(const QList<Slot> &batch, int professional)
{
    const QString p = QString::number(professional);
    QString sql;
    sql.reserve(110 + batch.size() * 36);
    sql += QLatin1String("INSERT INTO agenda (data_agenda,hora_agenda,id_profissional) VALUES ");
    for (qsizetype i = 0; i < batch.size(); ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += QLatin1String("('") + dateText(batch.at(i).date) + QLatin1String("','") +
               timeText(batch.at(i).time) + QLatin1String("','") + p + QLatin1String("')");
    }
    sql += QLatin1String(" ON DUPLICATE KEY UPDATE id_agenda = id_agenda");
    return sql;
}

QString SlotStatements::removeLunch(const QDate &first, const QDate &last, const QTime &lunchStart,
                                    const QTime &lunchEnd, int professional)
{
    return QStringLiteral("delete from agenda WHERE (data_agenda >= '%1' and data_agenda <='%2') "
                          "and ( hora_agenda >= '%3' and hora_agenda < '%4') and "
                          "id_profissional='%5' and nome_pac_agenda IS NULL ")
        .arg(dateText(first), dateText(last), timeText(lunchStart), timeText(lunchEnd),
             QString::number(professional));
}

QString SlotStatements::deleteSlot(int idAgenda)
{
    return QStringLiteral("delete from agenda where id_agenda = ") + QString::number(idAgenda);
}
