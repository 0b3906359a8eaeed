#pragma once

#include "field.h"
#include "rowstore.h"

#include <QList>
#include <QObject>
#include <QVector>
#include <memory>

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
};

// Runs its query for a client dataset and turns the client's changes into statements
// against the query's table, in one transaction.
class Provider : public QObject
{
    Q_OBJECT
public:
    Provider(const QString &name, Query &query, QObject *parent = nullptr);

    Query &query() const { return m_query; }

    // The rows of the query: its current result when it is open, a fresh run otherwise.
    std::shared_ptr<RowStore> fetch();

    // maxErrors 0 stops at the first error and rolls everything back; -1 applies what it
    // can. Lookup and blob fields never enter a where-condition.
    ApplyOutcome apply(const QList<FieldDef> &fields, const QList<PendingChange> &changes,
                       int maxErrors);

    static QString insertStatement(const Connection &connection, const QString &table,
                                   const QList<FieldDef> &fields, const QVector<QVariant> &values);
    static QString updateStatement(const Connection &connection, const QString &table,
                                   const QList<FieldDef> &fields, const QVector<QVariant> &original,
                                   const QVector<QVariant> &current);
    static QString deleteStatement(const Connection &connection, const QString &table,
                                   const QList<FieldDef> &fields,
                                   const QVector<QVariant> &original);

private:
    Query &m_query;
};
