#include "programmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QStringList>

namespace {

QStringList placesOf(const QString &fileName)
{
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/../lib/tolvana/") + fileName),
            QStringLiteral(TOLVANA_MODULE_DIR "/") + fileName};
}

struct Resolved
{
    QFunctionPointer function = nullptr;
    QString error;
};

} // namespace

QFunctionPointer ProgramModule::resolve(const QString &fileName, const char *entry, QString *error)
{
    // A module that failed once is not looked for again: its reason stays.
    static QMutex mutex;
    static QHash<QString, Resolved> known;
    const QMutexLocker lock(&mutex);
    const QString key = fileName + QLatin1Char(':') + QLatin1String(entry);
    auto found = known.constFind(key);
    if (found == known.constEnd()) {
        Resolved result;
        QStringList errors;
        for (const QString &path : placesOf(fileName)) {
            if (!QFileInfo::exists(path))
                continue;
            QLibrary module(path);
            if ((result.function = module.resolve(entry)))
                break;
            errors.append(
                module.isLoaded()
                    ? QStringLiteral("%1 nao encontrado em %2").arg(QLatin1String(entry), path)
                    : module.errorString());
        }
        if (!result.function)
            result.error = errors.isEmpty() ? fileName + QStringLiteral(" nao encontrado")
                                            : errors.join(QStringLiteral("; "));
        found = known.insert(key, result);
    }
    if (error)
        *error = found->error;
    return found->function;
}
