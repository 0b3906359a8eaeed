#pragma once

#include "connection.h"
#include "settings.h"
#include "tdm.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

// The throwaway clinic database that the test command starts ($TOLVANA_CONFIG).
namespace TestDatabase {

Settings settings();
// A connection of its own, as a second workstation would have.
std::unique_ptr<Connection> connect();
// Drops and recreates every table from db/schema.sql, so each test starts empty.
void reset();
// Runs the statements of a text (separated by ';' at line ends) on the connection.
void run(Connection &connection, const QString &sql);
void run(const QString &sql);
// A data module connected to the test database.
std::unique_ptr<Tdm> makeDm();
// The value of a single-value query.
QString scalar(const QString &sql);
QString sourcePath(const QString &relative);
// The text of a file of the source tree, e.g. "db/schema.sql".
QString sourceText(const QString &relative);
// Creates the tables of db/schema.sql as an older database had them: each text of the
// schema given replaced by what stood there before. An empty result when all were found,
// else the first text not found.
using SchemaChange = std::pair<QString, QString>;
QString createOlderTables(Connection &connection, const QList<SchemaChange> &changes);
// Runs one file of db/migrations, e.g. "001-agenda-unique-slot.sql", on the connection.
void migrate(Connection &connection, const QString &migration);

} // namespace TestDatabase
