#pragma once

// What every benchmark program shares besides its output: giving up, the process's memory
// and the best of several runs.

#include "benchoutput.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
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

} // namespace Bench
