/*
 * Builds the in-memory name filter of the price table from the text, in capitals and with
 * apostrophes doubled.
 */
#include "pricetablefilter.h"

QString PriceTableFilter::expression(const QString &text)
{
    QString pattern = QLatin1Char('%') + text.toUpper() + QLatin1Char('%');
    pattern.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("( upper(nome_proced) like '") + pattern + QStringLiteral("')");
}
