/*
 * Keeps a dataset's visible order and its cursor over a Rows source. m_order holds the numbers of
 * rows that are not removed and pass the filter, sorted by the chosen index. m_current is a
 * position in m_order, not a row number, and each move sets it together with m_bof and m_eof.
 */
#include "datasetview.h"

#include "fieldvalue.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>

namespace {

// Names sort as a Brazilian reader expects: accented letters next to their base letter,
// case still significant.
QCollator nameCollator()
{
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // Digits compare one by one, so "10" sorts before "9".
    collator.setNumericMode(false);
    return collator;
}

} // namespace

std::optional<QString> DataSetView::Rows::text(int row, int field) const
{
    const QVariant v = value(row, field);
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
}

void DataSetView::addIndex(const QString &name, const QString &field, bool descending)
{
    m_indexes.insert(name, {field, descending});
}

void DataSetView::setFilter(const QString &expression)
{
    // A blank expression clears the filter, while m_filterText keeps the text as given.
    m_filter = expression.trimmed().isEmpty() ? FilterExpression() : FilterExpression(expression);
    m_filterText = expression;
}

void DataSetView::rebuild(const Rows &rows, int keepRow)
{
    const int count = rows.count();
    m_order.clear();
    m_order.reserve(count);
    // Filtering needs m_filtered and a filter; a negative field index lets every row through.
    const int filterField =
        m_filtered && !m_filter.isEmpty() ? rows.fieldIndex(m_filter.field()) : -1;
    for (int r = 0; r < count; ++r) {
        if (rows.isRemoved(r))
            continue;
        if (filterField >= 0) {
            const QVariant v = rows.value(r, filterField);
            if (!m_filter.matches(FieldText::display(v, rows.kind(filterField)), v.isNull()))
                continue;
        }
        m_order.push_back(r);
    }
    if (!m_indexName.isEmpty())
        sort(rows);
    if (keepRow >= 0) {
        const auto it = std::find(m_order.begin(), m_order.end(), keepRow);
        // The cursor follows keepRow to its new position. If that row is gone, the cursor keeps
        // its position clamped to the new end, or -1 when the order is empty: position 4 among 5
        // rows, with 3 left, becomes 2. A negative keepRow leaves m_current unchanged.
        m_current = it == m_order.end() ? clamped(m_current) : int(it - m_order.begin());
    }
}

void DataSetView::sort(const Rows &rows)
{
    const Index index = m_indexes.value(m_indexName);
    const int f = rows.fieldIndex(index.field);
    // An index field the rows lack falls to Blob and skips both branches, so the order stays
    // unsorted.
    const FieldKind kind = f >= 0 ? rows.kind(f) : FieldKind::Blob;
    // Each key is computed once per sort; a stable sort keeps equal keys in fetch order.
    if (kind == FieldKind::Text) {
        const QCollator collator = nameCollator();
        // Keys are indexed by row number, not position, so the comparator finds them while the
        // sort moves positions.
        std::vector<std::optional<QCollatorSortKey>> keys(rows.count());
        for (int r : m_order)
            if (const std::optional<QString> text = rows.text(r, f))
                keys[r] = collator.sortKey(*text);
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            const auto &x = keys[a], &y = keys[b];
            // A null key counts as lowest: null against text gives -1, so nulls come first
            // ascending and last descending.
            const int c = !x || !y ? int(bool(x)) - int(bool(y)) : x->compare(*y);
            return index.descending ? c > 0 : c < 0;
        });
    } else if (f >= 0) {
        std::vector<QVariant> keys(rows.count());
        for (int r : m_order)
            keys[r] = rows.value(r, f);
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            const int c = FieldValue::compare(keys[a], keys[b], kind);
            return index.descending ? c > 0 : c < 0;
        });
    }
}

void DataSetView::clear()
{
    m_order.clear();
    m_current = -1;
    m_eof = m_bof = true;
}

void DataSetView::removeRow(int row)
{
    m_order.erase(std::remove(m_order.begin(), m_order.end(), row), m_order.end());
}

int DataSetView::currentRow() const
{
    return m_current >= 0 && m_current < count() ? m_order[m_current] : -1;
}

int DataSetView::clamped(int index) const
{
    return m_order.empty() ? -1 : std::min(index, count() - 1);
}

void DataSetView::setCurrent(int index)
{
    m_current = index;
    m_bof = index <= 0;
    // EOF here is true only for an empty order; next() and last() set it at the end themselves.
    m_eof = index < 0 || index >= count() - 1 ? m_order.empty() : false;
}

bool DataSetView::first()
{
    setCurrent(m_order.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_order.empty();
    return true;
}

bool DataSetView::last()
{
    setCurrent(count() - 1);
    m_eof = true;
    return true;
}

bool DataSetView::next()
{
    const bool moves = m_current + 1 < count();
    if (moves)
        setCurrent(m_current + 1);
    m_eof = !moves;
    m_bof = false;
    return moves;
}

bool DataSetView::prior()
{
    const bool moves = m_current > 0;
    if (moves)
        setCurrent(m_current - 1);
    m_bof = !moves;
    m_eof = false;
    return moves;
}

bool DataSetView::moveTo(int index)
{
    // An out-of-range move changes nothing; a valid one clears both flags, even at the first or
    // last row.
    if (index < 0 || index >= count())
        return false;
    setCurrent(index);
    m_eof = m_bof = false;
    return true;
}
