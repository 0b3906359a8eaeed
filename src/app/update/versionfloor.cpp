/*
 * Reads the highest valid version text from a fixed-name file in each of the given folders and,
 * when asked to raise it, writes a higher one atomically into the first folder that accepts it.
 */
#include "versionfloor.h"

#include "versionorder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString VersionFloor::version() const
{
    QString highest;
    for (const QString &folder : m_folders) {
        if (folder.isEmpty())
            continue;
        QFile file(QDir(folder).filePath(QLatin1String(fileName)));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Only the first 64 bytes are read; a file whose trimmed text is not a version text is
        // skipped rather than failing the read.
        const QString kept = QString::fromLatin1(file.read(64)).trimmed();
        if (isVersionText(kept) && compareVersions(kept, highest) > 0)
            highest = kept;
    }
    return highest;
}

bool VersionFloor::raise(const QString &version) const
{
    if (!isVersionText(version))
        return false;
    if (compareVersions(version, this->version()) <= 0)
        return true;
    for (const QString &folder : m_folders) {
        if (folder.isEmpty() || !QDir().mkpath(folder))
            continue;
        QSaveFile file(QDir(folder).filePath(QLatin1String(fileName)));
        const QByteArray text = version.toLatin1() + '\n';
        if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
            return true;
    }
    return false;
}
