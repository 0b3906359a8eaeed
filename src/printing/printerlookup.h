#pragma once

#include <QString>
#include <QStringList>

// The position the print commands pass for a printer name, -1 when the name is empty or
// names no printer. The name is looked for among the printers' names first and then among
// their descriptions (the text a queue carries beside its name, in the same order). Case
// does not count, and a blank and an underscore are alike, since a CUPS queue name cannot
// hold a blank: "ZDesigner GC420t" finds the queue "ZDesigner_GC420t".
int printerIndex(const QStringList &printers, const QString &name,
                 const QStringList &descriptions = {});

// The printer a position selects. -1 (or any position off the list) selects the system's
// default printer, or the last listed one when there is no default or it is not listed.
QString printerAtIndex(const QStringList &printers, int index, const QString &defaultPrinter);
