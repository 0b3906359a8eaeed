#include "testcluster.h"

#include "databaseerror.h"
#include "tdm.h"
#include "testdatabase.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <csignal>
#include <stdexcept>

namespace {

QString clusterDir()
{
    const QString dir = qEnvironmentVariable("TOLVANA_CLUSTER_DIR");
    if (dir.isEmpty())
        throw std::runtime_error("TOLVANA_CLUSTER_DIR is not set: run the cluster tests through "
                                 "ctest, whose fixture starts the cluster");
    return dir;
}

QString runScript(const QStringList &arguments)
{
    QProcess process;
    process.start(TestDatabase::sourcePath(QStringLiteral("scripts/cluster")),
                  arguments + QStringList{QStringLiteral("--dir"), clusterDir()});
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        throw std::runtime_error(("scripts/cluster " + arguments.join(' ') +
                                  " failed: " + process.readAllStandardError())
                                     .toStdString());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString statusValue(Connection &connection, const char *name)
{
    const auto rows =
        connection.select(QStringLiteral("show global status like '%1'").arg(QLatin1String(name)));
    return rows->rowCount() == 1 ? rows->value(0, 1, FieldKind::Text).toString() : QString();
}

// Asks one node only, never the others behind it.
std::unique_ptr<Connection> connectOnly(int node)
{
    const Settings s = TestDatabase::settings();
    auto connection = std::make_unique<Connection>(QStringLiteral("node%1").arg(node));
    Connection::Params params{
        s.hosts.at(node - 1).text(),        s.port,     QString::fromLatin1(Tdm::databaseName),
        QString::fromLatin1(Tdm::userName), s.password, 2};
    params.readTimeoutSeconds = 5;
    params.writeTimeoutSeconds = 5;
    connection->open(params);
    return connection;
}

template <typename Check> bool await(const Check &check)
{
    const QDeadlineTimer deadline(180000);
    while (!deadline.hasExpired()) {
        try {
            if (check())
                return true;
        } catch (const DatabaseError &) {
            // not there yet
        }
        QThread::msleep(200);
    }
    return false;
}

} // namespace

int TestCluster::nodeCount()
{
    return int(TestDatabase::settings().hosts.size());
}

Settings TestCluster::onNode(int node)
{
    Settings s = TestDatabase::settings();
    QStringList hosts;
    for (int i = 0; i < s.hosts.size(); ++i)
        hosts << s.hosts.at((node - 1 + i) % s.hosts.size()).text();
    s.host = hosts.join(QLatin1Char(','));
    s.hosts = *parseDatabaseHosts(s.host, s.port);
    return s;
}

std::unique_ptr<Connection> TestCluster::connect(int node, const QStringList &sessionStatements)
{
    const Settings s = onNode(node);
    auto connection = std::make_unique<Connection>(QStringLiteral("estacao%1").arg(node));
    Connection::Params params{s.host,
                              s.port,
                              QString::fromLatin1(Tdm::databaseName),
                              QString::fromLatin1(Tdm::userName),
                              s.password,
                              s.connectTimeoutSeconds};
    params.sessionStatements = sessionStatements;
    connection->open(params);
    return connection;
}

int TestCluster::nodeOf(const Connection &connection)
{
    return int(TestDatabase::settings().hosts.indexOf(connection.currentHost())) + 1;
}

void TestCluster::signalNode(int node, int signal)
{
    const qint64 pid = runScript({QStringLiteral("pid"), QString::number(node)}).toLongLong();
    if (pid <= 0 || ::kill(pid_t(pid), signal) != 0)
        throw std::runtime_error("no server process for the node");
}

void TestCluster::isolate(int node, bool on)
{
    runScript(
        {QStringLiteral("sql"), QString::number(node), QStringLiteral("-e"),
         QStringLiteral("set global wsrep_provider_options='gmcast.isolate=%1'").arg(on ? 1 : 0)});
}

bool TestCluster::startMissingNodes()
{
    runScript({QStringLiteral("start"), QStringLiteral("--config"),
               qEnvironmentVariable("TOLVANA_CONFIG")});
    // Every node in one and the same view of all of them: a node just woken from a freeze
    // still shows its old view for a moment.
    return await([] {
        QSet<QString> views;
        for (int node = 1; node <= nodeCount(); ++node) {
            auto connection = connectOnly(node);
            if (statusValue(*connection, "wsrep_local_state_comment") != QLatin1String("Synced") ||
                statusValue(*connection, "wsrep_cluster_size").toInt() != nodeCount())
                return false;
            views.insert(statusValue(*connection, "wsrep_cluster_conf_id"));
        }
        return views.size() == 1;
    });
}

bool TestCluster::awaitClusterSize(int askedNode, int size)
{
    return await([&] {
        auto connection = connectOnly(askedNode);
        return statusValue(*connection, "wsrep_cluster_size").toInt() == size;
    });
}

bool TestCluster::awaitOutside(int node)
{
    return await([&] {
        try {
            connectOnly(node);
        } catch (const DatabaseError &e) {
            // A connection refuses a node outside the cluster.
            return e.code() == 1047;
        }
        return false;
    });
}
