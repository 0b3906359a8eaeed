#pragma once

#include "outputoptions.h"

#include <QStringList>

#include <functional>

class QPrinter;

// The windows of a report engine: output options, status and preview. Production shows real
// windows; tests install a scripted implementation so that no run ever waits on a modal one.
class ReportEngineUi
{
public:
    virtual ~ReportEngineUi() = default;

    // Returns false when the user cancels. printer is the device that "printer setup" edits.
    virtual bool chooseOutput(const QString &title, OutputOptions::Setups allowed,
                              const QStringList &printers, OutputOptions &options,
                              QPrinter &printer) = 0;
    virtual void showStatus(const QString &title, const QString &text) = 0;
    virtual void closeStatus() = 0;
    // paint draws the report on the printer the preview hands it.
    virtual void preview(const QString &title, QPrinter &printer,
                         const std::function<void(QPrinter *)> &paint) = 0;

    static ReportEngineUi &current();
    // Installs a replacement (tests); nullptr restores the real windows.
    static void install(ReportEngineUi *ui);
};
