#include "version.h"

#include "elfnotes.h"
#include "versionrecord/versionnote.h"

#include <QCoreApplication>

#include <cstring>

QString pegaversao()
{
    // Read from the file, not a compiled-in constant, so that the title shows what is installed.
    const QString path =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return versionTextOf(path.isEmpty() ? QStringLiteral("/proc/self/exe") : path);
}

QString versionTextOf(const QString &executablePath)
{
    const auto desc = findElfNote(executablePath, versionnote::ownerName, versionnote::type);
    if (!desc || desc->size() < qsizetype(versionnote::fixedPartSize))
        return {};
    quint32 fileVersion[2];
    std::memcpy(fileVersion, desc->constData(), sizeof(fileVersion));
    // The parts are unsigned 16-bit, so widening them to int keeps 65535 positive.
    return QString::asprintf("%d.%d.%d.%d", int(fileVersion[0] >> 16), int(fileVersion[0] & 0xffff),
                             int(fileVersion[1] >> 16), int(fileVersion[1] & 0xffff));
}
