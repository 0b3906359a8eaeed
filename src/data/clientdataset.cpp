#include "clientdataset.h"

#include "databaseerror.h"
#include "inputerror.h"
#include "query.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <numeric>

namespace {

int compareValues(const QVariant &a, const QVariant &b, FieldKind kind)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull()); // nulls first
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::BigInt: {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : x > y;
    }
    case FieldKind::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y;
    }
    case FieldKind::Date: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : x > y;
    }
    case FieldKind::Time: {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : x > y;
    }
    case FieldKind::DateTime: {
        // By the wall-clock fields: stored date-times belong to no time zone.
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        const int days = x.date() < y.date() ? -1 : x.date() > y.date();
        return days != 0 ? days : x.time() < y.time() ? -1 : x.time() > y.time();
    }
    case FieldKind::Text: // sorted by collation keys instead
    case FieldKind::Blob:
        return 0;
    }
    return 0;
}

// Names sort as a Brazilian reader expects: accented letters next to their base letter,
// case still significant.
QCollator nameCollator()
{
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setCaseSensitivity(Qt::CaseSensitive);
    collator.setNumericMode(false);
    return collator;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

ClientDataSet::ClientDataSet(const QString &name, Provider *provider, QList<FieldDef> fields,
                             QObject *parent)
    : QObject(parent), m_provider(provider), m_fields(std::move(fields))
{
    setObjectName(name);
}

ClientDataSet::~ClientDataSet() = default;

void ClientDataSet::fail(const QString &message) const
{
    throw DataSetError(name(), message);
}

int ClientDataSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const FieldDef &ClientDataSet::field(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        fail(QStringLiteral("Field '%1' not found").arg(name));
    return m_fields[index];
}

void ClientDataSet::requireActive() const
{
    if (!isActive())
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void ClientDataSet::requireEditing() const
{
    requireActive();
    if (!isEditing())
        fail(QStringLiteral("Dataset not in edit or insert mode"));
}

void ClientDataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

// ---- opening, closing, refreshing

void ClientDataSet::open()
{
    if (isActive())
        return;
    if (!m_provider)
        fail(QStringLiteral("Missing data provider or data packet"));
    load(m_provider->fetch());
    m_state = State::Browse;
    rebuildView(-1);
    setCurrent(m_view.empty() ? -1 : 0);
    emit stateChanged();
    emit reset();
}

void ClientDataSet::load(std::shared_ptr<RowStore> store)
{
    std::vector<int> columnOf(m_fields.size(), -1);
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].isLookup())
            continue;
        columnOf[i] = store->columnIndex(m_fields[i].name);
        if (columnOf[i] < 0)
            fail(QStringLiteral("Field '%1' not found").arg(m_fields[i].name));
    }
    m_store = std::move(store);
    m_written.clear();
    m_columnOf = std::move(columnOf);
    m_rows.clear();
    m_rows.resize(m_store->rowCount());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].fetched = m_store->row(i);
    m_log.clear();
    m_buffer.clear();
    m_editRow = -1;
    m_modified = false;
}

void ClientDataSet::close()
{
    if (!isActive())
        return;
    m_state = State::Inactive;
    m_rows.clear();
    m_view.clear();
    m_log.clear();
    m_store.reset();
    m_written.clear();
    m_buffer.clear();
    m_editRow = -1;
    m_modified = false;
    m_current = -1;
    m_eof = m_bof = true;
    emit stateChanged();
    emit reset();
    emit currentChanged(-1);
}

void ClientDataSet::refresh()
{
    requireActive();
    checkBrowseMode();
    if (!m_log.empty())
        fail(QStringLiteral("Must apply updates before refreshing data"));
    const int position = m_current;
    m_provider->query().close();
    load(m_provider->fetch());
    rebuildView(-1);
    emit reset();
    setCurrent(m_view.empty() ? -1 : std::clamp(position, 0, int(m_view.size()) - 1));
}

// ---- the view: filter and sort order over the rows

void ClientDataSet::rebuildView(int keepRow)
{
    m_view.clear();
    m_view.reserve(m_rows.size());
    const int filterField = m_filtered && !m_filter.isEmpty() ? fieldIndex(m_filter.field()) : -1;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        if (m_rows[r].deleted)
            continue;
        if (filterField >= 0) {
            const QVariant v = rowValue(r, filterField);
            if (!m_filter.matches(FieldText::display(v, m_fields[filterField].kind), v.isNull()))
                continue;
        }
        m_view.push_back(r);
    }
    if (!m_indexName.isEmpty()) {
        const Index index = m_indexes.value(m_indexName);
        const int f = fieldIndex(index.field);
        const FieldKind kind = f >= 0 ? m_fields[f].kind : FieldKind::Blob;
        // Each key is computed once per sort; a stable sort keeps equal keys in fetch order.
        if (kind == FieldKind::Text) {
            const QCollator collator = nameCollator();
            std::vector<std::optional<QCollatorSortKey>> keys(m_rows.size());
            const int column = m_columnOf[f];
            for (int r : m_view) {
                const Row &row = m_rows[r];
                if (row.fetched && !row.current && r != m_editRow && column >= 0) {
                    // Straight from the fetched bytes: no value object per row.
                    if (!RowStore::isNull(row.fetched, column)) {
                        const QByteArrayView bytes = RowStore::bytes(row.fetched, column);
                        keys[r] = collator.sortKey(QString::fromUtf8(bytes));
                    }
                    continue;
                }
                const QVariant v = rowValue(r, f);
                if (!v.isNull())
                    keys[r] = collator.sortKey(v.toString());
            }
            std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
                const auto &x = keys[a], &y = keys[b];
                const int c = !x || !y ? int(bool(x)) - int(bool(y)) : x->compare(*y);
                return index.descending ? c > 0 : c < 0;
            });
        } else if (f >= 0) {
            std::vector<QVariant> keys(m_rows.size());
            for (int r : m_view)
                keys[r] = rowValue(r, f);
            std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
                const int c = compareValues(keys[a], keys[b], kind);
                return index.descending ? c > 0 : c < 0;
            });
        }
    }
    if (keepRow >= 0) {
        const auto it = std::find(m_view.begin(), m_view.end(), keepRow);
        m_current = it == m_view.end()
                        ? (m_view.empty() ? -1 : std::min<int>(m_current, m_view.size() - 1))
                        : int(it - m_view.begin());
    }
}

void ClientDataSet::addIndex(const QString &name, const QString &field, bool descending)
{
    this->field(field);
    m_indexes.insert(name, {field, descending});
}

void ClientDataSet::setIndexName(const QString &name)
{
    if (!name.isEmpty() && !m_indexes.contains(name))
        fail(QStringLiteral("Index '%1' not found").arg(name));
    m_indexName = name;
    if (!isActive())
        return;
    checkBrowseMode();
    rebuildView(-1);
    emit reset();
    setCurrent(m_view.empty() ? -1 : 0);
}

void ClientDataSet::setFilter(const QString &expression)
{
    m_filter = expression.trimmed().isEmpty() ? FilterExpression() : FilterExpression(expression);
    m_filterText = expression;
    if (m_filtered && isActive()) {
        rebuildView(-1);
        emit reset();
        setCurrent(m_view.empty() ? -1 : 0);
    }
}

void ClientDataSet::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (isActive()) {
        checkBrowseMode();
        rebuildView(-1);
        emit reset();
        setCurrent(m_view.empty() ? -1 : 0);
    }
}

// ---- navigation

int ClientDataSet::currentRow() const
{
    return m_current >= 0 && m_current < int(m_view.size()) ? m_view[m_current] : -1;
}

void ClientDataSet::setCurrent(int index)
{
    m_current = index;
    m_bof = index <= 0;
    m_eof = index < 0 || index >= int(m_view.size()) - 1 ? m_view.empty() : false;
    emit currentChanged(index);
}

void ClientDataSet::first()
{
    requireActive();
    checkBrowseMode();
    setCurrent(m_view.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_view.empty();
}

void ClientDataSet::last()
{
    requireActive();
    checkBrowseMode();
    setCurrent(int(m_view.size()) - 1);
    m_eof = true;
}

void ClientDataSet::next()
{
    requireActive();
    checkBrowseMode();
    if (m_current + 1 < int(m_view.size())) {
        setCurrent(m_current + 1);
        m_eof = false;
    } else {
        m_eof = true;
    }
    m_bof = false;
}

void ClientDataSet::prior()
{
    requireActive();
    checkBrowseMode();
    if (m_current > 0) {
        setCurrent(m_current - 1);
        m_bof = false;
    } else {
        m_bof = true;
    }
    m_eof = false;
}

void ClientDataSet::moveTo(int index)
{
    requireActive();
    if (index == m_current)
        return;
    checkBrowseMode();
    if (index >= 0 && index < int(m_view.size())) {
        setCurrent(index);
        m_eof = m_bof = false;
    }
}

// ---- values

QVariant ClientDataSet::storedValue(int row, int field) const
{
    const Row &r = m_rows[row];
    if (r.current)
        return (*r.current)[field];
    if (!r.fetched)
        return {};
    const int column = m_columnOf[field];
    if (RowStore::isNull(r.fetched, column))
        return {};
    const QByteArrayView raw = RowStore::bytes(r.fetched, column);
    return FieldText::decode(raw.data(), raw.size(), m_fields[field].kind);
}

QVariant ClientDataSet::rowValue(int row, int field) const
{
    const FieldDef &f = m_fields[field];
    if (f.isLookup())
        return lookupValue(row, f);
    if (row == m_editRow && isEditing())
        return m_buffer[field];
    return storedValue(row, field);
}

QVariant ClientDataSet::lookupValue(int row, const FieldDef &f) const
{
    const int keyField = fieldIndex(f.lookup.keyField);
    return keyField < 0 ? QVariant() : lookupOfKey(f, rowValue(row, keyField));
}

QVariant ClientDataSet::lookupOfKey(const FieldDef &f, const QVariant &key) const
{
    const ClientDataSet *other = f.lookup.dataSet;
    if (!other || !other->isActive() || key.isNull())
        return {};
    const int otherKey = other->fieldIndex(f.lookup.lookupKeyField);
    const int otherResult = other->fieldIndex(f.lookup.resultField);
    if (otherKey < 0 || otherResult < 0)
        return {};
    for (int r = 0; r < int(other->m_rows.size()); ++r) {
        if (other->m_rows[r].deleted)
            continue;
        if (sameValue(other->rowValue(r, otherKey), key)) {
            QVariant result = other->rowValue(r, otherResult);
            if (f.kind == FieldKind::Text && f.size > 0 && !result.isNull())
                result = FieldText::cut(result.toString(), f.size);
            return result;
        }
    }
    return {};
}

QVector<QVariant> ClientDataSet::rowValues(int row) const
{
    QVector<QVariant> values(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        if (!m_fields[i].isLookup())
            values[i] = rowValue(row, i);
    return values;
}

QVector<QVariant> ClientDataSet::originalValues(int row) const
{
    const Row &r = m_rows[row];
    if (r.baseline)
        return *r.baseline;
    QVector<QVariant> values(m_fields.size());
    if (!r.fetched)
        return values;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].isLookup())
            continue;
        const int column = m_columnOf[i];
        if (!RowStore::isNull(r.fetched, column)) {
            const QByteArrayView raw = RowStore::bytes(r.fetched, column);
            values[i] = FieldText::decode(raw.data(), raw.size(), m_fields[i].kind);
        }
    }
    return values;
}

QVector<std::optional<QByteArray>> ClientDataSet::fetchedBytes(int row) const
{
    const Row &r = m_rows[row];
    QVector<std::optional<QByteArray>> bytes;
    if (r.baseline || !r.fetched)
        return bytes; // the stored text is not known: the typed values stand for it
    bytes.resize(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i) {
        const int column = m_columnOf[i];
        if (column >= 0 && !RowStore::isNull(r.fetched, column))
            bytes[i] = RowStore::bytes(r.fetched, column).toByteArray();
    }
    return bytes;
}

QVariantMap ClientDataSet::valueMap(const QVector<QVariant> &values) const
{
    QVariantMap map;
    for (int i = 0; i < m_fields.size(); ++i)
        if (!m_fields[i].isLookup())
            map.insert(m_fields[i].name, values.value(i));
    for (const FieldDef &f : m_fields) {
        const int keyField = f.isLookup() ? fieldIndex(f.lookup.keyField) : -1;
        if (keyField >= 0)
            map.insert(f.name, lookupOfKey(f, values.value(keyField)));
    }
    return map;
}

QVariant ClientDataSet::value(const QString &name) const
{
    const int f = fieldIndex(name);
    if (f < 0)
        fail(QStringLiteral("Field '%1' not found").arg(name));
    const int row = currentRow();
    return row < 0 ? QVariant() : rowValue(row, f);
}

QString ClientDataSet::displayText(const QString &name) const
{
    return FieldText::display(value(name), field(name).kind);
}

QVariantMap ClientDataSet::currentValues() const
{
    QVariantMap values;
    const int row = currentRow();
    for (int i = 0; i < m_fields.size(); ++i)
        values.insert(m_fields[i].name, row < 0 ? QVariant() : rowValue(row, i));
    return values;
}

QVariant ClientDataSet::valueAt(int index, int field) const
{
    if (index < 0 || index >= int(m_view.size()) || field < 0 || field >= m_fields.size())
        return {};
    return rowValue(m_view[index], field);
}

QString ClientDataSet::displayTextAt(int index, int field) const
{
    if (field < 0 || field >= m_fields.size())
        return {};
    return FieldText::display(valueAt(index, field), m_fields[field].kind);
}

void ClientDataSet::setValue(const QString &name, const QVariant &value)
{
    requireEditing();
    const int f = fieldIndex(name);
    if (f < 0)
        fail(QStringLiteral("Field '%1' not found").arg(name));
    const FieldDef &def = m_fields[f];
    if (def.isLookup()) {
        // Find the lookup row showing this value and take its key.
        const ClientDataSet *other = def.lookup.dataSet;
        QVariant key;
        if (other && other->isActive() && !value.isNull()) {
            const int otherKey = other->fieldIndex(def.lookup.lookupKeyField);
            const int otherResult = other->fieldIndex(def.lookup.resultField);
            for (int r = 0; r < int(other->m_rows.size()); ++r) {
                if (!other->m_rows[r].deleted &&
                    sameValue(other->rowValue(r, otherResult), value)) {
                    key = other->rowValue(r, otherKey);
                    break;
                }
            }
        }
        setValue(def.lookup.keyField, key);
        return;
    }
    QVariant stored = value;
    if (def.kind == FieldKind::Text && !value.isNull()) {
        const QString text = value.toString();
        stored = FieldText::cut(text, def.size);
    }
    if (sameValue(m_buffer[f], stored) && m_buffer[f].metaType() == stored.metaType())
        return;
    m_buffer[f] = stored;
    m_modified = true;
    emit rowChanged(m_current);
}

void ClientDataSet::setText(const QString &name, const QString &text)
{
    const FieldDef &def = field(name);
    if (def.isLookup()) {
        setValue(name, text.isEmpty() ? QVariant() : QVariant(text));
        return;
    }
    QVariant parsed;
    try {
        parsed = FieldText::parse(text, def);
    } catch (const InputError &e) {
        throw InputError(e.message(), name);
    }
    setValue(name, parsed);
}

void ClientDataSet::setLookupKey(const QString &lookupField, const QVariant &key)
{
    const FieldDef &def = field(lookupField);
    setValue(def.isLookup() ? def.lookup.keyField : lookupField, key);
}

// ---- editing

void ClientDataSet::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (m_view.empty()) {
        append();
        return;
    }
    m_editRow = currentRow();
    m_buffer = rowValues(m_editRow);
    m_modified = false;
    setState(State::Edit);
}

void ClientDataSet::append()
{
    requireActive();
    checkBrowseMode();
    Row row;
    row.current = std::make_unique<QVector<QVariant>>(m_fields.size());
    m_rows.push_back(std::move(row));
    m_editRow = int(m_rows.size()) - 1;
    m_buffer = QVector<QVariant>(m_fields.size());
    m_modified = false;
    m_view.push_back(m_editRow);
    m_state = State::Insert;
    emit reset();
    setCurrent(int(m_view.size()) - 1);
    emit stateChanged();
}

int ClientDataSet::logIndexOf(int row) const
{
    for (int i = 0; i < int(m_log.size()); ++i)
        if (m_log[i].row == row)
            return i;
    return -1;
}

void ClientDataSet::post()
{
    requireActive();
    if (!isEditing())
        return;
    emit updateRecord();
    const int row = m_editRow;
    Row &r = m_rows[row];
    const bool inserting = m_state == State::Insert;
    if (!inserting && !m_modified) {
        m_editRow = -1;
        setState(State::Browse);
        return;
    }
    r.current = std::make_unique<QVector<QVariant>>(m_buffer);
    if (logIndexOf(row) < 0)
        m_log.push_back({inserting ? ChangeKind::Insert : ChangeKind::Modify, row});
    m_editRow = -1;
    m_modified = false;
    m_state = State::Browse;
    rebuildView(row);
    emit reset();
    setCurrent(m_current);
    emit stateChanged();
}

void ClientDataSet::cancel()
{
    requireActive();
    if (!isEditing())
        return;
    const int row = m_editRow;
    const bool inserting = m_state == State::Insert;
    m_editRow = -1;
    m_modified = false;
    m_buffer.clear();
    m_state = State::Browse;
    if (inserting) {
        m_rows[row].deleted = true;
        m_view.erase(std::remove(m_view.begin(), m_view.end(), row), m_view.end());
        emit reset();
        setCurrent(m_view.empty() ? -1 : std::min<int>(m_current, m_view.size() - 1));
    } else {
        emit rowChanged(m_current);
    }
    emit stateChanged();
}

void ClientDataSet::checkBrowseMode()
{
    if (!isEditing())
        return;
    emit updateRecord();
    if (m_modified)
        post();
    else
        cancel();
}

void ClientDataSet::deleteRecord()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    const int row = currentRow();
    if (row < 0)
        fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const int logged = logIndexOf(row);
    if (logged >= 0 && m_log[logged].kind == ChangeKind::Insert)
        m_log.erase(m_log.begin() + logged);
    else if (logged >= 0)
        m_log[logged].kind = ChangeKind::Delete;
    else
        m_log.push_back({ChangeKind::Delete, row});
    m_rows[row].deleted = true;
    m_view.erase(m_view.begin() + m_current);
    emit reset();
    setCurrent(m_view.empty() ? -1 : std::min<int>(m_current, m_view.size() - 1));
}

// ---- writing back

QList<ClientDataSet::Rejected> ClientDataSet::applyUpdates(WrittenRows written)
{
    requireActive();
    checkBrowseMode();
    QList<Rejected> rejected;
    if (m_log.empty())
        return rejected;

    QList<PendingChange> changes;
    for (const LogEntry &entry : m_log) {
        PendingChange change;
        change.kind = entry.kind;
        if (entry.kind != ChangeKind::Insert) {
            change.original = originalValues(entry.row);
            change.fetched = fetchedBytes(entry.row);
        }
        if (entry.kind != ChangeKind::Delete)
            change.current = *m_rows[entry.row].current;
        changes.append(change);
    }
    QList<QByteArray> columns;
    if (written == WrittenRows::ReadBack)
        for (const RowStore::Column &column : m_store->columns())
            columns << column.name;
    // A lost connection leaves here with the log untouched.
    const ApplyOutcome outcome = m_provider->apply(m_fields, changes, columns);

    for (const ApplyError &error : outcome.errors) {
        const PendingChange &change = changes[error.change];
        const QVector<QVariant> &values =
            change.kind == ChangeKind::Delete ? change.original : change.current;
        rejected.append(
            {change.kind, valueMap(values),
             change.kind == ChangeKind::Insert ? QVariantMap() : valueMap(change.original),
             error.message});
    }

    std::vector<LogEntry> kept;
    bool rowsChanged = false;
    for (int i = 0; i < int(m_log.size()); ++i) {
        if (!outcome.applied.contains(i)) {
            kept.push_back(m_log[i]);
            continue;
        }
        if (m_log[i].kind == ChangeKind::Delete)
            continue;
        Row &r = m_rows[m_log[i].row];
        const int stored = outcome.writtenRow.value(i, -1);
        if (stored >= 0) {
            r.fetched = outcome.written->row(stored);
            r.current.reset();
            r.baseline.reset();
            rowsChanged = true;
            continue;
        }
        const int key = fieldIndex(m_provider->keyColumn());
        const quint64 id = outcome.insertIds.value(i, 0);
        if (key >= 0 && id != 0 && (*r.current)[key].isNull()) {
            const QByteArray digits = QByteArray::number(id);
            (*r.current)[key] =
                FieldText::decode(digits.constData(), digits.size(), m_fields[key].kind);
            rowsChanged = true;
        }
        r.baseline = std::make_unique<QVector<QVariant>>(*r.current);
    }
    if (outcome.written)
        m_written.push_back(outcome.written);
    m_log = std::move(kept);
    if (rowsChanged) {
        const int row = currentRow();
        rebuildView(row);
        emit reset();
        setCurrent(m_current);
    }
    return rejected;
}
