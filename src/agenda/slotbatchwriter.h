#pragma once

#include <QStringList>
#include <functional>

class Connection;

// Sends a long list of statements as if each ran and committed on its own, in the same
// order, but in batches of one round trip inside a transaction: one commit per batch
// instead of one per statement.
//
// At the first failing statement the later ones are not run, the ones before it are
// committed (sent again when the server rolled their transaction back, as on a deadlock),
// and the error is thrown with completed() telling how many ran before it.
class SlotBatchWriter
{
public:
    explicit SlotBatchWriter(Connection &connection, int batchSize = 500);

    // progress(done) after each committed batch.
    void run(const QStringList &statements, const std::function<void(int done)> &progress = {});
    // Statements committed by the last run; on failure, the index of the failing one.
    int completed() const { return m_completed; }

private:
    void send(const QStringList &statements, int from, int to);
    bool inTransaction();

    Connection &m_connection;
    int m_batchSize;
    int m_completed = 0;
};
