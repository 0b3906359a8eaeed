#pragma once

#include "slotwalk.h"

#include <QList>
#include <functional>

class Connection;
class DatabaseError;

// Whether the server refused a statement only because another session held an
// auto-increment value it needed: the same statement sent again can succeed. (Deadlocks,
// lock waits and a cluster's refusals are sent again by the connection itself.)
bool isContention(const DatabaseError &error);
// Runs `send`; when the server refuses it for contention, waits a little longer each time and
// sends it again, a few times, before the error goes out. `send` must be one statement in
// autocommit, so that a refusal leaves nothing of it behind.
void retryOnContention(const std::function<void()> &send);

// Adds a professional's slots, one statement per batch, each committed on its own. A slot is
// added only where the professional has none at that date and time, and a slot that exists
// is left as it is; the unique key decides, so two workstations at once add it once.
//
// A batch that fails for a reason other than contention is sent again slot by slot: the
// slots before the failing one are added and the failing one's error is thrown, as if every
// slot had a statement of its own.
//
// A database not yet migrated to the unique key gets one statement per slot with its own
// existence test, as before the key: slower, but a second run still adds nothing.
class SlotBatchWriter
{
public:
    // About 36 KB of statement text; larger batches gain little.
    static constexpr int batchSize = 1000;

    SlotBatchWriter(Connection &connection, int professional);

    void write(const QList<Slot> &batch);
    // After a failed write, the index in the batch of the slot that failed.
    int failedAt() const { return m_failedAt; }

private:
    Connection &m_connection;
    int m_professional;
    bool m_uniqueKey;
    int m_failedAt = -1;
};
