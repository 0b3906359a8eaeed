#include "writerunner.h"

#include "connection.h"
#include "databaseerror.h"
#include "transientretry.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSql)

namespace {

// Keeps a password out of the statement log while its write runs.
class TraceOff
{
public:
    TraceOff(Connection &connection, bool off)
        : m_connection(connection), m_was(connection.traceStatements())
    {
        if (off)
            connection.setTraceStatements(false);
    }
    ~TraceOff() { m_connection.setTraceStatements(m_was); }
    TraceOff(const TraceOff &) = delete;
    TraceOff &operator=(const TraceOff &) = delete;

private:
    Connection &m_connection;
    bool m_was;
};

} // namespace

bool isContention(const DatabaseError &error)
{
    return error.code() == 1467; // failed to read the auto-increment value
}

WriteRunner::WriteRunner(Connection &connection, Reread reread)
    : m_connection(connection), m_reread(std::move(reread))
{}

quint64 WriteRunner::run(const NamedWrite &write) const
{
    const TraceOff quiet(m_connection, write.secret);
    const auto send = [&] { return m_connection.execute(write.statement); };
    try {
        if (m_connection.inTransaction())
            return send();
        return TransientRetry::repeatWhile(
            [&](const DatabaseError &e) {
                return e.isTransient() || (write.contended && isContention(e));
            },
            send);
    } catch (const DatabaseError &e) {
        if (!e.isConnectionLost())
            throw;
        qCInfo(lcSql) << write.name << "outcome unknown:" << e.message();
        if (m_reread) {
            try {
                m_reread();
            } catch (const DatabaseError &) {
                // the lists say what the server holds once they can be read again
            }
        }
        if (write.unknownOutcome)
            throw DatabaseError(e.kind(), e.where(), write.unknownOutcome(e.message()), e.code());
        throw;
    }
}

std::optional<quint64> WriteRunner::runOrRefuse(const NamedWrite &write) const
{
    try {
        return run(write);
    } catch (const DatabaseError &e) {
        if (e.isConnectionLost())
            throw;
        return std::nullopt;
    }
}

quint64 runWrite(Connection &connection, const NamedWrite &write)
{
    return WriteRunner(connection).run(write);
}
