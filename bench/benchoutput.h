#pragma once

#include <QByteArray>
#include <cstdio>

// What a benchmark program prints: one "key=value" per line, read by scripts/bench.

inline void print(const char *key, const QByteArray &value)
{
    std::printf("%s=%s\n", key, value.constData());
    std::fflush(stdout);
}

// Not printf: the locale would write a decimal comma.
inline void printSeconds(const char *key, qint64 nanoseconds, int decimals = 4)
{
    print(key, QByteArray::number(nanoseconds / 1e9, 'f', decimals));
}
