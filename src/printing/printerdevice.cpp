#include "printerdevice.h"

#include "printerlookup.h"

#include <QPrinterInfo>

PrinterDevice &PrinterDevice::shared()
{
    static PrinterDevice device;
    return device;
}

QStringList PrinterDevice::printers() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString PrinterDevice::systemDefault() const
{
    return QPrinterInfo::defaultPrinterName();
}

void PrinterDevice::setDeviceIndex(int position)
{
    const QStringList names = printers();
    index = position >= 0 && position < names.size() ? position : -1;
    selected = printerAtIndex(names, index, systemDefault());
    everSet = true;
}

void PrinterDevice::selectByName(const QString &name)
{
    QStringList names;
    QStringList descriptions;
    const QList<QPrinterInfo> system = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo &printer : system) {
        names.append(printer.printerName());
        descriptions.append(printer.description());
    }
    setDeviceIndex(printerIndex(names, name, descriptions));
}

QString PrinterDevice::currentPrinter() const
{
    if (!everSet)
        return printerAtIndex(printers(), -1, systemDefault());
    return selected;
}
