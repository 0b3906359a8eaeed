#pragma once

#include <QString>
#include <QStringList>

// The one printer device that every report engine prints through; the printer made current
// stays current for every later run until another is selected.
class PrinterDevice
{
public:
    static PrinterDevice &shared();

    // The system's printers, local and network, in the system's order.
    QStringList printers() const;
    QString systemDefault() const;

    void setDeviceIndex(int index);
    int deviceIndex() const { return index; }
    // Selects the position of a name as the print commands do: a queue's name or
    // description (see printerIndex).
    void selectByName(const QString &name);

    // The printer the current position stands for; empty when the system lists none.
    QString currentPrinter() const;

private:
    int index = -1;
    QString selected;
    bool everSet = false;
};
