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
                          "nome_pac_agenda,data_agenda,id_profissional,nome_proced_agenda,"
                          "id_paciente_agenda from agenda where id_profissional='%1' and "
                          "data_agenda='%2' order by "
                          "hora_agenda")
        .arg(QString::number(professional), SlotStatements::dateText(day));
}

namespace {

// One select per way a booking names its patient, so each reads its own index: the number,
// else (a booking from before numbers) the name, found case-blind by the index and then
// compared byte for byte.
QString patientBookings(const Connection &connection, const SchedulingQueries::Patient &patient,
                        const QString &columns, const QString &dateCondition, const QString &order)
{
    const QString from = QStringLiteral("select %1 from agenda a left join c_prof p on "
                                        "p.id_prof=a.id_profissional where ")
                             .arg(columns);
    const QString name = connection.quoted(patient.name);
    const QString byName =
        from + QStringLiteral("a.id_paciente_agenda is null and a.nome_pac_agenda = "
                              "%1 and a.nome_pac_agenda = %1 collate utf8mb4_bin and "
                              "%2")
                   .arg(name, dateCondition);
    if (patient.number <= 0)
        return byName + QStringLiteral(" order by ") + order;
    return from +
           QStringLiteral("a.id_paciente_agenda = %1 and a.nome_pac_agenda is not null and %2")
               .arg(QString::number(patient.number), dateCondition) +
           QStringLiteral(" union all ") + byName + QStringLiteral(" order by ") + order;
}

} // namespace

QString SchedulingQueries::nextBookings(const Connection &connection, const Patient &patient,
                                        const QDate &from)
{
    return patientBookings(
        connection, patient,
        QStringLiteral("a.id_agenda,a.id_profissional,a.data_agenda,a.hora_agenda,"
                       "time_format(a.hora_agenda,'%H:%i') as hora,a.nome_pac_agenda,p.nome_prof,"
                       "a.nome_proced_agenda,a.id_paciente_agenda"),
        QStringLiteral("a.data_agenda >= '%1'").arg(SlotStatements::dateText(from)),
        QStringLiteral("data_agenda,hora_agenda"));
}

QString SchedulingQueries::patientDay(const Connection &connection, const Patient &patient,
                                      const QDate &day)
{
    return patientBookings(
        connection, patient, QStringLiteral("a.hora_agenda,p.nome_prof"),
        QStringLiteral("a.data_agenda = '%1'").arg(SlotStatements::dateText(day)),
        QStringLiteral("hora_agenda"));
}
