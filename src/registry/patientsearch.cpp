#include "patientsearch.h"

#include "connection.h"

QString PatientSearch::likeLiteral(const QString &text)
{
    // The backslash is LIKE's escape character: it goes first, so that the escapes added
    // for % and _ are not escaped again.
    QString literal = text;
    literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    literal.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    literal.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return literal;
}

QString PatientSearch::statement(const Connection &connection, const QString &text)
{
    return QStringLiteral("select * from c_paciente use index(nome_paciente) where nome_pac like "
                          "'%") +
           connection.escape(likeLiteral(text)) + QStringLiteral("%") + QStringLiteral("'") +
           QStringLiteral(" ");
}
