#include "writerunner.h"

#include "connection.h"
#include "databaseerror.h"
#include "transientretry.h"

#include <QLoggingCategory>

// Apart from the statement trace (tolvana.sql): which named write met what.
Q_LOGGING_CATEGORY(lcWrite, "tolvana.write")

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
    quint64 rows = 0;
    guard(
        write.name,
        [&] {
            if (m_connection.inTransaction()) {
                rows = send();
                return;
            }
            rows = TransientRetry::repeatWhile(
                [&](const DatabaseError &e) {
                    return e.isTransient() || (write.contended && isContention(e));
                },
                send);
        },
        m_reread, write.unknownOutcome);
    return rows;
}

void WriteRunner::guard(const QString &name, const std::function<void()> &write,
                        const Reread &reread,
                        const std::function<QString(const QString &lost)> &unknownOutcome)
{
    try {
        write();
    } catch (const DatabaseError &e) {
        if (!e.isConnectionLost())
            throw;
        qCInfo(lcWrite) << name << "outcome unknown:" << e.message();
        if (reread) {
            try {
                reread();
            } catch (const DatabaseError &) {
                // the lists say what the server holds once they can be read again
            }
        }
        if (unknownOutcome)
            throw DatabaseError(e.kind(), e.where(), unknownOutcome(e.message()), e.code());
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
