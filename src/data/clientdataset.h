#pragma once

#include "field.h"
#include "filterexpression.h"
#include "provider.h"
#include "rowstore.h"

#include <QMap>
#include <QObject>
#include <QVariantMap>
#include <memory>
#include <vector>

// All rows of the last fetch in memory, a current row, a log of changes not yet written
// back, persistent fields with sizes and edit masks, lookup fields, named sort orders and
// an in-memory filter.
class ClientDataSet : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Inactive,
        Browse,
        Edit,
        Insert
    };

    // A change the database refused, with the row's values so the user can be told which.
    // Lookup fields carry the text they showed.
    struct Rejected
    {
        ChangeKind kind;
        QVariantMap values;   // as the user left them (as fetched, for a deletion)
        QVariantMap original; // as fetched (empty for a new row)
        QString reason;
    };

    ClientDataSet(const QString &name, Provider *provider, QList<FieldDef> fields,
                  QObject *parent = nullptr);
    ~ClientDataSet() override;

    QString name() const { return objectName(); }
    Provider *provider() const { return m_provider; }
    const QList<FieldDef> &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const;
    const FieldDef &field(const QString &name) const;
    // Lookup and other fields may be added until the first open.
    void addField(const FieldDef &field) { m_fields.append(field); }

    State state() const { return m_state; }
    bool isActive() const { return m_state != State::Inactive; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // Throws "Cannot perform this operation on a closed dataset" when closed.
    void requireActive() const;

    void open();
    void close();
    void refresh();

    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.empty(); }
    int recNo() const { return m_current; } // -1 with no row
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int index);

    // Values of the current row (its edit buffer while it is edited); null with no row.
    QVariant value(const QString &field) const;
    QString displayText(const QString &field) const;
    QVariantMap currentValues() const;
    // Values of any row of the view.
    QVariant valueAt(int index, int field) const;
    QString displayTextAt(int index, int field) const;

    // The current row must be in edit or insert state.
    void setValue(const QString &field, const QVariant &value);
    // Converts typed text by the field's kind; throws the field's conversion message.
    void setText(const QString &field, const QString &text);
    // For a lookup field: writes the key of the chosen lookup row into the key field.
    void setLookupKey(const QString &lookupField, const QVariant &key);

    void edit();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    // Ends an edit: posted when something was changed, dropped otherwise.
    void checkBrowseMode();
    bool isModified() const { return m_modified; }

    int changeCount() const { return int(m_log.size()); }
    // Writes the change log back. Every change that does not conflict is stored; refused
    // changes stay in the log and come back with their reason. Stored new and changed rows
    // take the values the database now holds (a new row its key) as their values as
    // fetched, so they can be changed and saved again. A lost connection throws its
    // DatabaseError (isConnectionLost()) with the whole log still pending, and so does any
    // other failure of the save as a whole (its read-back, its COMMIT, refusals for the
    // moment that go on).
    // A caller that reads the list again right after the save asks for WrittenRows::Typed:
    // no row is read back, stored rows keep the values typed and a new row its key.
    enum class WrittenRows
    {
        ReadBack,
        Typed
    };
    QList<Rejected> applyUpdates(WrittenRows written = WrittenRows::ReadBack);

    void addIndex(const QString &name, const QString &field, bool descending);
    bool hasIndex(const QString &name) const { return m_indexes.contains(name); }
    void setIndexName(const QString &name);
    QString indexName() const { return m_indexName; }

    void setFilter(const QString &expression);
    QString filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }

signals:
    // Rows, order, filter or activity changed: every view reloads.
    void reset();
    void rowChanged(int index);
    void currentChanged(int index);
    void stateChanged();
    // Before a row being edited is posted: bound controls write what they hold.
    void updateRecord();

private:
    struct Row
    {
        const char *fetched = nullptr;
        std::unique_ptr<QVector<QVariant>> current;
        std::unique_ptr<QVector<QVariant>> baseline; // values written by an apply
        bool deleted = false;
    };
    struct LogEntry
    {
        ChangeKind kind;
        int row;
    };
    struct Index
    {
        QString field;
        bool descending = false;
    };

    [[noreturn]] void fail(const QString &message) const;
    void requireEditing() const;
    void load(std::shared_ptr<RowStore> store);
    void rebuildView(int keepRow);
    QVariant rowValue(int row, int field) const;
    QVariant storedValue(int row, int field) const;
    QVector<QVariant> rowValues(int row) const;
    QVector<QVariant> originalValues(int row) const;
    QVector<std::optional<QByteArray>> fetchedBytes(int row) const;
    QVariantMap valueMap(const QVector<QVariant> &values) const;
    QVariant lookupValue(int row, const FieldDef &field) const;
    QVariant lookupOfKey(const FieldDef &field, const QVariant &key) const;
    int currentRow() const;
    int logIndexOf(int row) const;
    void setCurrent(int index);
    void setState(State state);

    Provider *m_provider;
    QList<FieldDef> m_fields;
    State m_state = State::Inactive;
    std::shared_ptr<RowStore> m_store;
    std::vector<std::shared_ptr<RowStore>> m_written; // rows read back after applies
    std::vector<int> m_columnOf;
    std::vector<Row> m_rows;
    std::vector<int> m_view;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    QVector<QVariant> m_buffer;
    int m_editRow = -1;
    bool m_modified = false;
    std::vector<LogEntry> m_log;
    QMap<QString, Index> m_indexes;
    QString m_indexName;
    QString m_filterText;
    FilterExpression m_filter;
    bool m_filtered = false;
};
