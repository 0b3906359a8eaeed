#pragma once

#include "connection.h"
#include "settings.h"
#include "tdm.h"

#include <QString>
#include <memory>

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

} // namespace TestDatabase
