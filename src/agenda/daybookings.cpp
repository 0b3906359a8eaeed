#include "daybookings.h"

#include "bookingstatus.h"
#include "connection.h"
#include "slotstatements.h"

QString DayBookings::statement(int professional, const QDate &day)
{
    return QStringLiteral("select time_format(hora_agenda,'%H:%i') as hora,nome_pac_agenda,"
                          "nome_proced_agenda,%3 as situacao,id_agenda,id_paciente_agenda,"
                          "situacao_agenda from agenda where id_profissional='%1' and "
                          "data_agenda='%2' and nome_pac_agenda is not null order by hora_agenda")
        .arg(QString::number(professional), SlotStatements::dateText(day),
             BookingStatuses::captionSql(QStringLiteral("situacao_agenda")));
}

QString DayBookings::patientsNamed(const Connection &connection, const QString &name)
{
    return QStringLiteral("select Id_paciente from c_paciente where nome_pac = ") +
           connection.quoted(name) + QStringLiteral(" collate utf8mb4_bin limit 2");
}
