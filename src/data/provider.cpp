/*
 * Turns a client dataset's logged changes into insert, update and delete statements against one
 * table and runs them in a transaction through runTransaction. apply() runs passes: write()
 * executes every change not yet refused, and any refusal makes the pass return false, so it is
 * rolled back and the refused indexes are skipped in the next pass. Once a pass writes with no
 * refusal, readBack() reads the written rows by key inside the same transaction, before the
 * commit. The statement builders are static and use the Connection only for quoting.
 */
#include "provider.h"

#include "connection.h"
#include "databaseerror.h"
#include "fieldvalue.h"
#include "query.h"
#include "sqltext.h"
#include "transientretry.h"

#include <QSet>
#include <mysql.h>

namespace {

// Identifies the original row by every field except lookups and blobs, so a row changed elsewhere
// in any compared field matches nothing and the statement affects 0 rows. The server's fetched
// bytes are compared when known, so values match exactly as stored; otherwise the typed original
// values are used.
QString whereClause(const Connection &connection, const QList<FieldDef> &fields,
                    const PendingChange &change)
{
    QStringList terms;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef &f = fields[i];
        if (f.isLookup() || f.kind == FieldKind::Blob)
            continue;
        terms << (change.fetched.isEmpty()
                      ? SqlText::typedEquals(connection, f.name, change.original.value(i), f.kind)
                      : SqlText::fetchedEquals(connection, f.name, change.fetched.value(i),
                                               f.kind));
    }
    return terms.join(QStringLiteral(" and "));
}

} // namespace

Provider::Provider(const QString &name, Query &query, QObject *parent)
    : QObject(parent), m_query(query)
{
    setObjectName(name);
}

void Provider::setTable(const QString &table, const QString &keyColumn)
{
    m_table = table;
    m_keyColumn = keyColumn;
}

QString Provider::table() const
{
    // Without setTable, the table name is taken from the query's statement text.
    return m_table.isEmpty() ? SqlText::tableOf(m_query.sqlText()) : m_table;
}

std::shared_ptr<RowStore> Provider::fetch()
{
    // An open query hands back its current result without running again.
    if (m_query.isOpen())
        return m_query.result();
    m_query.open();
    auto rows = m_query.result();
    // Closing only drops the query's reference; the shared pointer returned keeps the rows alive
    // for the caller.
    m_query.close();
    return rows;
}

QString Provider::insertStatement(const Connection &connection, const QString &table,
                                  const QList<FieldDef> &fields, const QVector<QVariant> &values)
{
    QStringList names, literals;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef &f = fields[i];
        // Null values are left out of the column list, so the server fills those columns itself.
        // Lookup fields are never written.
        if (f.isLookup() || values.value(i).isNull())
            continue;
        names << SqlText::quotedName(f.name);
        literals << SqlText::literal(connection, values[i], f.kind);
    }
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(SqlText::quotedName(table), names.join(QLatin1Char(',')),
             literals.join(QLatin1Char(',')));
}

QString Provider::updateStatement(const Connection &connection, const QString &table,
                                  const QList<FieldDef> &fields, const PendingChange &change)
{
    QStringList sets;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef &f = fields[i];
        // Only fields whose value differs from the fetched one go into the set list, so an
        // untouched field is not overwritten.
        if (f.isLookup() || FieldValue::same(change.original.value(i), change.current.value(i)))
            continue;
        sets << SqlText::quotedName(f.name) + QLatin1Char('=') +
                    SqlText::literal(connection, change.current.value(i), f.kind);
    }
    // An empty statement makes write() skip the change, so a Modify with nothing changed counts as
    // applied without any statement being sent.
    if (sets.isEmpty())
        return {};
    return QStringLiteral("update %1 set %2 where %3")
        .arg(SqlText::quotedName(table), sets.join(QLatin1Char(',')),
             whereClause(connection, fields, change));
}

QString Provider::deleteStatement(const Connection &connection, const QString &table,
                                  const QList<FieldDef> &fields, const PendingChange &change)
{
    return QStringLiteral("delete from %1 where %2")
        .arg(SqlText::quotedName(table), whereClause(connection, fields, change));
}

// Example with three changes where change 1's update affects 0 rows: pass one records error {1}
// and rolls back; pass two runs changes 0 and 2 and commits; applied is [0,2] and errors holds
// change 1.
ApplyOutcome Provider::apply(const QList<FieldDef> &fields, const QList<PendingChange> &changes,
                             const QList<QByteArray> &columns)
{
    ApplyOutcome outcome;
    if (changes.isEmpty())
        return outcome;

    const QString table = this->table();
    QSet<int> refused;
    // Each pass either commits or sets at least one more change aside, so this ends.
    for (;;) {
        QList<ApplyError> errors;
        // runTransaction may call the lambda more than once after a transient refusal, which is
        // why errors is cleared at its start.
        const bool committed = runTransaction(m_query.connection(), [&] {
            // A run again after a transient refusal starts afresh: nothing of the run
            // before counts.
            errors.clear();
            write(table, fields, changes, refused, errors, outcome);
            if (!errors.isEmpty())
                return false; // rolled back; the rest go again in a new pass
            readBack(table, fields, changes, refused, columns, outcome);
            return true;
        });
        if (committed)
            break;
        // Errors are recorded only from a pass that rolled back; one pass can set several changes
        // aside at once.
        for (const ApplyError &error : errors) {
            outcome.errors.append(error);
            refused.insert(error.change);
        }
    }
    for (int i = 0; i < changes.size(); ++i)
        if (!refused.contains(i))
            outcome.applied << i;
    // Errors build up pass by pass, so they are sorted back into the order of the changes.
    std::sort(outcome.errors.begin(), outcome.errors.end(),
              [](const ApplyError &a, const ApplyError &b) { return a.change < b.change; });
    return outcome;
}

void Provider::write(const QString &table, const QList<FieldDef> &fields,
                     const QList<PendingChange> &changes, const QSet<int> &refused,
                     QList<ApplyError> &errors, ApplyOutcome &outcome)
{
    Connection &connection = m_query.connection();
    // Reset on every pass, so ids from a rolled-back pass do not remain.
    outcome.insertIds = QVector<quint64>(changes.size(), 0);
    for (int i = 0; i < changes.size(); ++i) {
        if (refused.contains(i))
            continue;
        const PendingChange &change = changes[i];
        QString sql;
        switch (change.kind) {
        case ChangeKind::Insert:
            sql = insertStatement(connection, table, fields, change.current);
            break;
        case ChangeKind::Modify:
            sql = updateStatement(connection, table, fields, change);
            break;
        case ChangeKind::Delete:
            sql = deleteStatement(connection, table, fields, change);
            break;
        }
        if (sql.isEmpty())
            continue;
        QString error;
        try {
            // Inserts record the id the server generated for this insert on this connection. For
            // updates and deletes, 0 rows means the where-condition no longer matched the row, and
            // more than 1 means the condition was not unique; both set the change aside.
            const quint64 rows = connection.execute(sql);
            if (change.kind == ChangeKind::Insert)
                outcome.insertIds[i] = mysql_insert_id(connection.handle());
            else if (rows == 0)
                error = QStringLiteral("Record not found or changed by another user");
            else if (rows > 1)
                error = QStringLiteral("Update affected more than 1 record.");
        } catch (const DatabaseError &e) {
            // Lost: the outcome is unknown and nothing is sent again. Transient: the server
            // may have undone the whole transaction, which runs again.
            if (e.isConnectionLost() || e.isTransient())
                throw;
            // Any other refusal only sets this change aside; the message is stored and the pass
            // goes on with the next change.
            error = e.message();
        }
        if (!error.isEmpty())
            errors.append({i, error});
    }
}

void Provider::readBack(const QString &table, const QList<FieldDef> &fields,
                        const QList<PendingChange> &changes, const QSet<int> &refused,
                        const QList<QByteArray> &columns, ApplyOutcome &outcome)
{
    // Read inside the transaction, while the written rows are still locked by it, so the
    // values kept as fetched are exactly the ones this save stored. A failure here fails
    // the save: the rows' stored values would not be known.
    outcome.written.reset();
    // Every change starts with -1, so deletes, refused changes and rows not found keep no written
    // row.
    outcome.writtenRow = QVector<int>(changes.size(), -1);
    if (columns.isEmpty() || m_keyColumn.isEmpty())
        return;
    const QString &key = m_keyColumn;
    // The key field is found by case-insensitive name among the non-lookup fields; if several
    // match, the last one is used.
    int keyField = -1;
    for (int i = 0; i < fields.size(); ++i)
        if (!fields[i].isLookup() && fields[i].name.compare(key, Qt::CaseInsensitive) == 0)
            keyField = i;
    // The key must be among the read columns too, or the returned rows could not be matched to the
    // changes.
    const bool keyRead = std::any_of(columns.cbegin(), columns.cend(), [&](const QByteArray &c) {
        return QString::fromUtf8(c).compare(key, Qt::CaseInsensitive) == 0;
    });
    if (keyField < 0 || !keyRead)
        return;
    Connection &connection = m_query.connection();
    QVector<QByteArray> keyOf(changes.size());
    QStringList keys;
    for (int i = 0; i < changes.size(); ++i) {
        const PendingChange &change = changes[i];
        if (change.kind == ChangeKind::Delete || refused.contains(i))
            continue;
        // The key comes from the current values, or, for an insert that gave none, from the
        // generated id: id 42 becomes "42", which is compared with the server's bytes for the key
        // column.
        const QVariant value = change.current.value(keyField);
        if (!value.isNull())
            keyOf[i] = value.toString().toUtf8();
        else if (change.kind == ChangeKind::Insert && outcome.insertIds[i] != 0)
            keyOf[i] = QByteArray::number(outcome.insertIds[i]);
        if (!keyOf[i].isEmpty())
            keys << connection.quoted(QString::fromUtf8(keyOf[i]));
    }
    if (keys.isEmpty())
        return;
    QStringList names;
    for (const QByteArray &column : columns)
        names << SqlText::quotedName(QString::fromUtf8(column));
    // All keys go into one in-list query, so there is one round trip however many rows were
    // written.
    auto rows = connection.select(QStringLiteral("select %1 from %2 where %3 in (%4)")
                                      .arg(names.join(QLatin1Char(',')), SqlText::quotedName(table),
                                           SqlText::quotedName(key), keys.join(QLatin1Char(','))));
    const int keyColumn = rows->columnIndex(key);
    if (keyColumn < 0)
        return;
    for (int i = 0; i < changes.size(); ++i) {
        if (keyOf[i].isEmpty())
            continue;
        // Each change takes the index of the row whose key bytes equal its key; if several rows
        // match, the last one is kept.
        for (std::size_t r = 0; r < rows->rowCount(); ++r)
            if (!RowStore::isNull(rows->row(r), keyColumn) &&
                RowStore::bytes(rows->row(r), keyColumn) == keyOf[i])
                outcome.writtenRow[i] = int(r);
    }
    outcome.written = std::move(rows);
}
