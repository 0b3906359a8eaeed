#pragma once

#include "changelog.h"
#include "datasetrows.h"
#include "datasetview.h"
#include "field.h"
#include "provider.h"

#include <QObject>
#include <QVariantMap>

// All rows of the last fetch in memory (DataSetRows), a view of them with a current row,
// named sort orders and an in-memory filter (DataSetView), a log of changes not yet written
// back (ChangeLog), persistent fields with sizes and edit masks, and lookup fields.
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

    const QList<FieldDef> &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const;
    const FieldDef &field(const QString &name) const;

    State state() const { return m_state; }
    bool isActive() const { return m_state != State::Inactive; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // Throws "Cannot perform this operation on a closed dataset" when closed.
    void requireActive() const;

    void open();
    void close();
    void refresh();

    int recordCount() const { return m_view.count(); }
    bool isEmpty() const { return m_view.isEmpty(); }
    int recNo() const { return m_view.current(); } // -1 with no row
    bool eof() const { return m_view.eof(); }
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

    int changeCount() const { return m_log.size(); }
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
    bool hasIndex(const QString &name) const { return m_view.hasIndex(name); }
    void setIndexName(const QString &name);
    QString indexName() const { return m_view.indexName(); }

    void setFilter(const QString &expression);
    void setFiltered(bool on);

signals:
    // Rows, order, filter or activity changed: every view reloads.
    void reset();
    void rowChanged(int index);
    void currentChanged(int index);
    void stateChanged();
    // Before a row being edited is posted: bound controls write what they hold.
    void updateRecord();

private:
    class ViewRows; // what the view reads: values as shown, the edit buffer included

    QString name() const { return objectName(); }

    [[noreturn]] void fail(const QString &message) const;
    void requireEditing() const;
    void load(std::shared_ptr<RowStore> store);
    void rebuildView(int keepRow);
    QVariant rowValue(int row, int field) const;
    QVector<QVariant> rowValues(int row) const;
    QVariantMap valueMap(const QVector<QVariant> &values) const;
    QVariant lookupValue(int row, const FieldDef &field) const;
    QVariant lookupOfKey(const FieldDef &field, const QVariant &key) const;
    // The `result` field of the first row of the field's lookup list whose `match` field
    // holds the value; null when none does.
    QVariant lookUp(const FieldDef &field, const QString &match, const QVariant &value,
                    const QString &result) const;
    void setCurrent(int index);
    void setState(State state);

    Provider *m_provider;
    QList<FieldDef> m_fields;
    State m_state = State::Inactive;
    DataSetRows m_rows;
    DataSetView m_view;
    ChangeLog m_log;
    QVector<QVariant> m_buffer;
    int m_editRow = -1;
    bool m_modified = false;
};
