#pragma once

#include <QList>
#include <QString>
#include <optional>

// One server of the clinic database.
struct DatabaseHost
{
    QString name;
    int port = 3306;

    QString text() const;
    friend bool operator==(const DatabaseHost &, const DatabaseHost &) = default;
};

// Reads "[database] host": one server or several separated by commas, each "host" or
// "host:port" ("[::1]:3307" for an IPv6 address with a port). A server without a port
// takes `defaultPort`. Nothing when an entry is empty or its port is not 1 to 65535.
std::optional<QList<DatabaseHost>> parseDatabaseHosts(const QString &text, int defaultPort);
