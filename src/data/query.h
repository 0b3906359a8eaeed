#pragma once

#include "rowstore.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <memory>

class Connection;

// A query of the catalogue: a statement text made of lines, :name parameters whose values
// carry their own type, and the result of its last run while it is open.
class Query : public QObject
{
    Q_OBJECT
public:
    Query(const QString &name, Connection &connection, const QStringList &lines,
          QObject *parent = nullptr);

    Connection &connection() const { return m_connection; }

    QStringList sql() const { return m_lines; }
    QString sqlText() const { return m_lines.join(QLatin1Char('\n')); }
    // Replaces the statement text (clear, then add one text), closing the query first.
    void setSql(const QString &text);
    void setSql(const QStringList &lines);

    QStringList parameterNames() const;
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;

    // The statement as it is sent, parameters replaced by their literals.
    QString boundSql() const;

    void open();
    void close();
    bool isOpen() const { return m_result != nullptr; }
    std::shared_ptr<RowStore> result() const { return m_result; }

    // Runs a statement that returns no rows, as a write named after the query
    // (writerunner.h); returns the rows it matched or changed.
    quint64 execSql();

private:
    Connection &m_connection;
    QStringList m_lines;
    QList<QPair<QString, QVariant>> m_params;
    std::shared_ptr<RowStore> m_result;
};
