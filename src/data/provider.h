#pragma once

#include "field.h"
#include "rowstore.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QVector>
#include <memory>
#include <optional>

class Query;
class Connection;

enum class ChangeKind
{
    Insert,
    Modify,
    Delete
};

// One logged change as the provider writes it back.
struct PendingChange
{
    ChangeKind kind = ChangeKind::Modify;
    QVector<QVariant> original; // values as fetched (Modify, Delete)
    QVector<QVariant> current;  // values now (Insert, Modify)
    // The original values exactly as the server sent them, per field (nullopt for NULL);
    // empty when the row's stored text is not known, and `original` is compared instead.
    QVector<std::optional<QByteArray>> fetched;
};

struct ApplyError
{
    int change = -1; // index into the list handed to apply
    QString message;
};

struct ApplyOutcome
{
    QList<int> applied; // indexes of the changes now in the database
    QList<ApplyError> errors;
    // The stored rows of the applied inserts and updates, read back before the commit in
    // the columns given to apply: writtenRow[change] indexes `written`, or is -1.
    std::shared_ptr<RowStore> written;
    QVector<int> writtenRow;
    // The key the database gave each applied insert (0 for none or another kind).
    QVector<quint64> insertIds;
};

// Runs its query for a client dataset and turns the client's changes into statements
// against the query's table, in one transaction.
class Provider : public QObject
{
    Q_OBJECT
public:
    Provider(const QString &name, Query &query, QObject *parent = nullptr);

    Query &query() const { return m_query; }

    // The table the changes are written to and its single-column key, told once when the
    // list is built. Without them the table is read from the statement and no row is read
    // back.
    void setTable(const QString &table, const QString &keyColumn);
    QString table() const;
    const QString &keyColumn() const { return m_keyColumn; }

    // The rows of the query: its current result when it is open, a fresh run otherwise.
    std::shared_ptr<RowStore> fetch();

    // Writes the changes in one transaction, all or nothing. A change whose statement fails
    // or whose row changed elsewhere is set aside: the transaction is rolled back and the
    // others are applied again in a new one, so every change that does not conflict is
    // stored. A transient refusal anywhere (a write, the read-back, the COMMIT) runs the
    // whole transaction again (runTransaction). A lost connection, a failing read-back or
    // COMMIT, or refusals that go on, end the apply with a DatabaseError, nothing applied.
    // `columns` names the columns in which the written rows are read back by the key; with
    // none, or no key told, nothing is read back.
    // Lookup and blob fields never enter a where-condition.
    ApplyOutcome apply(const QList<FieldDef> &fields, const QList<PendingChange> &changes,
                       const QList<QByteArray> &columns = {});

    static QString insertStatement(const Connection &connection, const QString &table,
                                   const QList<FieldDef> &fields, const QVector<QVariant> &values);
    // Empty when no field changed.
    static QString updateStatement(const Connection &connection, const QString &table,
                                   const QList<FieldDef> &fields, const PendingChange &change);
    static QString deleteStatement(const Connection &connection, const QString &table,
                                   const QList<FieldDef> &fields, const PendingChange &change);

private:
    // Runs the changes not yet refused in the open transaction; the refusals go to `errors`.
    void write(const QString &table, const QList<FieldDef> &fields,
               const QList<PendingChange> &changes, const QSet<int> &refused,
               QList<ApplyError> &errors, ApplyOutcome &outcome);
    void readBack(const QString &table, const QList<FieldDef> &fields,
                  const QList<PendingChange> &changes, const QSet<int> &refused,
                  const QList<QByteArray> &columns, ApplyOutcome &outcome);

    Query &m_query;
    QString m_table;
    QString m_keyColumn;
};
