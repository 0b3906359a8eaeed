#pragma once

#include <QString>
#include <QStringList>

// The position the print commands pass for a printer name: compared without regard to case,
// -1 when the name is empty or not listed.
int printerIndex(const QStringList &printers, const QString &name);

// The printer a position selects. -1 (or any position off the list) selects the system's
// default printer, or the last listed one when there is no default or it is not listed.
QString printerAtIndex(const QStringList &printers, int index, const QString &defaultPrinter);
