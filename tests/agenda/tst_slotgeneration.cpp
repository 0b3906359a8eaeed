#include "databaseerror.h"
#include "slotbatchwriter.h"
#include "slotgenerator.h"
#include "slotstatements.h"
#include "slotwalk.h"
#include "testdatabase.h"

#include <QTest>
#include <QThread>
#include <thread>

namespace {

constexpr int professional = 7;

GenerationInputs weekOfMarch(int startHour, int endHour, int interval)
{
    GenerationInputs in;
    in.professional = professional;
    in.first = QDate(2024, 3, 4); // Monday
    in.last = QDate(2024, 3, 8);
    in.weekdays.fill(true);
    in.startHour = startHour;
    in.endHour = endHour;
    in.intervalMinutes = interval;
    return in;
}

QStringList insertsOf(const QList<Slot> &candidates)
{
    QStringList statements;
    for (const Slot &s : candidates)
        statements.append(SlotStatements::insertSlot(s.date, s.time, professional));
    return statements;
}

int slotCount(const QString &condition = QStringLiteral("1"))
{
    return TestDatabase::scalar(QStringLiteral("select count(*) from agenda where ") + condition)
        .toInt();
}

} // namespace

class TestSlotGeneration : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;

private slots:
    void initTestCase() { dm = TestDatabase::makeDm(); }
    void init() { TestDatabase::reset(); }

    void theStatementQueryWritesOneSlot()
    {
        gera_agenda(*dm->sq_gera_age, QDate(2024, 3, 4), QTime(8, 30), professional);
        QCOMPARE(slotCount("data_agenda='2024-03-04' and hora_agenda='08:30:00' and "
                           "id_profissional=7 and nome_pac_agenda is null"),
                 1);
        QCOMPARE(dm->sq_gera_age->sqlText(),
                 SlotStatements::insertSlot(QDate(2024, 3, 4), QTime(8, 30), professional));
    }

    void generatingTwiceWritesNoSecondRow()
    {
        const QStringList statements = insertsOf(SlotWalk::candidates(weekOfMarch(8, 12, 30)));
        SlotBatchWriter writer(dm->my_tolvana, 7);
        writer.run(statements);
        QCOMPARE(writer.completed(), 45);
        writer.run(statements);
        QCOMPARE(slotCount(), 45);
        QCOMPARE(slotCount("hora_agenda='12:00:00'"), 5);
    }

    void lunchRemovesFreeSlotsInsideTheInterval_data()
    {
        QTest::addColumn<QTime>("lunchStart");
        QTest::addColumn<QTime>("lunchEnd");
        QTest::addColumn<QStringList>("leftOnMonday");
        const QStringList all{"11:00:00", "11:30:00", "12:00:00", "12:30:00", "13:00:00"};
        QTest::newRow("12:00-13:00 keeps 13:00 and the booked 12:30")
            << QTime(12, 0) << QTime(13, 0)
            << QStringList{"11:00:00", "11:30:00", "12:30:00", "13:00:00"};
        QTest::newRow("start after end removes nothing") << QTime(13, 0) << QTime(12, 0) << all;
        QTest::newRow("start equal to end removes nothing") << QTime(12, 0) << QTime(12, 0) << all;
    }
    void lunchRemovesFreeSlotsInsideTheInterval()
    {
        QFETCH(QTime, lunchStart);
        QFETCH(QTime, lunchEnd);
        QFETCH(QStringList, leftOnMonday);
        GenerationInputs in = weekOfMarch(11, 13, 30);
        in.first = QDate(2024, 3, 4);
        in.last = QDate(2024, 3, 4);
        SlotBatchWriter(dm->my_tolvana).run(insertsOf(SlotWalk::candidates(in)));
        // a slot of an unticked day in the range and one of another professional
        TestDatabase::run("insert into agenda (data_agenda,hora_agenda,id_profissional) values "
                          "('2024-03-05','12:00:00',7),('2024-03-04','12:00:00',8);\n"
                          "update agenda set nome_pac_agenda='MARIA' where "
                          "hora_agenda='12:30:00'");
        gera_almoco(*dm->sq_gera_age, QDate(2024, 3, 4), QDate(2024, 3, 5), lunchStart, lunchEnd,
                    professional);
        const QString left = TestDatabase::scalar(
            "select group_concat(hora_agenda order by hora_agenda) from agenda where "
            "id_profissional=7 and data_agenda='2024-03-04'");
        QCOMPARE(left, leftOnMonday.join(','));
        const bool removes = lunchStart < lunchEnd;
        QCOMPARE(slotCount("data_agenda='2024-03-05'"), removes ? 0 : 1);
        QCOMPARE(slotCount("id_profissional=8"), 1);
    }

    void aFailingStatementStopsTheBatchAndKeepsTheOnesBefore_data()
    {
        QTest::addColumn<int>("batchSize");
        QTest::newRow("failing inside the first batch") << 10;
        QTest::newRow("failing inside a later batch") << 2;
        QTest::newRow("failing first of its batch") << 3;
    }
    void aFailingStatementStopsTheBatchAndKeepsTheOnesBefore()
    {
        QFETCH(int, batchSize);
        QStringList statements = insertsOf(SlotWalk::candidates(weekOfMarch(8, 9, 60)));
        statements.resize(5);
        statements[3] = QStringLiteral("insert into agenda (no_such_column) values (1)");
        SlotBatchWriter writer(dm->my_tolvana, batchSize);
        QList<int> progress;
        try {
            writer.run(statements, [&](int done) { progress.append(done); });
            QFAIL("the failing statement was not reported");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains("no_such_column"), qPrintable(error.message()));
        }
        QCOMPARE(writer.completed(), 3);
        QCOMPARE(slotCount(), 3); // committed, and the one after the failure never ran
        QVERIFY(progress.isEmpty() || progress.last() <= 3);
        // the connection goes on working, outside any transaction
        QCOMPARE(dm->my_tolvana.select("select @@in_transaction")->rowCount(), std::size_t(1));
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda"), QStringLiteral("3"));
    }

    void aBatchRolledBackByTheServerIsSentAgain()
    {
        // Two rows to fight over; the other workstation changes more rows, so the server
        // picks the generation as the deadlock victim and rolls its whole batch back.
        TestDatabase::run("insert into agenda (id_agenda,data_agenda,hora_agenda,id_profissional) "
                          "values (1,'2024-03-04','08:00:00',9),(2,'2024-03-04','09:00:00',9)");
        auto other = TestDatabase::connect();
        other->execute("start transaction");
        for (int i = 0; i < 50; ++i)
            other->execute("insert into agenda (data_agenda,id_profissional) values "
                           "('2000-01-01',99)");
        other->execute("select * from agenda where id_agenda=2 for update");

        std::thread workstation([&] {
            // waits until the generation holds the first row
            auto watcher = TestDatabase::connect();
            for (;;) {
                watcher->execute("start transaction");
                const auto free = watcher->select(
                    "select id_agenda from agenda where id_agenda=1 for update skip locked");
                watcher->execute("rollback");
                if (free->rowCount() == 0)
                    break;
                QThread::msleep(5);
            }
            other->execute("update agenda set nome_proced_agenda='OUTRO' where id_agenda=1");
            other->execute("rollback");
        });

        const QStringList statements{
            "update agenda set nome_proced_agenda='PRIMEIRO' where id_agenda=1",
            "update agenda set nome_proced_agenda='SEGUNDO' where id_agenda=2",
            SlotStatements::insertSlot(QDate(2024, 3, 4), QTime(10, 0), professional)};
        SlotBatchWriter writer(dm->my_tolvana);
        QString message;
        try {
            writer.run(statements);
        } catch (const DatabaseError &error) {
            message = error.message();
        }
        workstation.join();
        QVERIFY2(message.contains("Deadlock"), qPrintable(message));
        QCOMPARE(writer.completed(), 1);
        QCOMPARE(TestDatabase::scalar("select nome_proced_agenda from agenda where id_agenda=1"),
                 QStringLiteral("PRIMEIRO"));
        QCOMPARE(slotCount("id_agenda=2 and nome_proced_agenda is null"), 1);
        QCOMPARE(slotCount("id_profissional=7"), 0);
    }
};

QTEST_GUILESS_MAIN(TestSlotGeneration)
#include "tst_slotgeneration.moc"
