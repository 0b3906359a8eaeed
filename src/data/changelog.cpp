#include "changelog.h"

#include "datasetrows.h"

int ChangeLog::indexOf(int row) const
{
    for (int i = 0; i < int(m_entries.size()); ++i)
        if (m_entries[i].row == row)
            return i;
    return -1;
}

void ChangeLog::post(int row, bool inserted)
{
    if (indexOf(row) < 0)
        m_entries.push_back({inserted ? ChangeKind::Insert : ChangeKind::Modify, row});
}

void ChangeLog::remove(int row)
{
    const int logged = indexOf(row);
    if (logged >= 0 && m_entries[logged].kind == ChangeKind::Insert)
        m_entries.erase(m_entries.begin() + logged);
    else if (logged >= 0)
        m_entries[logged].kind = ChangeKind::Delete;
    else
        m_entries.push_back({ChangeKind::Delete, row});
}

QList<PendingChange> ChangeLog::changes(const DataSetRows &rows) const
{
    QList<PendingChange> changes;
    for (const Entry &entry : m_entries) {
        PendingChange change;
        change.kind = entry.kind;
        if (entry.kind != ChangeKind::Insert) {
            change.original = rows.original(entry.row);
            change.fetched = rows.fetchedBytes(entry.row);
        }
        if (entry.kind != ChangeKind::Delete)
            change.current = rows.values(entry.row);
        changes.append(change);
    }
    return changes;
}

bool ChangeLog::settle(const ApplyOutcome &outcome, DataSetRows &rows, int keyField)
{
    std::vector<Entry> kept;
    bool rowsChanged = false;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const Entry &entry = m_entries[i];
        if (!outcome.applied.contains(i)) {
            kept.push_back(entry);
            continue;
        }
        if (entry.kind == ChangeKind::Delete)
            continue;
        const int stored = outcome.writtenRow.value(i, -1);
        if (stored >= 0) {
            rows.setStored(entry.row, outcome.written, stored);
            rowsChanged = true;
        } else if (rows.setWritten(entry.row, keyField, outcome.insertIds.value(i, 0))) {
            rowsChanged = true;
        }
    }
    m_entries = std::move(kept);
    return rowsChanged;
}
