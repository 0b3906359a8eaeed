/*
 * Keeps the update journal in the program folder. begin writes one line per entry ("1 path" when
 * an old copy exists, "0 path" when the file is new), flushes it to disk and holds an exclusive
 * flock on it. end deletes the journal and then releases the lock. restore, run at start, acts
 * only on a journal whose lock it can take without waiting.
 */
#include "interruptedupdate.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QByteArray pathOf(const QString &folder, const QString &name)
{
    return QFile::encodeName(QDir(folder).filePath(name));
}

} // namespace

namespace InterruptedUpdate {

int begin(const QString &folder, const QList<Entry> &entries)
{
    QByteArray text;
    for (const Entry &entry : entries)
        text += (entry.hadOld ? "1 " : "0 ") + QFile::encodeName(entry.path) + '\n';
    // O_TRUNC discards any journal content left from an earlier run.
    const int fd = ::open(pathOf(folder, QLatin1String(journalName)).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    // The list must be complete and on disk before the caller starts swapping files; otherwise a
    // crash could leave a journal naming fewer files than were touched.
    if (::flock(fd, LOCK_EX) != 0 || ::write(fd, text.constData(), text.size()) != text.size() ||
        ::fsync(fd) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Unlinks the journal before closing, so the lock still covers the folder until the journal is
// gone.
void end(const QString &folder, int descriptor)
{
    ::unlink(pathOf(folder, QLatin1String(journalName)).constData());
    ::close(descriptor);
}

bool restore(const QString &folder)
{
    const QByteArray journal = pathOf(folder, QLatin1String(journalName));
    const int fd = ::open(journal.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // With LOCK_NB, a journal still locked by a running updater makes restore return false at
    // once.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) { // the updater is at work
        ::close(fd);
        return false;
    }
    QFile file;
    QByteArray text;
    if (file.open(fd, QIODevice::ReadOnly))
        text = file.readAll();
    for (const QByteArray &line : text.split('\n')) {
        // A line needs at least a flag, a space and one path byte; this also skips the empty line
        // after the final break.
        if (line.size() < 3)
            continue;
        const QString path = QFile::decodeName(line.mid(2));
        const QByteArray target = pathOf(folder, path);
        ::unlink(target + newSuffix);
        if (line.startsWith('1')) {
            if (::access(target + oldSuffix, F_OK) == 0)
                ::rename(target + oldSuffix, target);
        } else {
            ::unlink(target);
        }
    }
    ::unlink(journal.constData());
    file.close();
    ::close(fd);
    std::fprintf(stderr, "tolvana: uma atualizacao interrompida foi desfeita\n");
    return true;
}

} // namespace InterruptedUpdate
