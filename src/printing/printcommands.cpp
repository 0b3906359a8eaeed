#include "printcommands.h"

#include "printerdevice.h"
#include "rvs.h"

ReportEngine::Outcome PrintCommands::print(Trvs &rvs, Document document, const QVariantMap &patient,
                                           const QString &printerName, const QDate &today)
{
    ReportProject *project = rvs.project(document);
    for (const auto &[name, value] : documentParams(document, patient, today))
        project->setParam(name, value);
    PrinterDevice::shared().selectByName(printerName);
    if (documentSpec(document).label)
        project->engine()->narrowToPrinter();
    return project->execute();
}
