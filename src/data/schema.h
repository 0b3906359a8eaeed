#pragma once

#include "field.h"

#include <QList>
#include <QString>

// The columns of the clinic's tables as the program reads and writes them.
namespace Schema {

struct Column
{
    const char *name;
    FieldKind kind;
    int size = 0;
    bool digitCode = false; // see FieldDef::digitCode
    bool key = false;       // the table's primary key, auto-increment
};

// The declared column of a table; throws std::out_of_range for an unknown one.
const Column &column(const QString &table, const QString &name);
QStringList tables();
// Every declared column of a table, in the table's order; empty for an unknown table.
QList<Column> columns(const QString &table);

// The name of a table's key column; empty for an unknown table.
QString keyOf(const QString &table);

// Field definitions for the named columns of a table, in the given order.
QList<FieldDef> fields(const QString &table, const QStringList &names);

} // namespace Schema
