#include "provider.h"

#include "connection.h"
#include "databaseerror.h"
#include "query.h"
#include "sqltext.h"

namespace {

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

QString whereClause(const Connection &connection, const QList<FieldDef> &fields,
                    const QVector<QVariant> &original)
{
    QStringList terms;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef &f = fields[i];
        if (f.isLookup() || f.kind == FieldKind::Blob)
            continue;
        const QVariant &v = original.value(i);
        terms << (v.isNull() ? SqlText::quotedName(f.name) + QStringLiteral(" is null")
                             : SqlText::quotedName(f.name) + QLatin1Char('=') +
                                   SqlText::literal(connection, v, f.kind));
    }
    return terms.join(QStringLiteral(" and "));
}

} // namespace

Provider::Provider(const QString &name, Query &query, QObject *parent)
    : QObject(parent), m_query(query)
{
    setObjectName(name);
}

std::shared_ptr<RowStore> Provider::fetch()
{
    if (m_query.isOpen())
        return m_query.result();
    m_query.open();
    auto rows = m_query.result();
    m_query.close();
    return rows;
}

QString Provider::insertStatement(const Connection &connection, const QString &table,
                                  const QList<FieldDef> &fields, const QVector<QVariant> &values)
{
    QStringList names, literals;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef &f = fields[i];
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
                                  const QList<FieldDef> &fields, const QVector<QVariant> &original,
                                  const QVector<QVariant> &current)
{
    QStringList sets;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef &f = fields[i];
        if (f.isLookup() || sameValue(original.value(i), current.value(i)))
            continue;
        sets << SqlText::quotedName(f.name) + QLatin1Char('=') +
                    SqlText::literal(connection, current.value(i), f.kind);
    }
    if (sets.isEmpty())
        return {};
    return QStringLiteral("update %1 set %2 where %3")
        .arg(SqlText::quotedName(table), sets.join(QLatin1Char(',')),
             whereClause(connection, fields, original));
}

QString Provider::deleteStatement(const Connection &connection, const QString &table,
                                  const QList<FieldDef> &fields, const QVector<QVariant> &original)
{
    return QStringLiteral("delete from %1 where %2")
        .arg(SqlText::quotedName(table), whereClause(connection, fields, original));
}

ApplyOutcome Provider::apply(const QList<FieldDef> &fields, const QList<PendingChange> &changes,
                             int maxErrors)
{
    ApplyOutcome outcome;
    if (changes.isEmpty())
        return outcome;

    Connection &connection = m_query.connection();
    const QString table = SqlText::tableOf(m_query.sqlText());
    Transaction transaction(connection);
    QList<int> sent;
    for (int i = 0; i < changes.size(); ++i) {
        const PendingChange &change = changes[i];
        QString sql;
        switch (change.kind) {
        case ChangeKind::Insert:
            sql = insertStatement(connection, table, fields, change.current);
            break;
        case ChangeKind::Modify:
            sql = updateStatement(connection, table, fields, change.original, change.current);
            break;
        case ChangeKind::Delete:
            sql = deleteStatement(connection, table, fields, change.original);
            break;
        }
        QString error;
        if (!sql.isEmpty()) {
            try {
                const quint64 rows = connection.execute(sql);
                if (change.kind != ChangeKind::Insert) {
                    if (rows == 0)
                        error = QStringLiteral("Record not found or changed by another user");
                    else if (rows > 1)
                        error = QStringLiteral("Update affected more than 1 record.");
                }
            } catch (const DatabaseError &e) {
                error = e.message();
            }
        }
        if (error.isEmpty()) {
            sent << i;
            continue;
        }
        outcome.errors.append({i, error});
        if (maxErrors >= 0 && outcome.errors.size() > maxErrors)
            return outcome; // rolled back by the transaction's end
    }
    transaction.commit();
    outcome.applied = sent;
    return outcome;
}
