#include "patientsearch.h"

#include "connection.h"

QString PatientSearch::statement(const Connection &connection, const QString &text)
{
    QString escaped = connection.escape(text);
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    return QStringLiteral("select * from c_paciente use index(nome_paciente) where nome_pac like "
                          "'%") +
           escaped + QStringLiteral("%") + QStringLiteral("'") + QStringLiteral(" ");
}
