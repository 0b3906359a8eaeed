#include "reportengineui.h"

#include "outputoptionsdialog.h"
#include "statuswindow.h"

#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

namespace {

class WindowedEngineUi final : public ReportEngineUi
{
public:
    bool chooseOutput(const QString &title, OutputOptions::Setups allowed,
                      const QStringList &printers, OutputOptions &options,
                      QPrinter &printer) override
    {
        OutputOptionsDialog dialog(title, allowed, printers, options, printer);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        options = dialog.options();
        return true;
    }

    void showStatus(const QString &title, const QString &text) override
    {
        if (!status)
            status = new StatusWindow;
        status->showText(title, text);
    }

    void closeStatus() override
    {
        if (status)
            status->close();
    }

    void preview(const QString &title, QPrinter &printer,
                 const std::function<void(QPrinter *)> &paint) override
    {
        QPrintPreviewDialog dialog(&printer);
        dialog.setObjectName(QStringLiteral("dlg_visualizar"));
        dialog.setWindowTitle(title);
        dialog.setAccessibleName(title);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, paint);
        // Opens at 100 per cent, as the clinic's engines were set.
        if (auto *widget = dialog.findChild<QPrintPreviewWidget *>())
            widget->setZoomFactor(1.0);
        dialog.exec();
    }

private:
    QPointer<StatusWindow> status;
};

WindowedEngineUi windowed;
ReportEngineUi *installed = nullptr;

} // namespace

ReportEngineUi &ReportEngineUi::current()
{
    return installed ? *installed : windowed;
}

void ReportEngineUi::install(ReportEngineUi *ui)
{
    installed = ui;
}
