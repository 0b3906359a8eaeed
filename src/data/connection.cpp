#include "connection.h"

#include "databaseerror.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <cctype>
#include <mysql.h>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <sys/socket.h>
#endif

Q_LOGGING_CATEGORY(lcSql, "tolvana.sql")

namespace {

const QString errorKind = QStringLiteral("EMySqlException");

// A connection idle for longer than this is pinged before its next statement: a server
// that vanished without closing the socket is found before a write is sent into it.
constexpr qint64 pingAfterIdleMs = 5000;

bool startsWithWord(const QByteArray &sql, const char *word)
{
    const QByteArray head = sql.trimmed().left(int(qstrlen(word)) + 1).toLower();
    return head.startsWith(word) &&
           (head.size() == int(qstrlen(word)) || !std::isalnum(uchar(head.back())));
}

// Statements that change no data: sending them again on a new connection is harmless.
bool writesNothing(const QByteArray &sql)
{
    for (const char *word : {"select", "show", "set", "start transaction", "begin"})
        if (startsWithWord(sql, word))
            return true;
    return false;
}

// A Galera node that has left the cluster (or not yet joined it) refuses statements: it
// is no use to this connection until it is back, another node must take over.
bool nodeOutsideCluster(unsigned code)
{
    return code == 1047     // WSREP has not yet prepared node for application use
           || code == 1180; // error during COMMIT: the node lost the cluster
}

// The value of the one row a SHOW ... LIKE returns, or nothing.
QByteArray shownValue(MYSQL *mysql, const char *statement)
{
    if (mysql_query(mysql, statement) != 0)
        return {};
    QByteArray value;
    if (MYSQL_RES *result = mysql_store_result(mysql)) {
        if (MYSQL_ROW row = mysql_fetch_row(result); row && mysql_num_fields(result) > 1 && row[1])
            value = row[1];
        mysql_free_result(result);
    }
    return value;
}

bool endsTransaction(const QByteArray &sql)
{
    return startsWithWord(sql, "commit") || startsWithWord(sql, "rollback") ||
           startsWithWord(sql, "start transaction") || startsWithWord(sql, "begin");
}

} // namespace

Connection::Connection(QString name) : m_name(std::move(name)) {}

Connection::~Connection()
{
    close();
}

st_mysql *Connection::connectNew(const DatabaseHost &server) const
{
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql)
        throw DatabaseError(errorKind, m_name, QStringLiteral("Out of memory"));
    const unsigned int connectTimeout = m_params.connectTimeoutSeconds;
    const unsigned int readTimeout = m_params.readTimeoutSeconds;
    const unsigned int writeTimeout = m_params.writeTimeoutSeconds;
    // The client library must never reconnect on its own: it would replay a write.
    const my_bool noReconnect = 0;
    mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    if (readTimeout > 0)
        mysql_options(mysql, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    if (writeTimeout > 0)
        mysql_options(mysql, MYSQL_OPT_WRITE_TIMEOUT, &writeTimeout);
    mysql_options(mysql, MYSQL_OPT_RECONNECT, &noReconnect);
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // For the idle check only, which must not wait the whole read time-out on a stalled
    // server; every statement still blocks as usual.
    mysql_options(mysql, MYSQL_OPT_NONBLOCK, nullptr);
    const QByteArray host = server.name.toUtf8();
    const QByteArray user = m_params.user.toUtf8();
    const QByteArray password = m_params.password.toUtf8();
    const QByteArray database = m_params.database.toUtf8();
    const auto fail = [&](const QString &message, unsigned code) {
        mysql_close(mysql);
        throw DatabaseError(errorKind, m_name, message, code);
    };
    const auto failWithServerError = [&] {
        fail(QString::fromUtf8(mysql_error(mysql)), mysql_errno(mysql));
    };
    if (!mysql_real_connect(mysql, host.isEmpty() ? nullptr : host.constData(), user.constData(),
                            password.constData(), database.constData(), server.port, nullptr,
                            CLIENT_FOUND_ROWS))
        failWithServerError();
    if (shownValue(mysql, "show variables like 'wsrep_on'") == "ON") {
        // A node outside the cluster accepts logins but refuses every statement.
        if (shownValue(mysql, "show global status like 'wsrep_ready'") != "ON")
            fail(QStringLiteral("WSREP has not yet prepared node for application use"), 1047);
        // A list read just after another workstation's save on another node shows it.
        if (mysql_query(mysql, "set session wsrep_sync_wait=1") != 0)
            failWithServerError();
    }
    for (const QString &statement : m_params.sessionStatements) {
        const QByteArray sql = statement.toUtf8();
        if (mysql_real_query(mysql, sql.constData(), sql.size()) != 0)
            failWithServerError();
    }
    return mysql;
}

// Tries each server once, from `first` round the list; the last one's error goes out.
st_mysql *Connection::connectFrom(int first)
{
    for (int tried = 0;; ++tried) {
        const int index = (first + tried) % m_hosts.size();
        try {
            MYSQL *mysql = connectNew(m_hosts.at(index));
            m_hostIndex = index;
            return mysql;
        } catch (const DatabaseError &e) {
            if (tried + 1 == m_hosts.size())
                throw;
            qCInfo(lcSql) << m_name << "server" << m_hosts.at(index).text()
                          << "not available:" << e.message();
        }
    }
}

void Connection::open(const Params &params)
{
    close();
    const auto hosts = parseDatabaseHosts(params.host, params.port);
    if (!hosts)
        throw DatabaseError(
            errorKind, m_name,
            QStringLiteral("Servidor do banco de dados invalido: %1").arg(params.host));
    m_params = params;
    m_hosts = *hosts;
    m_hostIndex = 0;
    m_mysql = connectFrom(0);
    m_sinceLastStatement.start();
}

void Connection::close()
{
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    m_broken = false;
    m_transactionLost = false;
    m_transactionLostMark.reset();
}

unsigned long Connection::threadId() const
{
    requireOpen();
    return mysql_thread_id(m_mysql);
}

void Connection::reconnect()
{
    MYSQL *fresh = nullptr;
    try {
        // The server that failed goes last.
        fresh = connectFrom(m_hostIndex + 1);
    } catch (const DatabaseError &e) {
        // The old handle stays for escaping; the next statement tries again.
        m_broken = true;
        throw DatabaseError(
            errorKind, m_name,
            QStringLiteral("Sem conexao com o banco de dados (%1)").arg(e.message()),
            2006); // gone away, whatever kept the new connection from being made
    }
    mysql_close(m_mysql);
    m_mysql = fresh;
    m_broken = false;
    m_sinceLastStatement.start();
    qCInfo(lcSql) << "reconnected" << m_name << "to" << currentHost().text();
}

void Connection::requireOpen() const
{
    if (!m_mysql)
        throw DatabaseError(errorKind, m_name, QStringLiteral("Not connected"));
}

void Connection::throwLastError()
{
    if (nodeOutsideCluster(mysql_errno(m_mysql))) {
        // Nothing of the statement ran; the next one goes to another node. An open
        // transaction went with this node.
        m_broken = true;
        if (serverInTransaction())
            markTransactionLost();
    }
    throw DatabaseError(errorKind, m_name, QString::fromUtf8(mysql_error(m_mysql)),
                        mysql_errno(m_mysql));
}

void Connection::throwLost(const QString &why, unsigned code, bool mayHaveRun) const
{
    const QString message =
        mayHaveRun ? QStringLiteral("Conexao com o banco de dados perdida (%1); a operacao pode "
                                    "nao ter sido gravada")
                         .arg(why)
                   : QStringLiteral("Conexao com o banco de dados perdida (%1)").arg(why);
    throw DatabaseError(errorKind, m_name, message, code);
}

bool Connection::serverInTransaction() const
{
    unsigned int status = 0;
    mariadb_get_infov(m_mysql, MARIADB_CONNECTION_SERVER_STATUS, &status);
    return status & SERVER_STATUS_IN_TRANS;
}

Connection::Idle Connection::idleState() const
{
#ifdef Q_OS_UNIX
    // Between statements the server sends nothing unless it is closing the connection
    // (KILL, wait_timeout, shutdown): a readable socket is a dropped one.
    pollfd socket{mysql_get_socket(m_mysql), POLLIN, 0};
    if (::poll(&socket, 1, 0) > 0)
        return Idle::Dropped;
    if (!m_sinceLastStatement.isValid() || m_sinceLastStatement.elapsed() <= pingAfterIdleMs)
        return Idle::Alive;
    // A ping that waits no longer than a connect would: a stalled server is left for the
    // next one as soon as a new connection could be made.
    int failed = 0;
    int wait = mysql_ping_start(&failed, m_mysql);
    QDeadlineTimer deadline(qMax(1, m_params.connectTimeoutSeconds) * 1000);
    while (wait) {
        socket = {mysql_get_socket(m_mysql), 0, 0};
        if (wait & MYSQL_WAIT_READ)
            socket.events |= POLLIN;
        if (wait & MYSQL_WAIT_WRITE)
            socket.events |= POLLOUT;
        if (wait & MYSQL_WAIT_EXCEPT)
            socket.events |= POLLPRI;
        if (::poll(&socket, 1, int(deadline.remainingTime())) <= 0) {
            // Cutting the socket ends the pending ping with an error, so the handle can be
            // closed as usual.
            ::shutdown(socket.fd, SHUT_RDWR);
            for (int turns = 0; wait && turns < 10; ++turns)
                wait = mysql_ping_cont(&failed, m_mysql, MYSQL_WAIT_READ | MYSQL_WAIT_WRITE);
            return Idle::Stalled;
        }
        int ready = 0;
        if (socket.revents & (POLLIN | POLLHUP | POLLERR))
            ready |= MYSQL_WAIT_READ;
        if (socket.revents & POLLOUT)
            ready |= MYSQL_WAIT_WRITE;
        if (socket.revents & POLLPRI)
            ready |= MYSQL_WAIT_EXCEPT;
        wait = mysql_ping_cont(&failed, m_mysql, ready);
    }
    return failed != 0 && DatabaseError::isConnectionLossCode(mysql_errno(m_mysql)) ? Idle::Dropped
                                                                                    : Idle::Alive;
#else
    if (m_sinceLastStatement.isValid() && m_sinceLastStatement.elapsed() > pingAfterIdleMs &&
        mysql_ping(m_mysql) != 0 && DatabaseError::isConnectionLossCode(mysql_errno(m_mysql)))
        return Idle::Dropped;
    return Idle::Alive;
#endif
}

void Connection::markTransactionLost()
{
    m_transactionLost = true;
    m_broken = true;
    // Should nobody end the transaction, the next event loop turn (the next user action)
    // does, so that the program never stays refused.
    m_transactionLostMark = std::make_shared<int>(0);
    if (QCoreApplication *app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app,
            [this, mark = std::weak_ptr<int>(m_transactionLostMark)] {
                if (mark.lock()) {
                    m_transactionLost = false;
                    m_transactionLostMark.reset();
                }
            },
            Qt::QueuedConnection);
    }
}

// Readies the connection for a statement: a connection known or found dropped or stalled is
// made again, on the next server, unless a transaction was open on it.
void Connection::beforeStatement()
{
    requireOpen();
    if (!m_broken) {
        const Idle idle = idleState();
        if (idle != Idle::Alive) {
            m_broken = true;
            if (serverInTransaction()) {
                markTransactionLost();
                if (idle == Idle::Stalled)
                    throwLost(QStringLiteral("o banco de dados nao respondeu"), 2013, true);
                throwLost(QString::fromUtf8(mysql_error(m_mysql)), 2006, true);
            }
        }
    }
    if (m_broken)
        reconnect();
}

bool Connection::timedOut(const QElapsedTimer &timer) const
{
    const int timeout = m_params.readTimeoutSeconds;
    return timeout > 0 && timer.elapsed() >= timeout * 1000 - 100;
}

void Connection::throwStalled(bool mayHaveRun) const
{
    const int timeout = m_params.readTimeoutSeconds;
    throw DatabaseError(
        errorKind, m_name,
        mayHaveRun ? QStringLiteral("O banco de dados nao respondeu em %1 segundos; a operacao "
                                    "pode nao ter sido gravada")
                         .arg(timeout)
                   : QStringLiteral("O banco de dados nao respondeu em %1 segundos").arg(timeout),
        2013);
}

template <typename Send>
auto Connection::perform(const QByteArray &sql, Retry retry, Send send) -> decltype(send())
{
    requireOpen();
    if (m_transactionLost) {
        if (!endsTransaction(sql))
            throwLost(QStringLiteral("transacao interrompida"), 2006, true);
        m_transactionLost = false;
        m_transactionLostMark.reset();
        if (startsWithWord(sql, "rollback"))
            return decltype(send())(); // the server rolled back when the connection went
        if (startsWithWord(sql, "commit"))
            throwLost(QStringLiteral("transacao interrompida"), 2006, true);
    }
    beforeStatement();
    const bool inTransaction = serverInTransaction();
    QElapsedTimer timer;
    timer.start();
    try {
        auto outcome = send();
        m_sinceLastStatement.start();
        return outcome;
    } catch (const DatabaseError &e) {
        if (!e.isConnectionLost())
            throw;
        m_broken = true;
        // A read on a stalled server goes once more to the next one, if there is one.
        if (timedOut(timer) && (retry == Retry::Never || inTransaction || !severalHosts())) {
            // A stalled server: sending it again would only freeze the window again.
            if (inTransaction)
                markTransactionLost();
            throwStalled(retry == Retry::Never || inTransaction);
        }
        if (inTransaction) {
            markTransactionLost();
            throwLost(e.message(), e.code(), true);
        }
        if (retry == Retry::Never)
            throwLost(e.message(), e.code(), true);
        reconnect();
        if (m_trace)
            qCInfo(lcSql) << "sent again:" << QString::fromUtf8(sql);
        try {
            auto outcome = send();
            m_sinceLastStatement.start();
            return outcome;
        } catch (const DatabaseError &again) {
            if (again.isConnectionLost())
                m_broken = true;
            throw;
        }
    }
}

bool Connection::inTransaction() const
{
    return m_mysql && (m_transactionLost || serverInTransaction());
}

void Connection::run(const QByteArray &sql)
{
    if (m_trace)
        qCInfo(lcSql).noquote() << QString::fromUtf8(sql);
    if (mysql_real_query(m_mysql, sql.constData(), sql.size()) != 0)
        throwLastError();
}

quint64 Connection::execute(const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    const Retry retry = writesNothing(text) ? Retry::Once : Retry::Never;
    return perform(text, retry, [&]() -> quint64 {
        run(text);
        if (MYSQL_RES *result = mysql_store_result(m_mysql))
            mysql_free_result(result);
        const my_ulonglong affected = mysql_affected_rows(m_mysql);
        return affected == my_ulonglong(-1) ? 0 : affected;
    });
}

std::shared_ptr<RowStore> Connection::select(const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    return perform(text, Retry::Once, [&] {
        run(text);
        // Streamed, so a large list is held once, in the packed store.
        MYSQL_RES *result = mysql_use_result(m_mysql);
        if (!result) {
            if (mysql_errno(m_mysql))
                throwLastError();
            return std::make_shared<RowStore>(QVector<RowStore::Column>{});
        }
        QVector<RowStore::Column> columns;
        const unsigned count = mysql_num_fields(result);
        MYSQL_FIELD *fields = mysql_fetch_fields(result);
        for (unsigned i = 0; i < count; ++i)
            columns.append({QByteArray(fields[i].name, fields[i].name_length), int(fields[i].type),
                            fields[i].charsetnr == 63});
        auto store = std::make_shared<RowStore>(std::move(columns));
        while (MYSQL_ROW row = mysql_fetch_row(result))
            store->appendRow(row, mysql_fetch_lengths(result));
        const bool failed = mysql_errno(m_mysql) != 0;
        mysql_free_result(result);
        if (failed)
            throwLastError();
        return store;
    });
}

void Connection::executeBatch(const QStringList &statements, int *completed)
{
    if (completed)
        *completed = 0;
    if (statements.isEmpty())
        return;
    QByteArray sql;
    for (const QString &statement : statements) {
        if (!sql.isEmpty())
            sql += ';';
        sql += statement.toUtf8();
    }
    perform(sql, Retry::Never, [&] {
        mysql_set_server_option(m_mysql, MYSQL_OPTION_MULTI_STATEMENTS_ON);
        struct MultiOff
        {
            MYSQL *mysql;
            ~MultiOff() { mysql_set_server_option(mysql, MYSQL_OPTION_MULTI_STATEMENTS_OFF); }
        } multiOff{m_mysql};
        run(sql);
        int done = 0;
        for (;;) {
            if (MYSQL_RES *result = mysql_store_result(m_mysql))
                mysql_free_result(result);
            ++done;
            if (completed)
                *completed = done;
            const int next = mysql_next_result(m_mysql);
            if (next == -1)
                break;
            if (next > 0)
                throwLastError();
        }
        return done;
    });
}

QString Connection::escape(const QString &text) const
{
    return QString::fromUtf8(escapeBytes(text.toUtf8()));
}

QByteArray Connection::escapeBytes(const QByteArray &bytes) const
{
    requireOpen();
    QByteArray out(bytes.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long length =
        mysql_real_escape_string(m_mysql, out.data(), bytes.constData(), bytes.size());
    out.truncate(int(length));
    return out;
}

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    m_connection.execute(QStringLiteral("START TRANSACTION"));
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_connection.execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
            // the connection is gone; the server rolls back on its own
        }
    }
}

void Transaction::commit()
{
    m_connection.execute(QStringLiteral("COMMIT"));
    m_done = true;
}
