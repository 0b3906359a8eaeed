#pragma once

#include "field.h"
#include "filterexpression.h"

#include <QMap>
#include <QString>
#include <optional>
#include <vector>

// What a dataset shows of its rows: those not removed that pass its filter, in the order of
// its current index, and the position of the current row among them. Indexes are counted in
// the view; rows by their number in the dataset.
class DataSetView
{
public:
    // What the view reads of the rows it orders and filters.
    class Rows
    {
    public:
        virtual ~Rows() = default;
        virtual int count() const = 0;
        virtual bool isRemoved(int row) const = 0;
        virtual int fieldIndex(const QString &name) const = 0;
        virtual FieldKind kind(int field) const = 0;
        virtual QVariant value(int row, int field) const = 0;
        // A text value to sort by; nullopt for NULL.
        virtual std::optional<QString> text(int row, int field) const;
    };

    // Named sort orders on one field each; the caller checks that the field exists.
    void addIndex(const QString &name, const QString &field, bool descending);
    bool hasIndex(const QString &name) const { return m_indexes.contains(name); }
    // Sorts by the named index from the next rebuild on ("" for the fetch order).
    void setIndexName(const QString &name) { m_indexName = name; }
    const QString &indexName() const { return m_indexName; }

    // Throws DatabaseError for an expression FilterExpression does not understand.
    void setFilter(const QString &expression);
    const QString &filter() const { return m_filterText; }
    void setFiltered(bool on) { m_filtered = on; }
    bool isFiltered() const { return m_filtered; }

    // Builds the view again from the rows. With keepRow, the current position follows that
    // row, or stays where it was (within the view) when the row is no longer shown.
    void rebuild(const Rows &rows, int keepRow = -1);
    void clear();
    // Shows a row at the end, unsorted and unfiltered until the next rebuild.
    void append(int row) { m_order.push_back(row); }
    void removeRow(int row);

    int count() const { return int(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }
    int rowAt(int index) const { return m_order[index]; }

    int current() const { return m_current; } // -1 with no row
    int currentRow() const;                   // the row number at current(), -1 with none
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void setCurrent(int index);
    // index within the view (the last row for one past it); -1 when the view is empty.
    int clamped(int index) const;
    // Navigation; each returns whether it set the current position (even to where it was).
    bool first();
    bool last();
    bool next();
    bool prior();
    bool moveTo(int index);

private:
    struct Index
    {
        QString field;
        bool descending = false;
    };
    void sort(const Rows &rows);

    std::vector<int> m_order;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    QMap<QString, Index> m_indexes;
    QString m_indexName;
    QString m_filterText;
    FilterExpression m_filter;
    bool m_filtered = false;
};
