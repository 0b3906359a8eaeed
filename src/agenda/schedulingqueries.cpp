#include "schedulingqueries.h"

#include "connection.h"
#include "slotstatements.h"

FieldDef SchedulingQueries::hourField()
{
    FieldDef field;
    field.name = QStringLiteral("hora");
    field.kind = FieldKind::Text;
    field.size = 5;
    return field;
}

QString SchedulingQueries::professionals()
{
    return QStringLiteral(
        "select id_prof,nome_prof from c_prof where status_prof='1' order by nome_prof");
}

QString SchedulingQueries::procedures(int insurer)
{
    const QString id = QString::number(insurer);
    return QStringLiteral("select distinct nome_proced from proced_tab where convenio_id='%1' and "
                          "compet_proced=(select max(compet_proced) from proced_tab where "
                          "convenio_id='%1') and nome_proced is not null order by nome_proced")
        .arg(id);
}

QString SchedulingQueries::dayList(int professional, const QDate &day)
{
    return QStringLiteral("select id_agenda,hora_agenda,time_format(hora_agenda,'%H:%i') as hora,"
                          "nome_pac_agenda,data_agenda,id_profissional,nome_proced_agenda from "
                          "agenda where id_profissional='%1' and data_agenda='%2' order by "
                          "hora_agenda")
        .arg(QString::number(professional), SlotStatements::dateText(day));
}

QString SchedulingQueries::nextBookings(const Connection &connection, const QString &patientName,
                                        const QDate &from)
{
    return QStringLiteral("select a.id_agenda,a.id_profissional,a.data_agenda,a.hora_agenda,"
                          "time_format(a.hora_agenda,'%H:%i') as hora,a.nome_pac_agenda,"
                          "p.nome_prof,a.nome_proced_agenda from agenda a left join c_prof p on "
                          "p.id_prof=a.id_profissional where a.nome_pac_agenda = %1 collate "
                          "utf8mb4_bin and a.data_agenda >= '%2' order by "
                          "a.data_agenda,a.hora_agenda")
        .arg(connection.quoted(patientName), SlotStatements::dateText(from));
}

QString SchedulingQueries::patientDay(const Connection &connection, const QString &patientName,
                                      const QDate &day)
{
    return QStringLiteral("select a.hora_agenda,p.nome_prof from agenda a left join c_prof p on "
                          "p.id_prof=a.id_profissional where a.nome_pac_agenda = %1 collate "
                          "utf8mb4_bin and a.data_agenda = '%2' order by a.hora_agenda")
        .arg(connection.quoted(patientName), SlotStatements::dateText(day));
}
