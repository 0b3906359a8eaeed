#pragma once

#include "outputoptions.h"
#include "reportrenderer.h"

#include <QObject>

// Runs a report to its destination: the output-options dialog first, then the printer, the
// preview or a file, with the status window telling the page.
class ReportEngine : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Printed,
        Cancelled,
        Failed
    };

    ReportEngine(const QString &name, const QString &title, bool landscape,
                 QObject *parent = nullptr);

    QString title() const { return setupTitle; }
    bool isLandscape() const { return landscape; }

    OutputOptions::Setups systemSetups() const { return setups; }
    void setSystemSetups(OutputOptions::Setups allowed) { setups = allowed; }
    OutputOptions::Destination defaultDest() const { return destination; }
    void setDefaultDest(OutputOptions::Destination dest) { destination = dest; }
    void setShowStatus(bool show) { showStatus = show; }
    // Where the file destination writes unless the dialog says otherwise.
    void setOutputFileName(const QString &path) { outputFile = path; }

    // What the label commands do: only OK and Cancel, straight to the printer.
    void narrowToPrinter();

    static QString formatStatus(const QString &format, int page);
    static const QString printerStatusFormat;
    static const QString filerStatusFormat;

    Outcome execute(const ReportTemplate &report, const ReportParams &params, QString *error);

private:
    QString setupTitle;
    bool landscape;
    OutputOptions::Setups setups = OutputOptions::AllowAll;
    OutputOptions::Destination destination = OutputOptions::Destination::Printer;
    bool showStatus = true;
    QString outputFile;
};
