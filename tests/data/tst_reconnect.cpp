/*
 * Integration tests, run against a live server, of how Connection and the Tdm data module recover
 * when the connection is lost. Each test loses the module's connection on purpose: a KILL from a
 * separate admin connection, a one-second wait_timeout, or a KILL while a statement waits on a
 * table another connection has locked. It then checks that the thread id changed and that reads go
 * through on the new connection. A write caught in the drop must raise a connection-lost
 * DatabaseError saying it may not have been saved, and the row counts show it was never sent
 * twice. init rebuilds the data before every test, and cleanup drops the module and the admin
 * connection.
 */
#include "databaseerror.h"
#include "tdm.h"
#include "testdatabase.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>
#include <thread>

// The server drops the connection (KILL, wait_timeout) or stops answering: the data module
// goes on with a new connection, reads are sent again, writes are never sent twice.
namespace {

// How the server loses the connection.
enum class Drop
{
    Kill,
    WaitTimeout
};

// The first thing done after the drop.
enum class Action
{
    Search,
    LoginList,
    Write,
    Transaction
};

// Returns count(*) as text, so comparisons use strings such as "0"; the default where of "1"
// counts every row.
QString count(const QString &table, const QString &where = QStringLiteral("1"))
{
    return TestDatabase::scalar(
        QStringLiteral("select count(*) from %1 where %2").arg(table, where));
}

// Waits until the server shows the connection in a state that starts with `state` (or,
// with an empty state, no longer shows it at all).
bool awaitThread(Connection &admin, unsigned long id, const QString &state)
{
    // Polls every 10 ms for up to 30 s; returning false lets callers fail through QVERIFY instead
    // of hanging.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        const auto rows = admin.select(
            QStringLiteral("select coalesce(state,'') from information_schema.processlist "
                           "where id=%1")
                .arg(id));
        // With an empty state, success is the id's absence from processlist; otherwise exactly one
        // row must exist and its state must start with the prefix.
        if (state.isEmpty() ? rows->rowCount() == 0
                            : rows->rowCount() == 1 &&
                                  QString::fromUtf8(RowStore::bytes(rows->row(0), 0).toByteArray())
                                      .startsWith(state))
            return true;
        // coalesce above turns a null state into '', so the prefix check never reads a null cell.
        QThread::msleep(10);
    }
    return false;
}

void kill(Connection &admin, unsigned long id)
{
    admin.execute(QStringLiteral("KILL CONNECTION %1").arg(id));
    // Waits until the server no longer lists the thread, so the next step meets a connection that
    // is already gone.
    QVERIFY(awaitThread(admin, id, QString()));
}

// Runs `statement` on the connection while `table` is locked by another one, and kills
// the connection while the statement waits for the lock; the lock is then released.
template <typename Statement>
void killWhileWaiting(Connection &victim, const QString &table, Statement statement)
{
    // The locker holds a WRITE lock, so the victim's statement blocks in a waiting state, and that
    // state is the window for the kill.
    auto locker = TestDatabase::connect();
    locker->execute(QStringLiteral("LOCK TABLES %1 WRITE").arg(table));
    // Read before the statement runs, because a reconnect inside the statement changes threadId.
    const unsigned long id = victim.threadId();
    bool killed = false;
    // The killer waits for the victim to block, kills it, and only then unlocks; unlocking first
    // would let the statement finish normally.
    std::thread killer([&] {
        auto admin = TestDatabase::connect();
        // If the wait is never seen within 30 s, killed stays false, but the kill and unlock still
        // run, so the statement cannot hang on the lock.
        killed = awaitThread(*admin, id, QStringLiteral("Waiting for table"));
        admin->execute(QStringLiteral("KILL CONNECTION %1").arg(id));
        locker->execute(QStringLiteral("UNLOCK TABLES"));
    });
    // Both paths join before leaving: destroying a joinable std::thread calls std::terminate, so
    // an exception is rethrown only after the join.
    try {
        statement();
    } catch (...) {
        killer.join();
        throw;
    }
    killer.join();
    // Read after the join, which makes the killer thread's write to killed visible here.
    QVERIFY2(killed, "the statement never waited for the lock");
}

Connection::Params paramsWithTimeout(int seconds)
{
    const Settings s = TestDatabase::settings();
    Connection::Params params{s.host,
                              s.port,
                              QString::fromLatin1(Tdm::databaseName),
                              QString::fromLatin1(Tdm::userName),
                              s.password,
                              15};
    // Read and write time-outs are set to the same number of seconds.
    params.readTimeoutSeconds = seconds;
    params.writeTimeoutSeconds = seconds;
    return params;
}

// The action must throw a DatabaseError flagged as connection lost and containing message;
// returning normally fails the test, and other exception types pass through.
void expectLost(const std::function<void()> &action, const QString &message)
{
    try {
        action();
    } catch (const DatabaseError &e) {
        QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        return;
    }
    QFAIL("expected a lost connection");
}

// The phrase that lost writes carry and lost reads do not.
const QString mayNotBeSaved = QStringLiteral("pode nao ter sido gravada");

} // namespace

class TestReconnect : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    // A separate connection used to watch processlist, KILL the module's connection and read
    // counts.
    std::unique_ptr<Connection> admin;

    // Closes the data set, sets the SQL and reopens it, so every call runs the query again; two of
    // the three inserted patients match.
    void searchMaria()
    {
        dm->cds_pac->close();
        dm->sq_pac->setSql(
            QStringLiteral("select * from c_paciente where nome_pac like 'Maria%' order by "
                           "nome_pac"));
        dm->cds_pac->open();
    }

private slots:
    void init()
    {
        // Runs before every test, so counts start from the same rows and c_convenio starts empty.
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral(
            "insert into c_paciente (nome_pac) values ('Maria da Silva'), ('Maria Souza'), "
            "('Bruno Lima');\n"
            "insert into c_prof (nome_prof, status_prof) values ('Ana', 1), ('Carlos', 1);"));
        dm = TestDatabase::makeDm();
        admin = TestDatabase::connect();
    }
    void cleanup()
    {
        dm.reset();
        admin.reset();
    }

    void nextActionWorksAfterDrop_data()
    {
        QTest::addColumn<Drop>("drop");
        QTest::addColumn<Action>("action");
        QTest::newRow("kill, search") << Drop::Kill << Action::Search;
        QTest::newRow("kill, login list") << Drop::Kill << Action::LoginList;
        QTest::newRow("kill, write") << Drop::Kill << Action::Write;
        QTest::newRow("kill, transaction") << Drop::Kill << Action::Transaction;
        // wait_timeout rows cover only search and write.
        QTest::newRow("wait_timeout, search") << Drop::WaitTimeout << Action::Search;
        QTest::newRow("wait_timeout, write") << Drop::WaitTimeout << Action::Write;
    }
    void nextActionWorksAfterDrop()
    {
        QFETCH(Drop, drop);
        QFETCH(Action, action);
        Connection &connection = dm->my_tolvana;
        // Kept to prove at the end that a new connection was made.
        const unsigned long before = connection.threadId();
        if (drop == Drop::Kill) {
            kill(*admin, before);
        } else {
            // With wait_timeout=1 the server closes the idle session after about a second;
            // awaitThread waits until it is gone.
            connection.execute(QStringLiteral("set session wait_timeout=1"));
            QVERIFY(awaitThread(*admin, before, QString()));
        }
        switch (action) {
        case Action::Search:
            searchMaria();
            QCOMPARE(dm->cds_pac->recordCount(), 2);
            break;
        case Action::LoginList:
            dm->cds_log->open();
            QCOMPARE(dm->cds_log->recordCount(), 2);
            break;
        case Action::Write:
            // The drop happened while idle, so this insert goes out on a new connection and
            // reports one affected row.
            QCOMPARE(connection.execute(
                         QStringLiteral("insert into c_convenio (nome_convenio) values ('Nova')")),
                     quint64(1));
            break;
        case Action::Transaction: {
            // Begun after the drop, the transaction starts and commits on the new connection.
            Transaction transaction(connection);
            connection.execute(
                QStringLiteral("insert into c_convenio (nome_convenio) values ('Nova')"));
            transaction.commit();
            break;
        }
        }
        QVERIFY(connection.threadId() != before);
        // A count of exactly 1 shows the insert ran once.
        if (action == Action::Write || action == Action::Transaction)
            QCOMPARE(count(QStringLiteral("c_convenio")), QStringLiteral("1"));
    }

    void readKilledMidwayIsSentAgain()
    {
        const unsigned long before = dm->my_tolvana.threadId();
        // The search blocks on the locked c_paciente and is killed while it waits; being a read,
        // it is sent again and returns both rows.
        killWhileWaiting(dm->my_tolvana, QStringLiteral("c_paciente"), [&] { searchMaria(); });
        QCOMPARE(dm->cds_pac->recordCount(), 2);
        QVERIFY(dm->my_tolvana.threadId() != before);
    }

    void writeKilledMidwayIsReportedNotReplayed()
    {
        // The insert blocks on the locked c_convenio and is killed; being a write, it surfaces as
        // a lost connection instead of being sent again.
        expectLost(
            [&] {
                killWhileWaiting(dm->my_tolvana, QStringLiteral("c_convenio"), [&] {
                    dm->my_tolvana.execute(
                        QStringLiteral("insert into c_convenio (nome_convenio) values ('Nova')"));
                });
            },
            mayNotBeSaved);
        // Zero rows: the killed insert neither ran nor was resent.
        QCOMPARE(count(QStringLiteral("c_convenio")), QStringLiteral("0"));
        // The next action works on a new connection.
        searchMaria();
        QCOMPARE(dm->cds_pac->recordCount(), 2);
    }

    // The rest of a transaction never lands on the new connection in autocommit.
    void transactionLostMidwayWritesNothing()
    {
        Connection &connection = dm->my_tolvana;
        {
            Transaction transaction(connection);
            // Inserted inside the transaction before the drop; the killed session takes it with
            // it.
            connection.execute(QStringLiteral("insert into c_paciente (nome_pac) values ('Um')"));
            expectLost(
                [&] {
                    killWhileWaiting(connection, QStringLiteral("c_convenio"), [&] {
                        connection.execute(QStringLiteral(
                            "insert into c_convenio (nome_convenio) values ('Dois')"));
                    });
                },
                mayNotBeSaved);
            // Once the transaction's connection is gone, later statements of that transaction are
            // refused as lost instead of running on a new session.
            expectLost(
                [&] {
                    connection.execute(
                        QStringLiteral("insert into c_paciente (nome_pac) values ('Tres')"));
                },
                mayNotBeSaved);
            // The commit is refused as lost in the same way.
            expectLost([&] { transaction.commit(); }, mayNotBeSaved);
        }
        // Neither the row from before the drop nor the one attempted after it exists.
        QCOMPARE(count(QStringLiteral("c_paciente"), QStringLiteral("nome_pac in ('Um','Tres')")),
                 QStringLiteral("0"));
        QCOMPARE(count(QStringLiteral("c_convenio")), QStringLiteral("0"));
        // With the transaction's scope closed, ordinary reads work again.
        searchMaria();
        QCOMPARE(dm->cds_pac->recordCount(), 2);
    }

    void stalledServerGivesMessageWithinTimeout_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("write");
        // The read sleeps 3 s and the write 2 s, both longer than the 1 s time-out used below.
        QTest::newRow("read") << QStringLiteral("select sleep(3)") << false;
        QTest::newRow("write") << QStringLiteral("insert into c_convenio (nome_convenio) "
                                                 "select concat('Lenta', sleep(2))")
                               << true;
    }
    void stalledServerGivesMessageWithinTimeout()
    {
        QFETCH(QString, statement);
        QFETCH(bool, write);
        // A connection of its own with 1 s time-outs, so the module's connection is left
        // untouched.
        Connection connection(QStringLiteral("lenta"));
        connection.open(paramsWithTimeout(1));
        const unsigned long stalled = connection.threadId();
        try {
            if (write)
                connection.execute(statement);
            else
                connection.select(statement);
            QFAIL("the statement outlived the time-out");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("nao respondeu em 1 segundos")),
                     qPrintable(e.message()));
            // Only the write's message warns that it may not have been saved.
            QCOMPARE(e.message().contains(mayNotBeSaved), write);
        }
        // The server finishes the statement on its own; it was sent once.
        QVERIFY(awaitThread(*admin, stalled, QString()));
        // For the write, 1 row: the server finished it after the client gave up, and the client
        // did not send it again.
        QCOMPARE(count(QStringLiteral("c_convenio")),
                 write ? QStringLiteral("1") : QStringLiteral("0"));
        // The same connection answers again after the time-out.
        QCOMPARE(connection.select(QStringLiteral("select 1"))->rowCount(), std::size_t(1));
    }

    void sessionIsRestoredAfterReconnect()
    {
        // 30 s time-outs, so only the kill ends the session.
        Connection::Params params = paramsWithTimeout(30);
        // A session statement that must run again on every new connection.
        params.sessionStatements = {QStringLiteral("set session sql_mode='ANSI_QUOTES'")};
        Connection connection(QStringLiteral("sessao"));
        connection.open(params);
        kill(*admin, connection.threadId());
        const auto rows =
            connection.select(QStringLiteral("select @@character_set_client, @@session.sql_mode"));
        // utf8mb4 is not among the session statements, so the connection sets it itself, and it
        // holds after the reconnect too.
        QCOMPARE(RowStore::bytes(rows->row(0), 0).toByteArray(), QByteArray("utf8mb4"));
        // The sql_mode shows that the session statements were run again on the new connection.
        QCOMPARE(RowStore::bytes(rows->row(0), 1).toByteArray(), QByteArray("ANSI_QUOTES"));
        // Found rows: setting a value to itself still counts as one matched row.
        QCOMPARE(connection.execute(QStringLiteral(
                     "update c_paciente set nome_pac=nome_pac where nome_pac='Bruno Lima'")),
                 quint64(1));
    }
};

QTEST_GUILESS_MAIN(TestReconnect)
#include "tst_reconnect.moc"
