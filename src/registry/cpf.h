#pragma once

#include <QString>

// The taxpayer number (CPF) as the front desk types it: eleven digits, with or without the
// usual punctuation ("123.456.789-09", "12345678909").
namespace Cpf {

enum class Check
{
    Empty,   // nothing typed: nothing to ask
    Valid,   // eleven digits whose two check digits agree
    Invalid, // anything else: wrong check digits, all digits equal, too short or too long
};

// The digits of the text, in order; every other character is dropped.
QString digits(const QString &text);
// Blanks alone count as empty. Dots, hyphens, slashes and blanks between the digits are
// allowed; any other character makes the number invalid.
Check check(const QString &text);

// The question asked before a number that fails the check is stored.
inline QString invalidQuestion()
{
    return QStringLiteral("CPF invalido (digitos verificadores nao conferem). Gravar assim mesmo?");
}

} // namespace Cpf
