#include "rvs.h"

#include <QDir>

namespace {

ReportEngine *makeEngine(Document document, QObject *owner)
{
    const DocumentSpec &info = documentSpec(document);
    return new ReportEngine(QLatin1String(info.engine), QLatin1String(info.title), info.landscape,
                            owner);
}

ReportProject *makeProject(Document document, ReportEngine *engine, QObject *owner)
{
    const DocumentSpec &info = documentSpec(document);
    return new ReportProject(QLatin1String(info.project), QLatin1String(info.templateName), engine,
                             owner);
}

} // namespace

Trvs::Trvs(QObject *parent)
    : QObject(parent), rvsys_pront(makeEngine(Document::Prontuario, this)),
      RvSys_etiq(makeEngine(Document::Etiqueta, this)),
      rvsys_acomp(makeEngine(Document::Acompanhante, this)),
      Rvsys_etiq_puls(makeEngine(Document::Pulseira, this)),
      rvsys_ori_cat(makeEngine(Document::OriCatarata, this)),
      RvSys_tcle_cat(makeEngine(Document::TcleCatarata, this)),
      rvsys_agenda_dia(new ReportEngine(QStringLiteral("rvsys_agenda_dia"),
                                        QStringLiteral("Agenda do dia"), true, this))
{
    setObjectName(QStringLiteral("rvs"));
    Rv_pront = makeProject(Document::Prontuario, rvsys_pront, this);
    rv_etiqueta = makeProject(Document::Etiqueta, RvSys_etiq, this);
    rv_acomp = makeProject(Document::Acompanhante, rvsys_acomp, this);
    rv_etiq_puls = makeProject(Document::Pulseira, Rvsys_etiq_puls, this);
    rv_ori_cat = makeProject(Document::OriCatarata, rvsys_ori_cat, this);
    rv_tcle_cat = makeProject(Document::TcleCatarata, RvSys_tcle_cat, this);
}

void Trvs::setTemplateFolder(const QString &folder)
{
    for (Document document : allDocuments()) {
        ReportProject *p = project(document);
        p->setProjectFile(folder.isEmpty()
                              ? QString()
                              : QDir(folder).filePath(p->templateName() + QStringLiteral(".json")));
    }
}

ReportProject *Trvs::project(Document document) const
{
    switch (document) {
    case Document::Prontuario:
        return Rv_pront;
    case Document::Etiqueta:
        return rv_etiqueta;
    case Document::Acompanhante:
        return rv_acomp;
    case Document::Pulseira:
        return rv_etiq_puls;
    case Document::OriCatarata:
        return rv_ori_cat;
    case Document::TcleCatarata:
        return rv_tcle_cat;
    }
    return nullptr;
}

ReportEngine *Trvs::engine(Document document) const
{
    return project(document)->engine();
}
