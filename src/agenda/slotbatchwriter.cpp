#include "slotbatchwriter.h"

#include "connection.h"
#include "databaseerror.h"

#include <algorithm>

namespace {

// Carries the index of the failing statement out of a nested re-send.
struct BatchFailure
{
    DatabaseError error;
    int index;
};

} // namespace

SlotBatchWriter::SlotBatchWriter(Connection &connection, int batchSize)
    : m_connection(connection), m_batchSize(std::max(1, batchSize))
{}

void SlotBatchWriter::run(const QStringList &statements,
                          const std::function<void(int done)> &progress)
{
    m_completed = 0;
    try {
        for (int from = 0; from < statements.size(); from += m_batchSize) {
            const int to = std::min<int>(from + m_batchSize, statements.size());
            send(statements, from, to);
            m_completed = to;
            if (progress)
                progress(to);
        }
    } catch (const BatchFailure &failure) {
        m_completed = failure.index;
        throw failure.error;
    }
}

void SlotBatchWriter::send(const QStringList &statements, int from, int to)
{
    QStringList batch;
    batch.reserve(to - from + 2);
    batch.append(QStringLiteral("START TRANSACTION"));
    for (int i = from; i < to; ++i)
        batch.append(statements.at(i));
    batch.append(QStringLiteral("COMMIT"));

    int done = 0;
    try {
        m_connection.executeBatch(batch, &done);
        return;
    } catch (const DatabaseError &error) {
        const int ran = std::clamp(done - 1, 0, to - from); // START TRANSACTION came first
        const bool open = inTransaction();
        if (open) {
            try {
                m_connection.execute(QStringLiteral("COMMIT"));
            } catch (const DatabaseError &commitError) {
                throw BatchFailure{commitError, from};
            }
        } else if (ran > 0) {
            send(statements, from, from + ran); // rolled back by the server: the same again
        }
        if (ran == to - from)
            return; // only the commit failed, and the statements are now committed
        throw BatchFailure{error, from + ran};
    }
}

bool SlotBatchWriter::inTransaction()
{
    try {
        const auto rows = m_connection.select(QStringLiteral("select @@in_transaction"));
        return rows->rowCount() == 1 && RowStore::bytes(rows->row(0), 0) == "1";
    } catch (const DatabaseError &) {
        return false; // the connection is gone; the server rolls back on its own
    }
}
