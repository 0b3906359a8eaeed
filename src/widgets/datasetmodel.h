#pragma once

#include "datalink.h"

#include <QAbstractTableModel>
#include <QFont>
#include <optional>

struct FieldDef;

// The rows of a client dataset as a table, one column per listed field. Reads go straight
// to the dataset, so a large list costs nothing until it is shown; a changed value
// repaints its row only.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_link.dataSource(); }
    ClientDataSet *dataSet() const { return m_link.dataSet(); }

    int addColumn(const QString &field, const QString &title);
    QString columnField(int column) const;
    // Null when the dataset has no such field.
    const FieldDef *columnDef(int column) const;

    void setTitleFont(int column, const QFont &font);
    QFont titleFont(int column) const;
    // The font of titles that were given none.
    void setDefaultTitleFont(const QFont &font);

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Moves to the row, puts it into editing and sets the field's text; a refusal is shown
    // to the user and leaves the row as it was.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The dataset's current row changed or its rows were reloaded.
    void currentRowChanged();
    // A typed value the field refused; the row stays in editing.
    void editRejected(const QModelIndex &index, const QString &text);

private:
    struct Column
    {
        QString field;
        QString title;
        std::optional<QFont> font;
        int fieldIndex = -1;
    };

    void reload();
    void resolveFields();
    void rowChanged(int index);

    DataLink m_link;
    QList<Column> m_columns;
    QFont m_defaultTitleFont;
    bool m_readOnly = false;
    bool m_active = false;
};
