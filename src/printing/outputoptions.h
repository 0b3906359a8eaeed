#pragma once

#include <QFlags>
#include <QString>

// What the engine's output-options dialog lets the user choose, and what it may offer.
struct OutputOptions
{
    enum class Destination
    {
        Printer,
        Preview,
        File
    };

    enum Setup
    {
        AllowSetup = 0x001, // the dialog itself
        AllowCopies = 0x002,
        AllowCollate = 0x004,
        AllowDuplex = 0x008,
        AllowDestPreview = 0x010,
        AllowDestPrinter = 0x020,
        AllowDestFile = 0x040,
        AllowPrinterSetup = 0x080,
        AllowPreviewSetup = 0x100,
        AllowAll = 0x1ff,
    };
    Q_DECLARE_FLAGS(Setups, Setup)

    QString printer;
    int copies = 1;
    bool collate = false;
    bool duplex = false;
    Destination destination = Destination::Printer;
    QString fileName;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(OutputOptions::Setups)
