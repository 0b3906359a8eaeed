#pragma once

#include <QString>

class Connection;

namespace PatientSearch {

// The name search, as the list's statement keeps it:
// select * from c_paciente use index(nome_paciente) where nome_pac like '%TEXT%' (one
// trailing blank). The text is always found literally: %, _ and the backslash match
// themselves, and the client library escapes the result so that it can never end the
// literal.
QString statement(const Connection &connection, const QString &text);
// The text as a LIKE pattern that matches exactly it, before the client library's escaping.
QString likeLiteral(const QString &text);

inline QString listAllStatement()
{
    return QStringLiteral("select * from c_paciente order by id_paciente");
}

} // namespace PatientSearch
