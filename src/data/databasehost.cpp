/*
 * Reads the database host setting into DatabaseHost entries and prints one entry back.
 * parseDatabaseHosts splits the text on commas and passes each trimmed entry to parseEntry.
 * parseEntry takes a bracketed IPv6 address, a host:port pair or a bare name, and one bad entry
 * rejects the whole list.
 */
#include "databasehost.h"

namespace {

std::optional<int> portNumber(const QString &text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    // ok is tested first, so an empty text never reaches at(0); the digit test refuses a leading
    // sign such as "+3307".
    if (!ok || port < 1 || port > 65535 || !text.at(0).isDigit())
        return std::nullopt;
    return port;
}

std::optional<DatabaseHost> parseEntry(const QString &entry, int defaultPort)
{
    if (entry.isEmpty() || entry.contains(QLatin1Char(' ')) || entry.contains(QLatin1Char('\t')))
        return std::nullopt;
    DatabaseHost host{entry, defaultPort};
    if (entry.startsWith(QLatin1Char('['))) {
        const int close = entry.indexOf(QLatin1Char(']'));
        // close is -1 when no bracket closes the name and 1 for "[]"; both are refused.
        if (close < 2)
            return std::nullopt;
        host.name = entry.mid(1, close - 1);
        const QString rest = entry.mid(close + 1);
        if (rest.isEmpty())
            return host;
        if (!rest.startsWith(QLatin1Char(':')))
            return std::nullopt;
        const auto port = portNumber(rest.mid(1));
        if (!port)
            return std::nullopt;
        host.port = *port;
        return host;
    }
    // More than one colon without brackets is an IPv6 address without a port.
    if (entry.count(QLatin1Char(':')) == 1) {
        const int colon = entry.indexOf(QLatin1Char(':'));
        const auto port = portNumber(entry.mid(colon + 1));
        if (colon == 0 || !port)
            return std::nullopt;
        host.name = entry.left(colon);
        host.port = *port;
    }
    return host;
}

} // namespace

QString DatabaseHost::text() const
{
    // A name with a colon gets its brackets back, so "::1" on 3306 prints as "[::1]:3306" and
    // parses again to the same host.
    const QString shown =
        name.contains(QLatin1Char(':')) ? QLatin1Char('[') + name + QLatin1Char(']') : name;
    return shown + QLatin1Char(':') + QString::number(port);
}

std::optional<QList<DatabaseHost>> parseDatabaseHosts(const QString &text, int defaultPort)
{
    // No host at all is the client library's default, the local server.
    if (text.trimmed().isEmpty())
        return QList<DatabaseHost>{{QString(), defaultPort}};
    QList<DatabaseHost> hosts;
    // Empty parts are kept, so a doubled or trailing comma makes an empty entry and fails the
    // whole list.
    for (const QString &entry : text.split(QLatin1Char(','))) {
        const auto host = parseEntry(entry.trimmed(), defaultPort);
        if (!host)
            return std::nullopt;
        hosts.append(*host);
    }
    return hosts;
}
