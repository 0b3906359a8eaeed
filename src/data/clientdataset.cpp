#include "clientdataset.h"

#include "databaseerror.h"
#include "fieldvalue.h"
#include "inputerror.h"
#include "query.h"

#include <algorithm>

// The rows as the view sees them: lookups resolved, the row being edited with its typed
// values, unchanged text read straight from the fetched bytes for sorting.
class ClientDataSet::ViewRows : public DataSetView::Rows
{
public:
    explicit ViewRows(const ClientDataSet &set) : m_set(set) {}

    int count() const override { return m_set.m_rows.count(); }
    bool isRemoved(int row) const override { return m_set.m_rows.isRemoved(row); }
    int fieldIndex(const QString &name) const override { return m_set.fieldIndex(name); }
    FieldKind kind(int field) const override { return m_set.m_fields[field].kind; }
    QVariant value(int row, int field) const override { return m_set.rowValue(row, field); }
    std::optional<QString> text(int row, int field) const override
    {
        if (row != m_set.m_editRow && m_set.m_rows.isFetched(row, field))
            return m_set.m_rows.fetchedText(row, field); // no value object per row
        return Rows::text(row, field);
    }

private:
    const ClientDataSet &m_set;
};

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
    setCurrent(m_view.isEmpty() ? -1 : 0);
    emit stateChanged();
    emit reset();
}

void ClientDataSet::load(std::shared_ptr<RowStore> store)
{
    const int missing = m_rows.load(std::move(store), m_fields);
    if (missing >= 0)
        fail(QStringLiteral("Field '%1' not found").arg(m_fields[missing].name));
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
    m_buffer.clear();
    m_editRow = -1;
    m_modified = false;
    emit stateChanged();
    emit reset();
    emit currentChanged(-1);
}

void ClientDataSet::refresh()
{
    requireActive();
    checkBrowseMode();
    if (!m_log.isEmpty())
        fail(QStringLiteral("Must apply updates before refreshing data"));
    const int position = m_view.current();
    m_provider->query().close();
    load(m_provider->fetch());
    rebuildView(-1);
    emit reset();
    setCurrent(m_view.isEmpty() ? -1 : std::clamp(position, 0, m_view.count() - 1));
}

// ---- the view: filter and sort order over the rows

void ClientDataSet::rebuildView(int keepRow)
{
    m_view.rebuild(ViewRows(*this), keepRow);
}

void ClientDataSet::addIndex(const QString &name, const QString &field, bool descending)
{
    this->field(field);
    m_view.addIndex(name, field, descending);
}

void ClientDataSet::setIndexName(const QString &name)
{
    if (!name.isEmpty() && !m_view.hasIndex(name))
        fail(QStringLiteral("Index '%1' not found").arg(name));
    m_view.setIndexName(name);
    if (!isActive())
        return;
    checkBrowseMode();
    rebuildView(-1);
    emit reset();
    setCurrent(m_view.isEmpty() ? -1 : 0);
}

void ClientDataSet::setFilter(const QString &expression)
{
    m_view.setFilter(expression);
    if (m_view.isFiltered() && isActive()) {
        rebuildView(-1);
        emit reset();
        setCurrent(m_view.isEmpty() ? -1 : 0);
    }
}

void ClientDataSet::setFiltered(bool on)
{
    if (m_view.isFiltered() == on)
        return;
    m_view.setFiltered(on);
    if (isActive()) {
        checkBrowseMode();
        rebuildView(-1);
        emit reset();
        setCurrent(m_view.isEmpty() ? -1 : 0);
    }
}

// ---- navigation

void ClientDataSet::setCurrent(int index)
{
    m_view.setCurrent(index);
    emit currentChanged(index);
}

void ClientDataSet::first()
{
    requireActive();
    checkBrowseMode();
    if (m_view.first())
        emit currentChanged(m_view.current());
}

void ClientDataSet::last()
{
    requireActive();
    checkBrowseMode();
    if (m_view.last())
        emit currentChanged(m_view.current());
}

void ClientDataSet::next()
{
    requireActive();
    checkBrowseMode();
    if (m_view.next())
        emit currentChanged(m_view.current());
}

void ClientDataSet::prior()
{
    requireActive();
    checkBrowseMode();
    if (m_view.prior())
        emit currentChanged(m_view.current());
}

void ClientDataSet::moveTo(int index)
{
    requireActive();
    if (index == m_view.current())
        return;
    checkBrowseMode();
    if (m_view.moveTo(index))
        emit currentChanged(index);
}

// ---- values

QVariant ClientDataSet::rowValue(int row, int field) const
{
    const FieldDef &f = m_fields[field];
    if (f.isLookup())
        return lookupValue(row, f);
    if (row == m_editRow && isEditing())
        return m_buffer[field];
    return m_rows.value(row, field);
}

QVariant ClientDataSet::lookupValue(int row, const FieldDef &f) const
{
    const int keyField = fieldIndex(f.lookup.keyField);
    return keyField < 0 ? QVariant() : lookupOfKey(f, rowValue(row, keyField));
}

QVariant ClientDataSet::lookupOfKey(const FieldDef &f, const QVariant &key) const
{
    QVariant result = lookUp(f, f.lookup.lookupKeyField, key, f.lookup.resultField);
    if (f.kind == FieldKind::Text && f.size > 0 && !result.isNull())
        result = FieldText::cut(result.toString(), f.size);
    return result;
}

QVariant ClientDataSet::lookUp(const FieldDef &f, const QString &match, const QVariant &value,
                               const QString &result) const
{
    const ClientDataSet *other = f.lookup.dataSet;
    if (!other || !other->isActive() || value.isNull())
        return {};
    const int matched = other->fieldIndex(match);
    const int wanted = other->fieldIndex(result);
    if (matched < 0 || wanted < 0)
        return {};
    for (int r = 0; r < other->m_rows.count(); ++r)
        if (!other->m_rows.isRemoved(r) && FieldValue::same(other->rowValue(r, matched), value))
            return other->rowValue(r, wanted);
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
    const int row = m_view.currentRow();
    return row < 0 ? QVariant() : rowValue(row, f);
}

QString ClientDataSet::displayText(const QString &name) const
{
    return FieldText::display(value(name), field(name).kind);
}

QVariantMap ClientDataSet::currentValues() const
{
    QVariantMap values;
    const int row = m_view.currentRow();
    for (int i = 0; i < m_fields.size(); ++i)
        values.insert(m_fields[i].name, row < 0 ? QVariant() : rowValue(row, i));
    return values;
}

QVariant ClientDataSet::valueAt(int index, int field) const
{
    if (index < 0 || index >= m_view.count() || field < 0 || field >= m_fields.size())
        return {};
    return rowValue(m_view.rowAt(index), field);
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
        // The key of the lookup row showing this value.
        setValue(def.lookup.keyField,
                 lookUp(def, def.lookup.resultField, value, def.lookup.lookupKeyField));
        return;
    }
    QVariant stored = value;
    if (def.kind == FieldKind::Text && !value.isNull()) {
        const QString text = value.toString();
        stored = FieldText::cut(text, def.size);
    }
    if (FieldValue::same(m_buffer[f], stored) && m_buffer[f].metaType() == stored.metaType())
        return;
    m_buffer[f] = stored;
    m_modified = true;
    emit rowChanged(m_view.current());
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
    if (m_view.isEmpty()) {
        append();
        return;
    }
    m_editRow = m_view.currentRow();
    m_buffer = rowValues(m_editRow);
    m_modified = false;
    setState(State::Edit);
}

void ClientDataSet::append()
{
    requireActive();
    checkBrowseMode();
    m_editRow = m_rows.add();
    m_buffer = QVector<QVariant>(m_fields.size());
    m_modified = false;
    m_view.append(m_editRow);
    m_state = State::Insert;
    emit reset();
    setCurrent(m_view.count() - 1);
    emit stateChanged();
}

void ClientDataSet::post()
{
    requireActive();
    if (!isEditing())
        return;
    emit updateRecord();
    const int row = m_editRow;
    const bool inserting = m_state == State::Insert;
    if (!inserting && !m_modified) {
        m_editRow = -1;
        setState(State::Browse);
        return;
    }
    m_rows.setValues(row, m_buffer);
    m_log.post(row, inserting);
    m_editRow = -1;
    m_modified = false;
    m_state = State::Browse;
    rebuildView(row);
    emit reset();
    setCurrent(m_view.current());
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
        m_rows.remove(row);
        m_view.removeRow(row);
        emit reset();
        setCurrent(m_view.clamped(m_view.current()));
    } else {
        emit rowChanged(m_view.current());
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
    const int row = m_view.currentRow();
    if (row < 0)
        fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    m_log.remove(row);
    m_rows.remove(row);
    m_view.removeRow(row);
    emit reset();
    setCurrent(m_view.clamped(m_view.current()));
}

// ---- writing back

QList<ClientDataSet::Rejected> ClientDataSet::applyUpdates(WrittenRows written)
{
    requireActive();
    checkBrowseMode();
    QList<Rejected> rejected;
    if (m_log.isEmpty())
        return rejected;

    const QList<PendingChange> changes = m_log.changes(m_rows);
    QList<QByteArray> columns;
    if (written == WrittenRows::ReadBack)
        for (const RowStore::Column &column : m_rows.store()->columns())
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

    if (m_log.settle(outcome, m_rows, fieldIndex(m_provider->keyColumn()))) {
        rebuildView(m_view.currentRow());
        emit reset();
        setCurrent(m_view.current());
    }
    return rejected;
}
