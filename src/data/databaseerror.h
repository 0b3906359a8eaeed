#pragma once

#include <QString>
#include <exception>

// An error raised by the data layer: the kind of error, where it arose (a connection or
// dataset name) and the message the user sees.
class DatabaseError : public std::exception
{
public:
    DatabaseError(QString kind, QString where, QString message, unsigned code = 0)
        : m_kind(std::move(kind)), m_where(std::move(where)), m_message(std::move(message)),
          m_code(code), m_what(m_message.toUtf8())
    {}

    const QString &kind() const { return m_kind; }
    const QString &where() const { return m_where; }
    const QString &message() const { return m_message; }
    unsigned code() const { return m_code; }
    const char *what() const noexcept override { return m_what.constData(); }

    // The server could not be reached, went away or stopped answering: the statement
    // may or may not have run. A write that meets this must be offered again, never
    // taken as done. The next statement connects again.
    bool isConnectionLost() const { return isConnectionLossCode(m_code); }

    static bool isConnectionLossCode(unsigned code)
    {
        switch (code) {
        case 1053: // server shutdown in progress
        case 1927: // connection was killed
        case 2002: // cannot connect through the socket
        case 2003: // cannot connect to the host
        case 2005: // unknown host
        case 2006: // server has gone away
        case 2013: // lost connection during query
        case 2055: // lost connection, with the system error
        case 4031: // disconnected by the server for inactivity
            return true;
        default:
            return false;
        }
    }

    // The server refused the statement for the moment only: it did not take effect (and a
    // transaction it was part of is to be run again whole); the same work sent again can
    // succeed.
    bool isTransient() const { return isTransientCode(m_code); }

    static bool isTransientCode(unsigned code)
    {
        switch (code) {
        case 1047: // node not ready (WSREP has not yet prepared node for application use)
        case 1180: // got error during COMMIT
        case 1205: // lock wait time-out
        case 1213: // deadlock, or a cluster's certification failure
            return true;
        default:
            return false;
        }
    }

private:
    QString m_kind;
    QString m_where;
    QString m_message;
    unsigned m_code;
    QByteArray m_what;
};

// Raised by a dataset; the message carries the dataset's name in front, as in
// "cds_pac: Must apply updates before refreshing data".
class DataSetError : public DatabaseError
{
public:
    DataSetError(const QString &dataSetName, const QString &message)
        : DatabaseError(QStringLiteral("DataSetError"), dataSetName,
                        dataSetName.isEmpty() ? message
                                              : dataSetName + QStringLiteral(": ") + message)
    {}
};
