#pragma once

#include "provider.h"

#include <QList>
#include <vector>

class DataSetRows;

// The changes to a dataset's rows not yet written back: one entry per row, in the order the
// rows were first changed, saying what a save must do with the row as it stands now.
class ChangeLog
{
public:
    struct Entry
    {
        ChangeKind kind;
        int row;
    };

    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }
    const std::vector<Entry> &entries() const { return m_entries; }
    void clear() { m_entries.clear(); }
    int indexOf(int row) const;

    // A posted row: an insert for a new row, a change otherwise. A row already logged keeps
    // its entry: a new row changed again is still inserted once, with its latest values.
    void post(int row, bool inserted);
    // A deleted row: a new row leaves the log, since the database never had it; any other
    // is deleted as the database holds it, whatever was changed in it since.
    void remove(int row);

    // What a save sends: one change per entry, in order, with the row's values now and
    // those the database holds.
    QList<PendingChange> changes(const DataSetRows &rows) const;
    // After a save of changes(): the entries stored leave the log and their rows take the
    // stored values as their original ones (as read back, or as typed with the key the
    // database gave a new row); refused entries stay. True when a row's values changed.
    bool settle(const ApplyOutcome &outcome, DataSetRows &rows, int keyField);

private:
    std::vector<Entry> m_entries;
};
