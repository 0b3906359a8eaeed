#pragma once

#include "field.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

// The rows of one fetch, packed: each row is one block holding the end offsets of its
// columns followed by their bytes as the server sent them. Values are decoded on access,
// so a large list costs little more memory than the bytes on the wire.
class RowStore
{
public:
    struct Column
    {
        QByteArray name;
        int type = 0; // enum_field_types of the client library
        bool binary = false;
    };

    explicit RowStore(QVector<Column> columns);

    const QVector<Column> &columns() const { return m_columns; }
    // Case-insensitive, as the server treats column names; -1 when absent.
    int columnIndex(const QString &name) const;

    std::size_t rowCount() const { return m_rows.size(); }
    const char *row(std::size_t index) const { return m_rows[index]; }

    // The value of a column read as the given kind; a null QVariant for NULL. Callers outside
    // the data layer read rows through this, never through the packed bytes.
    QVariant value(std::size_t row, int column, FieldKind kind) const;

    static bool isNull(const char *row, int column);
    static QByteArrayView bytes(const char *row, int column);

    void appendRow(char **values, const unsigned long *lengths);
    std::size_t bytesAllocated() const { return m_allocated; }

private:
    char *reserve(std::size_t size);

    QVector<Column> m_columns;
    std::vector<const char *> m_rows;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    char *m_free = nullptr;
    std::size_t m_freeSize = 0;
    std::size_t m_allocated = 0;
};
