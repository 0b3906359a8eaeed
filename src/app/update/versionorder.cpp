/*
 * Checks the shape of dotted version texts and compares them numerically part by part, padding the
 * shorter one with zeros.
 */
#include "versionorder.h"

#include <QList>
#include <QRegularExpression>

namespace {

QList<quint32> partsOf(const QString &text)
{
    QList<quint32> parts;
    if (text.isEmpty())
        return parts;
    for (const QString &part : text.split(QLatin1Char('.')))
        parts.append(part.toUInt());
    return parts;
}

} // namespace

bool isVersionText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,5}(\\.\\d{1,5}){0,3}$"));
    return pattern.match(text).hasMatch();
}

int compareVersions(const QString &a, const QString &b)
{
    const QList<quint32> left = partsOf(a);
    const QList<quint32> right = partsOf(b);
    for (qsizetype i = 0; i < qMax(left.size(), right.size()); ++i) {
        const quint32 l = i < left.size() ? left[i] : 0;
        const quint32 r = i < right.size() ? right[i] : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}
