#include "databaseerror.h"
#include "testdatabase.h"
#include "transientretry.h"
#include "writerunner.h"

#include <QTest>

// The one policy of named writes, against the server: a refusal for the moment is sent
// again, but never inside a transaction; a write cut off by a lost connection is never sent
// again, the caller's lists are read again and the loss goes out once.
namespace {

const QString booking = QStringLiteral("update agenda set nome_pac_agenda='ANA' where id_agenda=1");

// Counts every time the booking reaches the server in a table outside transactions, so that
// a refusal's rollback does not undo the count; `then` runs inside the trigger after it.
void countBookings(const QString &then)
{
    TestDatabase::run(
        QStringLiteral("create table envios (n int) engine=MyISAM;\n"
                       "insert into envios values (0);\n"
                       "create trigger envio before update on agenda for each row begin "
                       "update envios set n = n + 1; %1 end")
            .arg(then));
}

// Refuses the first `times` bookings with the server's error `code`.
void refuseBookings(unsigned code, int times)
{
    countBookings(QStringLiteral("if (select n from envios) <= %1 then signal sqlstate '40001' "
                                 "set mysql_errno = %2, message_text = 'recusado'; end if;")
                      .arg(times)
                      .arg(code));
}

QString sent()
{
    return TestDatabase::scalar(QStringLiteral("select n from envios"));
}

QString patient()
{
    return TestDatabase::scalar(
        QStringLiteral("select coalesce(nome_pac_agenda,'<livre>') from agenda"));
}

} // namespace

class TestWriteRunner : public QObject
{
    Q_OBJECT
    std::unique_ptr<Connection> connection;
    int pauses = 0;
    TransientRetry::Pause previousPause;

private slots:
    void init()
    {
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral("insert into agenda (id_agenda,data_agenda,hora_agenda,"
                                         "id_profissional) values (1,'2024-03-04','08:00:00',7)"));
        connection = TestDatabase::connect();
        pauses = 0;
        previousPause = TransientRetry::setPause([this](int) { ++pauses; });
    }
    void cleanup()
    {
        TransientRetry::setPause(previousPause);
        connection.reset();
        TestDatabase::run(QStringLiteral("drop trigger if exists envio;\n"
                                         "drop table if exists envios"));
    }

    void aRefusalForTheMomentIsSentAgainOutsideATransaction_data()
    {
        QTest::addColumn<unsigned>("code");
        QTest::addColumn<bool>("contended");
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<QString>("sends");
        QTest::addColumn<unsigned>("error"); // 0: stored
        QTest::newRow("deadlock, sent again") << 1213u << false << false << "2" << 0u;
        QTest::newRow("lock wait, sent again") << 1205u << false << false << "2" << 0u;
        QTest::newRow("contention on a contended write, sent again")
            << 1467u << true << false << "2" << 0u;
        QTest::newRow("contention on another write goes out")
            << 1467u << false << false << "1" << 1467u;
        QTest::newRow("deadlock inside a transaction goes out to its owner")
            << 1213u << false << true << "1" << 1213u;
    }
    void aRefusalForTheMomentIsSentAgainOutsideATransaction()
    {
        QFETCH(unsigned, code);
        QFETCH(bool, contended);
        QFETCH(bool, inTransaction);
        QFETCH(QString, sends);
        QFETCH(unsigned, error);
        refuseBookings(code, 1);
        std::optional<Transaction> transaction;
        if (inTransaction)
            transaction.emplace(*connection);
        try {
            QCOMPARE(runWrite(*connection, {.name = QStringLiteral("book"),
                                            .statement = booking,
                                            .contended = contended}),
                     quint64(1));
            QCOMPARE(error, 0u);
        } catch (const DatabaseError &e) {
            QCOMPARE(e.code(), error);
        }
        transaction.reset();
        QCOMPARE(sent(), sends);
        QCOMPARE(pauses, error ? 0 : 1);
        QCOMPARE(patient(), error ? "<livre>" : "ANA");
    }

    // The booking reaches the server, which drops the connection in its middle.
    void aLostConnectionIsToldOnceAfterTheListsAreReadAgain_data()
    {
        QTest::addColumn<bool>("rereadFails");
        QTest::addColumn<bool>("ownText");
        QTest::newRow("lists read again") << false << false;
        QTest::newRow("lists not readable: the loss is still what is told") << true << false;
        QTest::newRow("the write's own text") << false << true;
    }
    void aLostConnectionIsToldOnceAfterTheListsAreReadAgain()
    {
        QFETCH(bool, rereadFails);
        QFETCH(bool, ownText);
        countBookings(QStringLiteral("kill connection connection_id();"));
        QStringList rereads;
        const WriteRunner writes(*connection, [&] {
            rereads << connection
                           ->select(QStringLiteral("select count(*) from agenda where "
                                                   "nome_pac_agenda is null"))
                           ->value(0, 0, FieldKind::BigInt)
                           .toString();
            if (rereadFails)
                connection->select(QStringLiteral("select no_such_column from agenda"));
        });
        NamedWrite write{.name = QStringLiteral("book"), .statement = booking};
        if (ownText)
            write.unknownOutcome = [](const QString &lost) {
                return QStringLiteral("Talvez gravado: ") + lost;
            };
        try {
            writes.run(write);
            QFAIL("the write should have met the lost connection");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("pode nao ter sido gravada")),
                     qPrintable(e.message()));
            QCOMPARE(e.message().startsWith(QStringLiteral("Talvez gravado: ")), ownText);
        }
        QCOMPARE(rereads, QStringList{QStringLiteral("1")}); // on a new connection
        QCOMPARE(sent(), QStringLiteral("1"));
        QCOMPARE(pauses, 0);
        QCOMPARE(patient(), "<livre>");
    }
};

QTEST_GUILESS_MAIN(TestWriteRunner)
#include "tst_writerunner.moc"
