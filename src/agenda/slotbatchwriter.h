#pragma once

#include "slotwalk.h"

#include <QList>

class Connection;

// Adds a professional's slots, one statement per batch, each committed on its own. A slot is
// added only where the professional has none at that date and time, and a slot that exists
// is left as it is; the unique key decides, so two workstations at once add it once.
//
// Each batch is a named write sent again on contention for auto-increment values, as on any
// refusal for the moment (writerunner.h).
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
