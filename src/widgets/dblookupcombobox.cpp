/*
 * Keeps a read-only combo box in step with two datasets. The list dataset gives the items, one per
 * record in the same order, and each item's key. The bound field, or m_keyValue when unbound,
 * gives the key to show. rebuild refills the items when the list resets and then calls showKey,
 * which finds the key's record by a linear search and makes it the list's current record. choose
 * works the other way: it writes the chosen record's key, moves the list, and emits picked.
 */
#include "dblookupcombobox.h"

#include "clientdataset.h"
#include "dropdownrows.h"
#include "field.h"
#include "handler.h"

namespace {

// Keys of the two datasets may come as different integer types.
bool sameKey(const QVariant &a, const QVariant &b)
{
    // A null key matches nothing, so an empty field shows no row.
    if (a.isNull() || b.isNull())
        return false;
    if (a.metaType() == b.metaType())
        return a == b;
    // Example: an int 5 and a qlonglong 5 are compared as the strings "5" and "5".
    return a.toString() == b.toString();
}

} // namespace

DbLookupComboBox::DbLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setDropDownRows(10);
    connect(&m_link, &FieldLink::changed, this, &DbLookupComboBox::showKey);
    connect(&m_list, &DataLink::reset, this, &DbLookupComboBox::rebuild);
    connect(&m_list, &DataLink::rowChanged, this, &DbLookupComboBox::updateRow);
    connect(this, &QComboBox::activated, this, &DbLookupComboBox::choose);
}

void DbLookupComboBox::setDropDownRows(int rows)
{
    limitDropDownRows(this, rows);
}

void DbLookupComboBox::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void DbLookupComboBox::setDataField(const QString &name)
{
    m_link.setDataField(name);
}

void DbLookupComboBox::setListSource(DataSource *source)
{
    m_list.setDataSource(source);
}

void DbLookupComboBox::setKeyField(const QString &name)
{
    m_keyField = name;
    showKey();
}

void DbLookupComboBox::setListField(const QString &name)
{
    m_listField = name;
    rebuild();
}

bool DbLookupComboBox::isBound() const
{
    return m_link.dataSource() && !m_link.dataField().isEmpty();
}

QVariant DbLookupComboBox::keyValue() const
{
    if (!isBound())
        return m_keyValue;
    const FieldDef *field = m_link.field();
    if (!field)
        return {};
    // A plain field holds the key itself; for a lookup field, the key is read from its key field
    // on the bound dataset.
    if (!field->isLookup())
        return m_link.value();
    const ClientDataSet *ds = m_link.dataSet();
    return ds->isActive() ? ds->value(field->lookup.keyField) : QVariant();
}

void DbLookupComboBox::setKeyValue(const QVariant &key)
{
    if (isBound())
        return;
    m_keyValue = key;
    showKey();
}

void DbLookupComboBox::rebuild()
{
    const ClientDataSet *list = m_list.dataSet();
    // An inactive list or an unknown list field gives no items, but showKey still runs below.
    const int field = list && list->isActive() ? list->fieldIndex(m_listField) : -1;
    QStringList items;
    if (field >= 0) {
        items.reserve(list->recordCount());
        for (int i = 0; i < list->recordCount(); ++i)
            items << list->displayTextAt(i, field);
    }
    // Signals are blocked while the items are refilled, so clearing and adding send no index
    // change. They are unblocked before showKey, so its selection is announced.
    QSignalBlocker blocker(this);
    clear();
    addItems(items);
    setCurrentIndex(-1);
    blocker.unblock();
    showKey();
}

void DbLookupComboBox::updateRow(int index)
{
    const ClientDataSet *list = m_list.dataSet();
    // Indices outside the items, as when the list grew without a reset, are ignored.
    if (!list || index < 0 || index >= count())
        return;
    setItemText(index, list->displayTextAt(index, list->fieldIndex(m_listField)));
}

int DbLookupComboBox::locate(const QVariant &key) const
{
    const ClientDataSet *list = m_list.dataSet();
    if (key.isNull() || !list || !list->isActive())
        return -1;
    const int field = list->fieldIndex(m_keyField);
    if (field < 0)
        return -1;
    for (int i = 0; i < list->recordCount(); ++i)
        if (sameKey(list->valueAt(i, field), key))
            return i;
    return -1;
}

void DbLookupComboBox::showKey()
{
    const int index = locate(keyValue());
    // Items and list records share indices. An index past the items, from a list that grew since
    // the last rebuild, shows nothing.
    setCurrentIndex(index < count() ? index : -1);
    ClientDataSet *list = m_list.dataSet();
    // Showing a row also makes it the list's current record.
    if (index >= 0 && list->recNo() != index)
        Handler::run([list, index] { list->moveTo(index); });
}

void DbLookupComboBox::choose(int index)
{
    ClientDataSet *list = m_list.dataSet();
    if (!list || !list->isActive() || index < 0 || index >= list->recordCount())
        return;
    const QVariant key = list->valueAt(index, list->fieldIndex(m_keyField));
    const bool done = Handler::run([&] {
        if (isBound()) {
            m_link.edit();
            m_link.dataSet()->setLookupKey(m_link.dataField(), key);
        } else {
            m_keyValue = key;
        }
        // The list moves after the key is written, so if writing the key throws, moveTo is not
        // reached.
        list->moveTo(index);
    });
    // On failure the box goes back to showing the key actually held, and picked is not sent.
    if (!done) {
        showKey();
        return;
    }
    emit picked();
}
