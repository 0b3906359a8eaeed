#include "pricetablefilter.h"

QString PriceTableFilter::expression(const QString &text)
{
    QString pattern = QStringLiteral("%");
    for (const QChar c : text)
        pattern += c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 32) : c;
    pattern += QLatin1Char('%');
    pattern.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("( upper(nome_proced) like '") + pattern + QStringLiteral("')");
}
