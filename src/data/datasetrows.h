#pragma once

#include "field.h"
#include "rowstore.h"

#include <QList>
#include <QVector>
#include <memory>
#include <optional>
#include <vector>

// The rows of a client dataset: those of its last fetch, read from their packed bytes until
// they change, and those added since. A row keeps its number while the dataset is open, even
// removed, so the view and the change log can name rows by number.
class DataSetRows
{
public:
    // Takes the rows of a fetch, each field read from the column of its name (a lookup field
    // from none). Returns the index of a field the fetch has no column for, changing nothing;
    // -1 when every field has its column.
    int load(std::shared_ptr<RowStore> store, const QList<FieldDef> &fields);
    void clear();

    int count() const { return int(m_rows.size()); }
    // The fetch the rows came from; null before the first load.
    const RowStore *store() const { return m_store.get(); }

    // A new row, every value null; returns its number.
    int add();
    void remove(int row) { m_rows[row].removed = true; }
    bool isRemoved(int row) const { return m_rows[row].removed; }

    // A field's value as the row stands: as fetched until its values are set.
    QVariant value(int row, int field) const;
    // Whether the field is read straight from the bytes as fetched (unchanged rows, fields
    // with a column), where fetchedText() is the cheaper way to a text.
    bool isFetched(int row, int field) const;
    std::optional<QString> fetchedText(int row, int field) const;

    // The row's values once set (a posted edit or a new row).
    const QVector<QVariant> &values(int row) const { return *m_rows[row].current; }
    void setValues(int row, const QVector<QVariant> &values);

    // The values the database holds as far as this program knows: as fetched, or as last
    // written by it.
    QVector<QVariant> original(int row) const;
    // The original values exactly as the server sent them, per field (nullopt for NULL);
    // empty when the row was written by this program since and its stored text is unknown.
    QVector<std::optional<QByteArray>> fetchedBytes(int row) const;

    // After a save: the row as the database returned it, now its values as fetched.
    void setStored(int row, const std::shared_ptr<RowStore> &written, int index);
    // After a save with nothing read back: the row's values, with the key the database gave
    // a new row when it had none, are now its original values. True when the key was set.
    bool setWritten(int row, int keyField, quint64 key);

private:
    struct Row
    {
        const char *fetched = nullptr;
        std::unique_ptr<QVector<QVariant>> current;
        std::unique_ptr<QVector<QVariant>> baseline; // values written by a save
        bool removed = false;
    };

    QVariant decoded(const char *row, int field) const;

    std::shared_ptr<RowStore> m_store;
    std::vector<std::shared_ptr<RowStore>> m_written; // rows read back after saves
    std::vector<int> m_columnOf;                      // -1 for a lookup field
    std::vector<FieldKind> m_kinds;
    std::vector<Row> m_rows;
};
