#include "connection.h"

#include "databaseerror.h"

#include <QLoggingCategory>
#include <mysql.h>

Q_LOGGING_CATEGORY(lcSql, "tolvana.sql")

namespace {

const QString errorKind = QStringLiteral("EMySqlException");

} // namespace

Connection::Connection(QString name) : m_name(std::move(name)) {}

Connection::~Connection()
{
    close();
}

void Connection::open(const Params &params)
{
    close();
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql)
        throw DatabaseError(errorKind, m_name, QStringLiteral("Out of memory"));
    const unsigned int timeout = params.connectTimeoutSeconds;
    mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray host = params.host.toUtf8();
    const QByteArray user = params.user.toUtf8();
    const QByteArray password = params.password.toUtf8();
    const QByteArray database = params.database.toUtf8();
    if (!mysql_real_connect(mysql, host.constData(), user.constData(), password.constData(),
                            database.constData(), params.port, nullptr, CLIENT_FOUND_ROWS)) {
        const QString message = QString::fromUtf8(mysql_error(mysql));
        const unsigned code = mysql_errno(mysql);
        mysql_close(mysql);
        throw DatabaseError(errorKind, m_name, message, code);
    }
    m_mysql = mysql;
}

void Connection::close()
{
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
}

void Connection::requireOpen() const
{
    if (!m_mysql)
        throw DatabaseError(errorKind, m_name, QStringLiteral("Not connected"));
}

void Connection::throwLastError() const
{
    throw DatabaseError(errorKind, m_name, QString::fromUtf8(mysql_error(m_mysql)),
                        mysql_errno(m_mysql));
}

void Connection::run(const QByteArray &sql)
{
    requireOpen();
    if (m_trace)
        qCInfo(lcSql).noquote() << QString::fromUtf8(sql);
    if (mysql_real_query(m_mysql, sql.constData(), sql.size()) != 0)
        throwLastError();
}

quint64 Connection::execute(const QString &sql)
{
    run(sql.toUtf8());
    if (MYSQL_RES *result = mysql_store_result(m_mysql))
        mysql_free_result(result);
    const my_ulonglong affected = mysql_affected_rows(m_mysql);
    return affected == my_ulonglong(-1) ? 0 : affected;
}

std::shared_ptr<RowStore> Connection::select(const QString &sql)
{
    run(sql.toUtf8());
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
}

void Connection::executeBatch(const QStringList &statements, int *completed)
{
    if (completed)
        *completed = 0;
    if (statements.isEmpty())
        return;
    requireOpen();
    mysql_set_server_option(m_mysql, MYSQL_OPTION_MULTI_STATEMENTS_ON);
    struct MultiOff
    {
        MYSQL *mysql;
        ~MultiOff() { mysql_set_server_option(mysql, MYSQL_OPTION_MULTI_STATEMENTS_OFF); }
    } multiOff{m_mysql};

    QByteArray sql;
    for (const QString &statement : statements) {
        if (!sql.isEmpty())
            sql += ';';
        sql += statement.toUtf8();
    }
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
