#include "schedulingqueries.h"

#include "connection.h"
#include "slotstatements.h"

QString SchedulingQueries::professionals()
{
    return QStringLiteral("select id_prof,nome_prof from c_prof order by nome_prof");
}

QString SchedulingQueries::procedures(int insurer)
{
    const QString id = QString::number(insurer);
    return QStringLiteral("select distinct nome_proced from proced_tab where convenio_id='%1' and "
                          "compet_proced=(select max(compet_proced) from proced_tab where "
                          "convenio_id='%1') and nome_proced is not null order by nome_proced")
        .arg(id);
}

QString SchedulingQueries::nextBookings(const Connection &connection, const QString &patientName,
                                        const QDate &from)
{
    return QStringLiteral("select a.data_agenda,a.hora_agenda,p.nome_prof,a.nome_proced_agenda "
                          "from agenda a left join c_prof p on p.id_prof=a.id_profissional "
                          "where a.nome_pac_agenda = %1 collate utf8mb4_bin and a.data_agenda >= "
                          "'%2' order by a.data_agenda,a.hora_agenda")
        .arg(connection.quoted(patientName), SlotStatements::dateText(from));
}
