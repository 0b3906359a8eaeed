/*
 * Packs the rows of a fetch into chunks of at least 1 MiB. Each row starts with a 4-byte column
 * count, then one 4-byte word per column holding the end offset of that column's bytes, with the
 * top bit set for NULL, then the bytes of all columns one after the other. m_rows points into the
 * chunks, which never move or shrink, so row pointers stay valid for the store's life.
 */
#include "rowstore.h"

#include <QString>
#include <cstring>

namespace {

// Taken from the offset word, so a row's data must stay below 2^31 bytes.
constexpr quint32 nullFlag = 0x80000000u;
constexpr std::size_t chunkSize = 1 << 20;

quint32 endOf(const char *row, int column)
{
    quint32 end;
    // The word for column c sits at offset 4 + 4c; memcpy reads it without assuming alignment.
    std::memcpy(&end, row + 4 * column + 4, sizeof end);
    return end;
}

quint32 columnCountOf(const char *row)
{
    quint32 count;
    std::memcpy(&count, row, sizeof count);
    return count;
}

} // namespace

RowStore::RowStore(QVector<Column> columns) : m_columns(std::move(columns)) {}

int RowStore::columnIndex(const QString &name) const
{
    const QByteArray utf8 = name.toUtf8();
    for (int i = 0; i < m_columns.size(); ++i)
        if (qstricmp(m_columns[i].name.constData(), utf8.constData()) == 0)
            return i;
    return -1;
}

bool RowStore::isNull(const char *row, int column)
{
    return endOf(row, column) & nullFlag;
}

QByteArrayView RowStore::bytes(const char *row, int column)
{
    const quint32 count = columnCountOf(row);
    // A column starts where the previous one ended, with the null bit masked off. Columns "ab",
    // NULL, "xyz" give words 2, 2|flag, 5, so the third column spans bytes 2 to 5 and the NULL
    // column has length 0.
    const quint32 start = column == 0 ? 0 : endOf(row, column - 1) & ~nullFlag;
    const quint32 end = endOf(row, column) & ~nullFlag;
    const char *data = row + 4 + 4 * count;
    return QByteArrayView(data + start, end - start);
}

QVariant RowStore::value(std::size_t index, int column, FieldKind kind) const
{
    const char *row = m_rows[index];
    if (isNull(row, column))
        return {};
    const QByteArrayView raw = bytes(row, column);
    return FieldText::decode(raw.data(), raw.size(), kind);
}

char *RowStore::reserve(std::size_t size)
{
    // Rounds up to a multiple of 4, for example 13 to 16.
    size = (size + 3) & ~std::size_t(3); // keep the offset words aligned
    if (size > m_freeSize) {
        // A row larger than a chunk gets a block of its own size; whatever was left free in the
        // old chunk is abandoned.
        const std::size_t block = std::max(size, chunkSize);
        m_chunks.emplace_back(new char[block]);
        m_free = m_chunks.back().get();
        m_freeSize = block;
        m_allocated += block;
    }
    char *result = m_free;
    m_free += size;
    m_freeSize -= size;
    return result;
}

void RowStore::appendRow(char **values, const unsigned long *lengths)
{
    const quint32 count = m_columns.size();
    std::size_t dataSize = 0;
    for (quint32 i = 0; i < count; ++i)
        dataSize += values[i] ? lengths[i] : 0;

    char *row = reserve(4 + 4 * count + dataSize);
    std::memcpy(row, &count, 4);
    char *data = row + 4 + 4 * count;
    quint32 end = 0;
    for (quint32 i = 0; i < count; ++i) {
        quint32 word;
        if (values[i]) {
            std::memcpy(data + end, values[i], lengths[i]);
            end += lengths[i];
            word = end;
        } else {
            word = end | nullFlag;
        }
        std::memcpy(row + 4 + 4 * i, &word, 4);
    }
    m_rows.push_back(row);
}
