#pragma once

// What every benchmark program shares besides its output: giving up, the process's memory
// and the best of several runs.

#include "benchoutput.h"
#include "connection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <functional>

namespace Bench {

[[noreturn]] inline void fail(const QString &why)
{
    print("error", why.toUtf8());
    std::exit(1);
}

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in bytes.
inline qint64 processMemory(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

// The fastest of `runs` runs of `work`, each after an untimed `prepare`.
inline qint64 best(int runs, const std::function<void()> &prepare,
                   const std::function<void()> &work)
{
    qint64 fastest = -1;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        const qint64 elapsed = timer.nsecsElapsed();
        if (fastest < 0 || elapsed < fastest)
            fastest = elapsed;
    }
    return fastest;
}

// Runs an INSERT ... SELECT that reads `seq` for seq from 0 to count - 1, a hundred thousand
// rows a statement, so that none outlasts the connection's read time-out on a busy machine.
inline void insertBySequence(Connection &c, const QString &insertSelect, qint64 count)
{
    constexpr qint64 chunk = 100000;
    for (qint64 from = 0; from < count; from += chunk)
        c.execute(
            insertSelect +
            QStringLiteral(" from seq_%1_to_%2").arg(from).arg(std::min(count, from + chunk) - 1));
}

} // namespace Bench
