#pragma once

#include "documentparams.h"
#include "reportengine.h"

class Trvs;

// The print commands of the patient grid's pop-up menu, without the menu.
class PrintCommands
{
public:
    // Sets the document's parameters from the patient's row, makes the named printer current
    // (the system's default when the name is empty or not listed) and runs the project.
    static ReportEngine::Outcome print(Trvs &rvs, Document document, const QVariantMap &patient,
                                       const QString &printerName,
                                       const QDate &today = QDate::currentDate());
};
