#pragma once

#include <QString>
#include <QStringView>

// The printer that serves each role, a printer name as the system lists it. The main window
// owns the one set of a run and hands it to the printers screen and to printing; nothing
// stores it, so every run starts from the settings' values.
struct PrinterRoles
{
    QString imp_a4;       // A4 documents
    QString imp_etic;     // envelope and companion labels
    QString imp_pulseira; // wristband labels

    // The printer of a role as a document names it ("imp_etic"); empty for no such role.
    QString printer(QStringView role) const;
};
