/*
 * Keeps a client dataset's rows as pointers into a RowStore's packed bytes and decodes a field
 * only when it is asked for, until the row gets its own value vector. load maps fields to columns,
 * and add and setValues give rows their current values. After a save, setStored or setWritten
 * makes those the row's original values.
 */
#include "datasetrows.h"

int DataSetRows::load(std::shared_ptr<RowStore> store, const QList<FieldDef> &fields)
{
    // Every column is looked up before any member changes, so a missing one returns its field
    // index and leaves the old rows in place.
    std::vector<int> columnOf(fields.size(), -1);
    std::vector<FieldKind> kinds(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        kinds[i] = fields[i].kind;
        if (fields[i].isLookup())
            continue;
        columnOf[i] = store->columnIndex(fields[i].name);
        if (columnOf[i] < 0)
            return i;
    }
    m_store = std::move(store);
    m_written.clear();
    m_columnOf = std::move(columnOf);
    m_kinds = std::move(kinds);
    m_rows.clear();
    m_rows.resize(m_store->rowCount());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].fetched = m_store->row(i);
    return -1;
}

void DataSetRows::clear()
{
    m_rows.clear();
    m_store.reset();
    m_written.clear();
}

int DataSetRows::add()
{
    Row row;
    row.current = std::make_unique<QVector<QVariant>>(int(m_kinds.size()));
    m_rows.push_back(std::move(row));
    return int(m_rows.size()) - 1;
}

QVariant DataSetRows::decoded(const char *row, int field) const
{
    const int column = m_columnOf[field];
    if (RowStore::isNull(row, column))
        return {};
    const QByteArrayView raw = RowStore::bytes(row, column);
    return FieldText::decode(raw.data(), raw.size(), m_kinds[field]);
}

QVariant DataSetRows::value(int row, int field) const
{
    const Row &r = m_rows[row];
    // Set values win over fetched bytes; a row with neither yields a null value.
    if (r.current)
        return (*r.current)[field];
    if (!r.fetched)
        return {};
    return decoded(r.fetched, field);
}

bool DataSetRows::isFetched(int row, int field) const
{
    const Row &r = m_rows[row];
    return r.fetched && !r.current && m_columnOf[field] >= 0;
}

std::optional<QString> DataSetRows::fetchedText(int row, int field) const
{
    // Nothing here checks for current values or a -1 column, so callers test isFetched first.
    const char *fetched = m_rows[row].fetched;
    const int column = m_columnOf[field];
    if (RowStore::isNull(fetched, column))
        return std::nullopt;
    return QString::fromUtf8(RowStore::bytes(fetched, column));
}

void DataSetRows::setValues(int row, const QVector<QVariant> &values)
{
    m_rows[row].current = std::make_unique<QVector<QVariant>>(values);
}

QVector<QVariant> DataSetRows::original(int row) const
{
    const Row &r = m_rows[row];
    // After setWritten the fetched bytes still hold the text from before the save, so the baseline
    // comes first; a row never fetched or saved gives all nulls.
    if (r.baseline)
        return *r.baseline;
    QVector<QVariant> values(int(m_kinds.size()));
    if (!r.fetched)
        return values;
    for (int i = 0; i < values.size(); ++i)
        if (m_columnOf[i] >= 0)
            values[i] = decoded(r.fetched, i);
    return values;
}

QVector<std::optional<QByteArray>> DataSetRows::fetchedBytes(int row) const
{
    const Row &r = m_rows[row];
    QVector<std::optional<QByteArray>> bytes;
    if (r.baseline || !r.fetched)
        return bytes; // the stored text is not known: the typed values stand for it
    bytes.resize(int(m_kinds.size()));
    for (int i = 0; i < bytes.size(); ++i) {
        const int column = m_columnOf[i];
        if (column >= 0 && !RowStore::isNull(r.fetched, column))
            bytes[i] = RowStore::bytes(r.fetched, column).toByteArray();
    }
    return bytes;
}

void DataSetRows::setStored(int row, const std::shared_ptr<RowStore> &written, int index)
{
    // Only the last entry is compared, so rows saved from one read-back share an entry, which
    // keeps those bytes alive while rows point into them.
    if (m_written.empty() || m_written.back() != written)
        m_written.push_back(written);
    Row &r = m_rows[row];
    r.fetched = written->row(index);
    r.current.reset();
    r.baseline.reset();
}

bool DataSetRows::setWritten(int row, int keyField, quint64 key)
{
    Row &r = m_rows[row];
    QVector<QVariant> &values = *r.current;
    // The row must already have current values. The key fills the key field only when that field
    // is null: key 42 becomes the text "42" decoded as the field's kind, while a row that has its
    // own key keeps it.
    const bool keyed = keyField >= 0 && key != 0 && values[keyField].isNull();
    if (keyed) {
        const QByteArray digits = QByteArray::number(key);
        values[keyField] = FieldText::decode(digits.constData(), digits.size(), m_kinds[keyField]);
    }
    r.baseline = std::make_unique<QVector<QVariant>>(values);
    return keyed;
}
