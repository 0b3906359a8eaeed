#include "datasetmodel.h"

#include "clientdataset.h"
#include "field.h"
#include "fieldlabels.h"
#include "handler.h"

namespace {

// A column given no title of its own shows the words of its field.
template <typename Column> QString title(const Column &column)
{
    return column.title.isEmpty() ? FieldLabels::of(column.field) : column.title;
}

} // namespace

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_defaultTitleFont.setBold(true);
    connect(&m_link, &DataLink::reset, this, &DataSetModel::reload);
    connect(&m_link, &DataLink::rowChanged, this, &DataSetModel::rowChanged);
    connect(&m_link, &DataLink::currentChanged, this, &DataSetModel::currentRowChanged);
}

void DataSetModel::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void DataSetModel::reload()
{
    // The dataset has already changed its rows: views must forget all of them.
    beginResetModel();
    m_active = m_link.isActive();
    resolveFields();
    endResetModel();
    emit currentRowChanged();
}

void DataSetModel::resolveFields()
{
    const ClientDataSet *ds = dataSet();
    for (Column &c : m_columns)
        c.fieldIndex = ds ? ds->fieldIndex(c.field) : -1;
}

void DataSetModel::rowChanged(int index)
{
    if (index < 0 || index >= rowCount() || m_columns.isEmpty())
        return;
    emit dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
}

int DataSetModel::addColumn(const QString &field, const QString &title)
{
    const int column = int(m_columns.size());
    beginInsertColumns({}, column, column);
    m_columns.append({field, title, std::nullopt, dataSet() ? dataSet()->fieldIndex(field) : -1});
    endInsertColumns();
    return column;
}

QString DataSetModel::columnField(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].field : QString();
}

const FieldDef *DataSetModel::columnDef(int column) const
{
    if (column < 0 || column >= m_columns.size() || !dataSet())
        return nullptr;
    const int field = dataSet()->fieldIndex(m_columns[column].field);
    return field < 0 ? nullptr : &dataSet()->fields()[field];
}

void DataSetModel::setTitleFont(int column, const QFont &font)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].font = font;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QFont DataSetModel::titleFont(int column) const
{
    if (column < 0 || column >= m_columns.size() || !m_columns[column].font)
        return m_defaultTitleFont;
    return *m_columns[column].font;
}

void DataSetModel::setDefaultTitleFont(const QFont &font)
{
    m_defaultTitleFont = font;
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_active)
        return 0;
    return dataSet()->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int field = m_columns[index.column()].fieldIndex;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return dataSet()->displayTextAt(index.row(), field);
    case Qt::TextAlignmentRole: {
        if (field < 0)
            return {};
        const FieldKind kind = dataSet()->fields()[field].kind;
        const bool number =
            kind == FieldKind::Integer || kind == FieldKind::BigInt || kind == FieldKind::Double;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return title(m_columns[section]);
    case Qt::FontRole:
        return titleFont(section);
    default:
        return {};
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && !m_readOnly && m_columns[index.column()].fieldIndex >= 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        m_columns[index.column()].fieldIndex < 0)
        return false;
    ClientDataSet *ds = dataSet();
    const QString text = value.toString();
    // Opening and closing the cell editor without typing changes nothing.
    if (!ds->isEditing() && text == data(index, Qt::EditRole).toString())
        return true;
    const Column &column = m_columns[index.column()];
    const QString field = column.field;
    const bool done = Handler::run([&] {
        FieldText::refuseControlCharacters(text, title(column), false);
        if (ds->recNo() != index.row())
            ds->moveTo(index.row());
        ds->edit();
        ds->setText(field, text);
    });
    if (!done)
        emit editRejected(index, text);
    return done;
}
