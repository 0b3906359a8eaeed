#pragma once

#include <QString>

class Connection;

namespace PatientSearch {

// The name search, as the list's statement keeps it:
// select * from c_paciente use index(nome_paciente) where nome_pac like '%TEXT%' (one
// trailing blank). The text goes in as typed but can never end the literal: quotes and
// backslashes are escaped by the client library, and % matches itself.
QString statement(const Connection &connection, const QString &text);

inline QString listAllStatement()
{
    return QStringLiteral("select * from c_paciente order by id_paciente");
}

} // namespace PatientSearch
