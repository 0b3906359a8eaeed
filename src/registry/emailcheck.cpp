/*
 * Trims characters at or below the space from both ends of the text. It then requires an "@" that
 * is not the first character, and after the first "@" a domain without blanks whose first full
 * stop is at index 2 or later.
 */
#include "emailcheck.h"

namespace {

bool isTrimmed(QChar c)
{
    return c.unicode() <= u' ';
}

} // namespace

bool ValidarEmail(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    const QString address = text.mid(begin, end - begin);

    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // The value -1 (no "@") and 0 (an "@" first) both fail here.
    if (at <= 0)
        return false;
    const QString domain = address.mid(at + 1);
    // At least two characters before the domain's first full stop.
    return !domain.isEmpty() && domain.indexOf(QLatin1Char('.')) >= 2 &&
           !domain.contains(QLatin1Char(' '));
}
