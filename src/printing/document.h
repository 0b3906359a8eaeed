#pragma once

#include <QList>
#include <QString>

// The six documents printed for a patient, in the order of the patient grid's pop-up menu.
enum class Document
{
    Prontuario,
    Etiqueta,
    Acompanhante,
    Pulseira,
    OriCatarata,
    TcleCatarata
};

struct DocumentSpec
{
    Document document;
    const char *project; // report project's name
    const char *engine;  // its engine's name
    const char *title;   // dialog, status and preview title, and the print job's title
    bool landscape;
    const char *templateName; // built-in layout, and the file name in the template folder
    const char *printerRole;  // the program-wide text naming the role's printer
    bool label;               // label commands narrow their engine to OK and Cancel
};

const DocumentSpec &documentSpec(Document document);
QList<Document> allDocuments();
