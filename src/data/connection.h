#pragma once

#include "databasehost.h"
#include "rowstore.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <memory>

struct st_mysql;

// The one connection to the clinic database, over MariaDB Connector/C.
//
// The host may list several servers of a cluster. The connection goes to the first that
// answers within the connect time-out; a lost connection, a server that stops answering or
// a node outside the cluster (1047, 1180) sends the next statement to the next server in
// the list, each tried once before the connection gives up. On a Galera node the session
// waits for the commits of the other nodes before each read.
//
// A connection that the server dropped (killed, restarted, idle past wait_timeout) is made
// again with the same settings before the next statement. A read that meets a lost
// connection is sent once more on the new one. A write whose outcome is unknown is never
// sent again: it throws a DatabaseError whose isConnectionLost() is true and whose message
// says it may not have been saved. Inside a transaction a lost connection fails every
// statement until the transaction's COMMIT or ROLLBACK, so that the rest of a half-gone
// transaction never lands on the new connection in autocommit.
//
// Every statement is sent once. A write the server refuses for the moment (DatabaseError::
// isTransient()) is sent again by its owner: a named write by WriteRunner (writerunner.h), a
// transaction by runTransaction() (transientretry.h), whole.
class Connection
{
public:
    struct Params
    {
        // One server or a comma-separated list, each "host" or "host:port".
        QString host;
        // The port of a server listed without one.
        int port = 3306;
        QString database;
        QString user;
        QString password;
        // Also how long an idle connection's check may wait before the server counts as
        // stalled.
        int connectTimeoutSeconds = 15;
        // A statement that gets no answer for this long fails instead of freezing the
        // window; 0 waits for ever.
        int readTimeoutSeconds = 30;
        int writeTimeoutSeconds = 30;
        // Session settings sent after every connect, so that a reconnect restores them.
        QStringList sessionStatements = {};
    };

    explicit Connection(QString name = QStringLiteral("my_tolvana"));
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &name() const { return m_name; }

    // Throws DatabaseError when the server cannot be reached or refuses the login.
    void open(const Params &params);
    void close();
    // Open from open() to close(), even while a lost connection waits to be made again.
    bool isOpen() const { return m_mysql != nullptr; }
    const Params &params() const { return m_params; }
    // The server's id of the current connection (as in KILL CONNECTION id).
    unsigned long threadId() const;
    // The server the connection is on (or was on, while a lost connection waits to be made
    // again).
    const DatabaseHost &currentHost() const { return m_hosts.at(m_hostIndex); }

    // Runs a statement that returns no rows; returns the rows it matched or changed.
    quint64 execute(const QString &sql);
    // A transaction is open, or was lost and has not been ended yet.
    bool inTransaction() const;
    // Runs a statement and fetches every row it returns.
    std::shared_ptr<RowStore> select(const QString &sql);

    // Runs several statements in one round trip. Stops at the first failing one and
    // throws; `completed` then holds how many succeeded before it.
    void executeBatch(const QStringList &statements, int *completed = nullptr);

    // Escapes text for use inside single quotes, by the client library's rules.
    QString escape(const QString &text) const;
    QString quoted(const QString &text) const
    {
        return QLatin1Char('\'') + escape(text) + QLatin1Char('\'');
    }
    QByteArray escapeBytes(const QByteArray &bytes) const;

    // Writes every statement to the log (category tolvana.sql) when on.
    void setTraceStatements(bool on) { m_trace = on; }
    bool traceStatements() const { return m_trace; }

    st_mysql *handle() const { return m_mysql; }
    [[noreturn]] void throwLastError();

private:
    enum class Retry
    {
        Never, // a write: its outcome is unknown once the connection is lost
        Once,  // a read, or a statement that writes nothing (START TRANSACTION, SET)
    };
    template <typename Send>
    auto perform(const QByteArray &sql, Retry retry, Send send) -> decltype(send());

    enum class Idle
    {
        Alive,
        Dropped,
        Stalled,
    };

    void requireOpen() const;
    st_mysql *connectNew(const DatabaseHost &host) const;
    st_mysql *connectFrom(int first);
    void reconnect();
    void beforeStatement();
    bool serverInTransaction() const;
    Idle idleState() const;
    bool severalHosts() const { return m_hosts.size() > 1; }
    void markTransactionLost();
    bool timedOut(const QElapsedTimer &timer) const;
    [[noreturn]] void throwLost(const QString &why, unsigned code, bool mayHaveRun) const;
    [[noreturn]] void throwStalled(bool mayHaveRun) const;
    void run(const QByteArray &sql);

    QString m_name;
    Params m_params;
    QList<DatabaseHost> m_hosts;
    int m_hostIndex = 0;
    st_mysql *m_mysql = nullptr;
    // The server dropped the connection: the next statement connects again first.
    bool m_broken = false;
    // The connection was lost inside a transaction that has not ended yet.
    bool m_transactionLost = false;
    std::shared_ptr<int> m_transactionLostMark;
    QElapsedTimer m_sinceLastStatement;
    bool m_trace = false;
};

// Commits when asked, rolls back otherwise.
// A lost connection while it is open ends it: the server has rolled it back.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Connection &m_connection;
    bool m_done = false;
};
