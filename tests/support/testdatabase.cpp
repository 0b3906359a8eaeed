#include "testdatabase.h"

#include "schema.h"

#include <QFile>
#include <mysql.h>
#include <stdexcept>

namespace {

Connection &shared()
{
    static std::unique_ptr<Connection> connection = TestDatabase::connect();
    return *connection;
}

} // namespace

Settings TestDatabase::settings()
{
    if (qEnvironmentVariableIsEmpty("TOLVANA_CONFIG"))
        throw std::runtime_error("TOLVANA_CONFIG is not set: run the tests through scripts/test "
                                 "or start a server with scripts/db start and export it");
    return Settings::load();
}

std::unique_ptr<Connection> TestDatabase::connect()
{
    const Settings s = settings();
    auto connection = std::make_unique<Connection>(QStringLiteral("test"));
    connection->open({s.host, s.port, QString::fromLatin1(Tdm::databaseName),
                      QString::fromLatin1(Tdm::userName), s.password, 15});
    return connection;
}

QString TestDatabase::sourcePath(const QString &relative)
{
    return QStringLiteral(TOLVANA_SOURCE_DIR "/") + relative;
}

QString TestDatabase::sourceText(const QString &relative)
{
    QFile file(sourcePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(qPrintable(relative + QStringLiteral(" not found")));
    return QString::fromUtf8(file.readAll());
}

QString TestDatabase::createOlderTables(Connection &connection, const QList<SchemaChange> &changes)
{
    QString schema = sourceText(QStringLiteral("db/schema.sql"));
    for (const auto &[now, before] : changes) {
        if (!schema.contains(now))
            return now;
        schema.replace(now, before);
    }
    run(connection, schema);
    return {};
}

void TestDatabase::migrate(Connection &connection, const QString &migration)
{
    run(connection, sourceText(QStringLiteral("db/migrations/") + migration));
}

void TestDatabase::run(Connection &connection, const QString &sql)
{
    QString statement;
    const QStringList lines = sql.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            connection.execute(statement.trimmed().chopped(1));
            statement.clear();
        }
    }
    if (!statement.trimmed().isEmpty())
        connection.execute(statement);
}

void TestDatabase::run(const QString &sql)
{
    run(shared(), sql);
}

void TestDatabase::reset()
{
    Connection &c = shared();
    c.execute(QStringLiteral("SET FOREIGN_KEY_CHECKS=0"));
    for (const QString &table : Schema::tables())
        c.execute(QStringLiteral("DROP TABLE IF EXISTS `%1`").arg(table));
    run(c, sourceText(QStringLiteral("db/schema.sql")));
}

std::unique_ptr<Tdm> TestDatabase::makeDm()
{
    return std::make_unique<Tdm>(settings());
}

QString TestDatabase::scalar(const QString &sql)
{
    auto rows = shared().select(sql);
    return rows->rowCount() == 0 ? QString() : rows->value(0, 0, FieldKind::Text).toString();
}
