#include "databaseerror.h"
#include "tdm.h"
#include "testcluster.h"
#include "testdatabase.h"

#include <QTest>
#include <csignal>

// A node of the cluster dies or stops answering: the workstations that worked on it go on
// on another node at their next action, and what they had half done is not in the
// database.
namespace {

enum class Failure
{
    Killed,
    Frozen,
};

QString count(const QString &where)
{
    return TestDatabase::scalar(QStringLiteral("select count(*) from c_paciente where ") + where);
}

void expectLost(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DatabaseError &e) {
        QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("pode nao ter sido gravada")),
                 qPrintable(e.message()));
        return;
    }
    QFAIL("expected a lost connection");
}

} // namespace

class TestFailover : public QObject
{
    Q_OBJECT
    int failedNode = 0;
    bool frozen = false;
    bool isolated = false;

    void search(Tdm &dm, const QString &name)
    {
        dm.cds_pac->close();
        dm.sq_pac->setSql(QStringLiteral("select * from c_paciente where nome_pac like '%1%' "
                                         "order by nome_pac")
                              .arg(name));
        dm.cds_pac->open();
    }

private slots:
    void init()
    {
        QVERIFY(TestCluster::nodeCount() >= 3);
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral(
            "insert into c_paciente (nome_pac) values ('Maria da Silva'), ('Maria Souza');"));
    }

    void cleanup()
    {
        if (frozen)
            TestCluster::signalNode(failedNode, SIGCONT);
        if (isolated)
            TestCluster::isolate(failedNode, false);
        frozen = isolated = false;
        if (failedNode != 0)
            QVERIFY2(TestCluster::startMissingNodes(), "the cluster did not come back whole");
        failedNode = 0;
    }

    void nextActionGoesToAnotherNode_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::newRow("killed") << Failure::Killed;
        QTest::newRow("frozen") << Failure::Frozen;
    }
    void nextActionGoesToAnotherNode()
    {
        QFETCH(Failure, failure);
        const int node = failure == Failure::Killed ? 2 : 3;
        const int survivor = 1;

        // One workstation idle on the node, another in the middle of a save there.
        Settings settings = TestCluster::onNode(node);
        settings.timeoutSeconds = 5;
        Tdm idle(settings);
        search(idle, QStringLiteral("Maria"));
        QCOMPARE(TestCluster::nodeOf(idle.my_tolvana), node);
        auto saving = TestCluster::connect(node);
        QCOMPARE(TestCluster::nodeOf(*saving), node);
        std::optional<Transaction> transaction(std::in_place, *saving);
        saving->execute(QStringLiteral("insert into c_paciente (nome_pac) values ('Meio')"));

        failedNode = node;
        frozen = failure == Failure::Frozen;
        TestCluster::signalNode(node, frozen ? SIGSTOP : SIGKILL);
        QVERIFY(TestCluster::awaitClusterSize(survivor, TestCluster::nodeCount() - 1));

        // The idle workstation's next search is answered by another node, and so is its save.
        search(idle, QStringLiteral("Maria"));
        QCOMPARE(idle.cds_pac->recordCount(), 2);
        QVERIFY(TestCluster::nodeOf(idle.my_tolvana) != node);
        idle.cds_pac->edit();
        idle.cds_pac->setValue(QStringLiteral("nome_pac"), QStringLiteral("Maria Salva"));
        idle.cds_pac->post();
        QVERIFY(idle.cds_pac->applyUpdates().isEmpty());
        QCOMPARE(count(QStringLiteral("nome_pac='Maria Salva'")), QStringLiteral("1"));

        // The save in the middle is reported, never finished on another node.
        expectLost([&] {
            saving->execute(QStringLiteral("insert into c_paciente (nome_pac) values ('Fim')"));
        });
        expectLost([&] { transaction->commit(); });
        transaction.reset();
        saving->execute(QStringLiteral("insert into c_paciente (nome_pac) values ('Depois')"));
        QVERIFY(TestCluster::nodeOf(*saving) != node);

        if (frozen)
            TestCluster::signalNode(node, SIGCONT);
        frozen = false;
        QVERIFY(TestCluster::startMissingNodes());
        failedNode = 0;
        QCOMPARE(count(QStringLiteral("nome_pac in ('Meio','Fim')")), QStringLiteral("0"));
        QCOMPARE(count(QStringLiteral("nome_pac='Depois'")), QStringLiteral("1"));
    }

    // A node cut off from the others refuses statements (1047); the next action goes to a
    // node of the cluster.
    void nodeOutsideClusterIsLeft()
    {
        const int node = 2;
        Tdm dm(TestCluster::onNode(node));
        search(dm, QStringLiteral("Maria"));
        QCOMPARE(TestCluster::nodeOf(dm.my_tolvana), node);
        failedNode = node;
        isolated = true;
        TestCluster::isolate(node, true);
        QVERIFY(TestCluster::awaitOutside(node));
        // The others go on as a cluster of their own once they have counted themselves.
        QVERIFY(TestCluster::awaitClusterSize(1, TestCluster::nodeCount() - 1));
        try {
            search(dm, QStringLiteral("Maria"));
        } catch (const DatabaseError &e) {
            // Without a retry of refused statements the first action tells the refusal.
            QVERIFY2(e.code() == 1047, qPrintable(e.message()));
            search(dm, QStringLiteral("Maria"));
        }
        QCOMPARE(dm.cds_pac->recordCount(), 2);
        QVERIFY(TestCluster::nodeOf(dm.my_tolvana) != node);
        TestCluster::isolate(node, false);
        isolated = false;
        QVERIFY(TestCluster::startMissingNodes());
        failedNode = 0;
    }
};

QTEST_GUILESS_MAIN(TestFailover)
#include "tst_failover.moc"
