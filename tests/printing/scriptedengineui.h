#pragma once

#include "reportengineui.h"

#include <QList>
#include <QPrinter>

// Answers the output-options dialog as told and records what the engine showed.
// Installs itself for its lifetime.
class ScriptedEngineUi final : public ReportEngineUi
{
public:
    struct Offer
    {
        QString title;
        OutputOptions::Setups allowed;
        OutputOptions options; // as the dialog received them
    };

    ScriptedEngineUi() { ReportEngineUi::install(this); }
    ~ScriptedEngineUi() override { ReportEngineUi::install(nullptr); }

    bool chooseOutput(const QString &title, OutputOptions::Setups allowed, const QStringList &,
                      OutputOptions &options, QPrinter &) override
    {
        offers.append({title, allowed, options});
        if (cancel)
            return false;
        if (toFile.isEmpty())
            return true;
        options.destination = OutputOptions::Destination::File;
        options.fileName = toFile;
        return true;
    }

    void showStatus(const QString &title, const QString &text) override
    {
        statuses.append(title + QLatin1String(": ") + text);
    }
    void closeStatus() override { ++closed; }
    void preview(const QString &, QPrinter &printer,
                 const std::function<void(QPrinter *)> &paint) override
    {
        ++previews;
        previewPrinter = printer.printerName();
        if (!previewFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(previewFile);
        }
        paint(&printer);
    }

    bool cancel = false;
    QString toFile;      // when set, every dialog answers "file" with this name
    QString previewFile; // where the preview's pages are painted
    QList<Offer> offers;
    QStringList statuses;
    int closed = 0;
    int previews = 0;
    QString previewPrinter; // where the preview's print button would print
};
