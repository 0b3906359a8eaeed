#include "printerlookup.h"

namespace {

QString comparable(const QString &name)
{
    QString folded = name.toCaseFolded();
    folded.replace(QLatin1Char('_'), QLatin1Char(' '));
    return folded;
}

int indexIn(const QStringList &texts, const QString &name)
{
    const QString wanted = comparable(name);
    for (int i = 0; i < texts.size(); ++i)
        if (comparable(texts.at(i)) == wanted)
            return i;
    return -1;
}

} // namespace

int printerIndex(const QStringList &printers, const QString &name, const QStringList &descriptions)
{
    if (name.isEmpty())
        return -1;
    const int byName = indexIn(printers, name);
    if (byName >= 0)
        return byName;
    return indexIn(descriptions.mid(0, printers.size()), name);
}

QString printerAtIndex(const QStringList &printers, int index, const QString &defaultPrinter)
{
    if (index >= 0 && index < printers.size())
        return printers.at(index);
    if (!defaultPrinter.isEmpty() && printers.contains(defaultPrinter))
        return defaultPrinter;
    return printers.isEmpty() ? QString() : printers.last();
}
