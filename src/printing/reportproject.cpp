#include "reportproject.h"

#include "dialogs.h"
#include "templatestore.h"

#include <QDir>
#include <QFileInfo>

ReportProject::ReportProject(const QString &objectName, const QString &templateName,
                             ReportEngine *engine, QObject *parent)
    : QObject(parent), name(templateName), runner(engine)
{
    setObjectName(objectName);
}

QString ReportProject::overrideQuestion(const QString &path)
{
    return QStringList{
        QStringLiteral("The report project stored in the executable is older than the disk file"),
        path, QStringLiteral("Do you want to use the file on disk?")}
        .join(QLatin1Char('\n'));
}

bool ReportProject::load()
{
    TemplateParser::Result chosen = TemplateStore::loadBuiltIn(name);
    if (!chosen.ok()) {
        failure = chosen.error;
        return false;
    }
    const QFileInfo disk(file);
    if (!file.isEmpty() && disk.isFile() && disk.lastModified() > chosen.report.taken &&
        Dialogs::current().ask(overrideQuestion(QDir::toNativeSeparators(disk.absoluteFilePath())),
                               Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes) {
        chosen = TemplateParser::parseFile(file);
        if (!chosen.ok()) {
            failure = chosen.error;
            return false;
        }
    }
    layout = chosen.report;
    loaded = true;
    return true;
}

ReportEngine::Outcome ReportProject::execute()
{
    failure.clear();
    if (!loaded && !load()) {
        Dialogs::current().error(failure);
        return ReportEngine::Outcome::Failed;
    }
    const ReportEngine::Outcome outcome = runner->execute(layout, values, &failure);
    if (outcome == ReportEngine::Outcome::Failed)
        Dialogs::current().error(failure);
    return outcome;
}
