#pragma once

#include <QString>

class Connection;

// The patient search box, read the way the front desk asks for a patient:
// - words of a name, in any order and with words left out ("maria santos" finds "Maria dos
//   Santos"): every word must occur in nome_pac, accent- and case-blind by the column's
//   collation;
// - digits, with or without punctuation (dots, hyphens, brackets, blanks): a whole CPF (11
//   digits) or part of a phone number, mobile or land line;
// - a date dd/mm/aaaa: the birth date;
// - "#" and a number: the patient number.
// The text is always found literally: %, _ and the backslash match themselves, and the
// client library escapes every value so that it can never end its literal.
namespace PatientSearch {

enum class Form
{
    Name,
    Digits,
    BirthDate,
    Number,
};

// How the text is read. A date that does not exist is read as words of a name.
Form formOf(const QString &text);

// The list's statement for the text. A name reads, for "maria santos":
// select * from c_paciente use index(nome_paciente) where nome_pac like '%maria%' and
// nome_pac like '%santos%' (one trailing blank); no words at all list every named patient.
QString statement(const Connection &connection, const QString &text);
// The text as a LIKE pattern that matches exactly it, before the client library's escaping.
QString likeLiteral(const QString &text);

inline QString listAllStatement()
{
    return QStringLiteral("select * from c_paciente order by id_paciente");
}

} // namespace PatientSearch
