#pragma once

#include "rowstore.h"

#include <QString>
#include <QStringList>
#include <memory>

struct st_mysql;

// The one connection to the clinic database, over MariaDB Connector/C.
class Connection
{
public:
    struct Params
    {
        QString host;
        int port = 3306;
        QString database;
        QString user;
        QString password;
        int connectTimeoutSeconds = 15;
    };

    explicit Connection(QString name = QStringLiteral("my_tolvana"));
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &name() const { return m_name; }

    // Throws DatabaseError when the server cannot be reached or refuses the login.
    void open(const Params &params);
    void close();
    bool isOpen() const { return m_mysql != nullptr; }

    // Runs a statement that returns no rows; returns the rows it matched or changed.
    quint64 execute(const QString &sql);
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
    [[noreturn]] void throwLastError() const;

private:
    void requireOpen() const;
    void run(const QByteArray &sql);

    QString m_name;
    st_mysql *m_mysql = nullptr;
    bool m_trace = false;
};

// Commits when asked, rolls back otherwise.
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
