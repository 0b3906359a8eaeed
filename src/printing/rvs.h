#pragma once

#include "document.h"
#include "reportproject.h"

#include <QObject>

// The report module: one project and one engine per document, alive for the whole run. The
// program creates it once, after the data module, as `rvs`.
class Trvs : public QObject
{
    Q_OBJECT
public:
    explicit Trvs(QObject *parent = nullptr);

    // Folder whose newer <template>.json files may replace the built-in layouts.
    void setTemplateFolder(const QString &folder);

    ReportProject *project(Document document) const;
    ReportEngine *engine(Document document) const;

    ReportProject *Rv_pront;
    ReportEngine *rvsys_pront;
    ReportProject *rv_etiqueta;
    ReportEngine *RvSys_etiq;
    ReportProject *rv_acomp;
    ReportEngine *rvsys_acomp;
    ReportProject *rv_etiq_puls;
    ReportEngine *Rvsys_etiq_puls;
    ReportProject *rv_ori_cat;
    ReportEngine *rvsys_ori_cat;
    ReportProject *rv_tcle_cat;
    ReportEngine *RvSys_tcle_cat;
    // The day sheet "Agenda do dia", laid out from the day's slots rather than a template.
    ReportEngine *rvsys_agenda_dia;
};
