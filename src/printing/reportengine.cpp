#include "reportengine.h"

#include "printerdevice.h"
#include "reportengineui.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace {

// Files and previews are drawn as a 300 dpi printer would print them.
constexpr int fileResolution = 300;

// Rules are measured in the printer's own pixels, and Qt would otherwise draw for 1200 dpi.
int printerResolution(const QString &name)
{
    const QList<int> resolutions = QPrinterInfo::printerInfo(name).supportedResolutions();
    return resolutions.isEmpty() ? fileResolution
                                 : *std::max_element(resolutions.begin(), resolutions.end());
}

} // namespace

const QString ReportEngine::printerStatusFormat = QStringLiteral("Printing page %p");
const QString ReportEngine::filerStatusFormat = QStringLiteral("Generating page %p");

ReportEngine::ReportEngine(const QString &name, const QString &title, bool landscape,
                           QObject *parent)
    : QObject(parent), setupTitle(title), landscape(landscape)
{
    setObjectName(name);
}

void ReportEngine::narrowToPrinter()
{
    setups = OutputOptions::AllowSetup;
    destination = OutputOptions::Destination::Printer;
}

QString ReportEngine::formatStatus(const QString &format, int page)
{
    QString text = format;
    return text.replace(QLatin1String("%p"), QString::number(page));
}

ReportEngine::Outcome ReportEngine::execute(const ReportTemplate &report,
                                            const ReportParams &params, QString *error)
{
    ReportEngineUi &ui = ReportEngineUi::current();
    PrinterDevice &device = PrinterDevice::shared();
    const QStringList printers = device.printers();

    OutputOptions options;
    options.printer = device.currentPrinter();
    options.destination = destination;
    options.fileName = outputFile.isEmpty()
                           ? QDir::home().filePath(setupTitle + QStringLiteral(".pdf"))
                           : outputFile;

    QPrinter printer(QPrinter::HighResolution);
    if (setups & OutputOptions::AllowSetup) {
        if (!ui.chooseOutput(setupTitle, setups, printers, options, printer))
            return Outcome::Cancelled;
        if (options.printer != device.currentPrinter() && printers.contains(options.printer))
            device.setDeviceIndex(int(printers.indexOf(options.printer)));
    }

    const QString &format = options.destination == OutputOptions::Destination::Printer
                                ? printerStatusFormat
                                : filerStatusFormat;
    const auto onPage = [&](int page) {
        if (showStatus)
            ui.showStatus(setupTitle, formatStatus(format, page));
    };

    QString failure;
    switch (options.destination) {
    case OutputOptions::Destination::File:
        failure = ReportRenderer::renderPdf(report, params, options.fileName, setupTitle, onPage);
        break;
    case OutputOptions::Destination::Preview:
        // The preview's print button prints on the printer chosen here, not the system default.
        if (!options.printer.isEmpty() && !QPrinterInfo::printerInfo(options.printer).isNull()) {
            printer.setPrinterName(options.printer);
            printer.setResolution(printerResolution(options.printer));
        } else {
            printer.setResolution(fileResolution);
        }
        printer.setDocName(setupTitle);
        ReportRenderer::preparePrinter(printer, report);
        ui.preview(setupTitle, printer, [&](QPrinter *target) {
            failure = ReportRenderer::render(report, params, *target, onPage);
            // The pages are ready: the status must not stay over the open preview.
            if (showStatus)
                ui.closeStatus();
        });
        break;
    case OutputOptions::Destination::Printer:
        // A name the system does not know would silently turn the printer into a PDF writer.
        if (options.printer.isEmpty())
            failure = QStringLiteral("Nenhuma impressora instalada");
        else if (QPrinterInfo::printerInfo(options.printer).isNull())
            failure = QStringLiteral("Impressora \"%1\" nao encontrada").arg(options.printer);
        if (!failure.isEmpty())
            break;
        printer.setPrinterName(options.printer);
        printer.setResolution(printerResolution(options.printer));
        printer.setCopyCount(options.copies);
        printer.setCollateCopies(options.collate);
        printer.setDuplex(options.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
        printer.setDocName(setupTitle);
        ReportRenderer::preparePrinter(printer, report);
        failure = ReportRenderer::render(report, params, printer, onPage);
        break;
    }
    if (showStatus)
        ui.closeStatus();
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return Outcome::Failed;
    }
    return Outcome::Printed;
}
