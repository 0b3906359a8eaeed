#include "printerlookup.h"

int printerIndex(const QStringList &printers, const QString &name)
{
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < printers.size(); ++i)
        if (printers.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString printerAtIndex(const QStringList &printers, int index, const QString &defaultPrinter)
{
    if (index >= 0 && index < printers.size())
        return printers.at(index);
    if (!defaultPrinter.isEmpty() && printers.contains(defaultPrinter))
        return defaultPrinter;
    return printers.isEmpty() ? QString() : printers.last();
}
