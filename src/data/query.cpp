/*
 * Holds a statement as lines, a list of :name parameters and the result of its last run. open()
 * runs boundSql() once and keeps the RowStore until close(); setSql() and execSql() close first,
 * so a result never outlives the text it came from. Parameter names are matched without regard to
 * case.
 */
#include "query.h"

#include "connection.h"
#include "sqltext.h"
#include "writerunner.h"

Query::Query(const QString &name, Connection &connection, const QStringList &lines, QObject *parent)
    : QObject(parent), m_connection(connection), m_lines(lines)
{
    setObjectName(name);
}

void Query::setSql(const QString &text)
{
    setSql(QStringList{text});
}

void Query::setSql(const QStringList &lines)
{
    close();
    m_lines = lines;
}

QStringList Query::parameterNames() const
{
    return SqlText::parameterNames(sqlText());
}

void Query::setParam(const QString &name, const QVariant &value)
{
    // An existing name, in any case, keeps its first spelling and takes the new value; otherwise
    // the pair is appended.
    for (auto &pair : m_params) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0) {
            pair.second = value;
            return;
        }
    }
    m_params.append({name, value});
}

QVariant Query::param(const QString &name) const
{
    for (const auto &pair : m_params)
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return pair.second;
    return {};
}

QString Query::boundSql() const
{
    return SqlText::bindParameters(m_connection, sqlText(), m_params);
}

void Query::open()
{
    // Opening an open query does nothing, so new parameters take effect only after close().
    if (m_result)
        return;
    m_result = m_connection.select(boundSql());
}

void Query::close()
{
    m_result.reset();
}

quint64 Query::execSql()
{
    // Drops any open result before writing, since the write may change its rows.
    close();
    return runWrite(m_connection, {.name = objectName(), .statement = boundSql()});
}
