#pragma once

#include "reportengine.h"

#include <QDateTime>
#include <QObject>

// One document's report: its parameters, its layout (built in, or a newer file on disk that the
// user accepts) and the engine that runs it.
class ReportProject : public QObject
{
    Q_OBJECT
public:
    ReportProject(const QString &name, const QString &templateName, ReportEngine *engine,
                  QObject *parent = nullptr);

    // Values stay until replaced; a name never set prints nothing.
    void setParam(const QString &name, const QString &value) { values.insert(name, value); }
    QString param(const QString &name) const { return values.value(name); }
    const ReportParams &params() const { return values; }

    // A file here that is newer than the built-in copy may replace it.
    void setProjectFile(const QString &path) { file = path; }
    QString projectFile() const { return file; }
    QString templateName() const { return name; }
    ReportEngine *engine() const { return runner; }

    bool isLoaded() const { return loaded; }
    const ReportTemplate &report() const { return layout; }

    // Loads the layout on first use, then runs the engine; failures are told through Dialogs.
    ReportEngine::Outcome execute();
    QString lastError() const { return failure; }

    static QString overrideQuestion(const QString &path);

private:
    bool load();

    QString name;
    ReportEngine *runner;
    ReportParams values;
    QString file;
    ReportTemplate layout;
    bool loaded = false;
    QString failure;
};
