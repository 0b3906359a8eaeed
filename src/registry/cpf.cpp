/*
 * Checks Brazilian taxpayer numbers. check() rejects characters other than digits and separators,
 * reduces the text to its digits, and refuses any length other than eleven as well as numbers made
 * of one repeated digit. It then recomputes both check digits with checkDigit's modulo-11 rule and
 * compares them with the last two digits.
 */
#include "cpf.h"

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/') ||
           c == QLatin1Char(' ');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The check digit that follows `digits`: weights from digits.size() + 1 down to 2.
int checkDigit(const QString &digits)
{
    int sum = 0;
    int weight = int(digits.size()) + 1;
    for (const QChar c : digits)
        sum += (c.unicode() - '0') * weight--;
    const int rest = sum % 11;
    // For example, the digits 123456789 give a sum of 1*10+2*9+...+9*2 = 210. Since 210 % 11 = 1,
    // which is below 2, the check digit is 0.
    return rest < 2 ? 0 : 11 - rest;
}

} // namespace

QString Cpf::digits(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (isDigit(c))
            out += c;
    return out;
}

Cpf::Check Cpf::check(const QString &text)
{
    if (text.trimmed().isEmpty())
        return Check::Empty;
    for (const QChar c : text)
        if (!isDigit(c) && !isSeparator(c))
            return Check::Invalid;
    const QString d = digits(text);
    if (d.size() != 11 || d.count(d.front()) == d.size())
        return Check::Invalid;
    const int first = checkDigit(d.left(9));
    // The second digit includes the first check digit. For 1234567890 the weights run 11 down to
    // 2, the sum is 255, and 255 % 11 = 2, so the digit is 9.
    const int second = checkDigit(d.left(9) + QChar('0' + first));
    return d[9].unicode() - '0' == first && d[10].unicode() - '0' == second ? Check::Valid
                                                                            : Check::Invalid;
}
