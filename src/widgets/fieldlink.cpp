#include "fieldlink.h"

#include "clientdataset.h"
#include "databaseerror.h"
#include "handler.h"

#include <QScopedValueRollback>

FieldLink::FieldLink(QObject *parent) : QObject(parent)
{
    connect(&m_link, &DataLink::reset, this, &FieldLink::reload);
    connect(&m_link, &DataLink::currentChanged, this, &FieldLink::reload);
    connect(&m_link, &DataLink::rowChanged, this, &FieldLink::rowChanged);
    connect(&m_link, &DataLink::stateChanged, this, &FieldLink::stateChanged);
    connect(&m_link, &DataLink::updateRecord, this, [this] {
        if (m_modified)
            emit updateRecord();
    });
}

void FieldLink::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void FieldLink::setDataField(const QString &name)
{
    if (name == m_field)
        return;
    m_field = name;
    reload();
}

const FieldDef *FieldLink::field() const
{
    const ClientDataSet *ds = dataSet();
    if (!ds || m_field.isEmpty())
        return nullptr;
    const int index = ds->fieldIndex(m_field);
    return index < 0 ? nullptr : &ds->fields()[index];
}

bool FieldLink::canEdit() const
{
    return m_link.isActive() && field();
}

QVariant FieldLink::value() const
{
    if (!m_link.isActive() || !field())
        return {};
    return dataSet()->value(m_field);
}

QString FieldLink::displayText() const
{
    if (!m_link.isActive() || !field())
        return {};
    return dataSet()->displayText(m_field);
}

void FieldLink::edit()
{
    ClientDataSet *ds = dataSet();
    if (!ds)
        throw DataSetError(QString(), QStringLiteral("Missing data source"));
    if (ds->isEditing())
        return;
    const QScopedValueRollback guard(m_startingEdit, true);
    ds->edit();
}

bool FieldLink::startEdit()
{
    if (!dataSet() || !field())
        return false;
    return Handler::run([this] { edit(); });
}

void FieldLink::writeText(const QString &text)
{
    if (!m_modified || !dataSet() || !field())
        return;
    // Cleared first so that the row's change shows the value as the field now holds it.
    m_modified = false;
    try {
        edit();
        dataSet()->setText(m_field, text);
    } catch (...) {
        m_modified = true;
        throw;
    }
}

void FieldLink::reload()
{
    if (m_startingEdit)
        return;
    m_modified = false;
    emit changed();
}

void FieldLink::rowChanged(int index)
{
    if (m_startingEdit || m_modified || !dataSet() || index != dataSet()->recNo())
        return;
    emit changed();
}

void FieldLink::stateChanged()
{
    if (m_startingEdit)
        return;
    if (!dataSet() || !dataSet()->isEditing())
        m_modified = false;
    if (!m_modified)
        emit changed();
}

int FieldLink::maxLength() const
{
    const FieldDef *f = field();
    return f && f->kind == FieldKind::Text && f->size > 0 ? f->size : 32767;
}
