/*
 * Tests of slot generation against a live database. gera_agenda writes one slot through a named
 * query. SlotGeneration writes a range of slots in batches and passes each batch to a callback.
 * gera_almoco deletes the free slots that fall in a lunch interval. weekOfMarch builds inputs for
 * Monday 4 to Friday 8 March 2024 for professional 7 with every weekday ticked, and slotCount
 * counts agenda rows that match a condition. The cases check that generating twice adds nothing,
 * the bounds of lunch removal, that a failing insert stops the run and keeps earlier slots,
 * resending after a lock wait, and that two concurrent overlapping generations leave no duplicate
 * slot.
 */
#include "databaseerror.h"
#include "query.h"
#include "slotgenerator.h"
#include "slotstatements.h"
#include "slotwalk.h"
#include "testdatabase.h"

#include <QTest>
#include <QThread>
#include <thread>

namespace {

constexpr int professional = 7;

// Both hours are included. For example, 8 to 12 every 30 minutes gives 08:00, 08:30 and so on up
// to 12:00: 9 slots a day, or 45 over the five days.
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

// The condition is raw SQL. The default "1" counts every row.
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
    // The data module is built once. init resets the data before every test.
    void initTestCase() { dm = TestDatabase::makeDm(); }
    void init() { TestDatabase::reset(); }

    void theStatementQueryWritesOneSlot()
    {
        gera_agenda(*dm->sq_gera_age, QDate(2024, 3, 4), QTime(8, 30), professional);
        QCOMPARE(slotCount("data_agenda='2024-03-04' and hora_agenda='08:30:00' and "
                           "id_profissional=7 and nome_pac_agenda is null"),
                 1);
        // The query's text equals SlotStatements::insertSlot's, so this query and the generator
        // send the same statement.
        QCOMPARE(dm->sq_gera_age->sqlText(),
                 SlotStatements::insertSlot(QDate(2024, 3, 4), QTime(8, 30), professional));
    }

    void generatingTwiceWritesNoSecondRowAndLeavesExistingSlotsAlone()
    {
        TestDatabase::run("insert into agenda (id_agenda,data_agenda,hora_agenda,id_profissional,"
                          "nome_pac_agenda) values (900,'2024-03-05','09:00:00',7,'MARIA')");
        // The third argument is the batch size, so the 45 slots go in batches of 7.
        SlotGeneration generation(dm->my_tolvana, weekOfMarch(8, 12, 30), 7);
        QList<Slot> done;
        generation.run([&](const QList<Slot> &batch) { done.append(batch); });
        // Row 900 already holds the 09:00 slot on 5 March, yet the table ends with 45 rows. No
        // second row was added for it, although written() and the callback still count it.
        QCOMPARE(generation.written(), 45);
        QCOMPARE(done.size(), 45);
        QCOMPARE(SlotWalk::line(done.last()), "08/03/2024 - 12:00:00");
        // An empty callback is accepted. The second run leaves the count at 45.
        generation.run({});
        QCOMPARE(slotCount(), 45);
        QCOMPARE(slotCount("hora_agenda='12:00:00'"), 5);
        QCOMPARE(slotCount("id_agenda=900 and nome_pac_agenda='MARIA'"), 1);
    }

    void lunchRemovesFreeSlotsInsideTheInterval_data()
    {
        QTest::addColumn<QTime>("lunchStart");
        QTest::addColumn<QTime>("lunchEnd");
        QTest::addColumn<QStringList>("leftOnMonday");
        // Generating 11 to 13 every 30 minutes gives these five slots on Monday.
        const QStringList all{"11:00:00", "11:30:00", "12:00:00", "12:30:00", "13:00:00"};
        // Only 12:00 goes. 11:00 and 11:30 come before the start, 12:30 is booked, and 13:00 is
        // the end, which is not removed.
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
        SlotGeneration(dm->my_tolvana, in).run({});
        // a slot of an unticked day in the range and one of another professional
        TestDatabase::run("insert into agenda (data_agenda,hora_agenda,id_profissional) values "
                          "('2024-03-05','12:00:00',7),('2024-03-04','12:00:00',8);\n"
                          "update agenda set nome_pac_agenda='MARIA' where "
                          "hora_agenda='12:30:00'");
        // The range runs to 5 March, so a free slot in the lunch interval on that day goes too,
        // whatever was ticked when generating. Professional 8's slot is kept.
        gera_almoco(*dm->sq_gera_age, QDate(2024, 3, 4), QDate(2024, 3, 5), lunchStart, lunchEnd,
                    professional);
        const QString left = TestDatabase::scalar(
            "select group_concat(hora_agenda order by hora_agenda) from agenda where "
            "id_profissional=7 and data_agenda='2024-03-04'");
        QCOMPARE(left, leftOnMonday.join(','));
        // When the start is not before the end, nothing is removed on any day.
        const bool removes = lunchStart < lunchEnd;
        QCOMPARE(slotCount("data_agenda='2024-03-05'"), removes ? 0 : 1);
        QCOMPARE(slotCount("id_profissional=8"), 1);
    }

    void aFailingSlotStopsTheGenerationAndKeepsTheOnesBefore_data()
    {
        QTest::addColumn<int>("batchSize");
        QTest::newRow("failing inside the first batch") << 10;
        QTest::newRow("failing inside a later batch") << 2;
        QTest::newRow("failing first of its batch") << 3;
    }
    void aFailingSlotStopsTheGenerationAndKeepsTheOnesBefore()
    {
        QFETCH(int, batchSize);
        TestDatabase::run("create trigger recusa before insert on agenda for each row "
                          "if new.hora_agenda = '11:00:00' then signal sqlstate '45000' set "
                          "message_text = 'horario recusado'; end if");
        GenerationInputs in = weekOfMarch(8, 12, 60);
        in.last = in.first;
        SlotGeneration generation(dm->my_tolvana, in, batchSize);
        QStringList listed;
        try {
            generation.run([&](const QList<Slot> &batch) {
                for (const Slot &s : batch)
                    listed.append(SlotWalk::line(s));
            });
            QFAIL("the failing slot was not reported");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.message(), "horario recusado");
        }
        // Dropped right after the expected failure, so later inserts of 11:00 slots are not
        // refused.
        TestDatabase::run("drop trigger recusa");
        QCOMPARE(generation.written(), 3);
        // With any batch size, the callback has seen exactly the slots up to and including the
        // failing one.
        QCOMPARE(listed.size(), 4);
        QCOMPARE(listed.last(), "04/03/2024 - 11:00:00"); // the failing one is listed
        QCOMPARE(slotCount(), 3); // committed, and the one after the failure never ran
        QCOMPARE(TestDatabase::scalar("select max(hora_agenda) from agenda"), "10:00:00");
        // 0 means the generation left no transaction open on the shared connection.
        QCOMPARE(TestDatabase::scalar("select @@in_transaction"), "0");
    }

    void aBatchThatMeetsAnotherWorkstationsLockIsSentAgain()
    {
        // The other workstation holds the 10:00 slot past our lock wait, then gives it up.
        auto other = TestDatabase::connect();
        other->execute("start transaction");
        other->execute("insert into agenda (data_agenda,hora_agenda,id_profissional) values "
                       "('2024-03-04','10:00:00',7)");
        dm->my_tolvana.execute("set session innodb_lock_wait_timeout = 1");
        std::thread workstation([&] {
            // Three seconds is longer than the one-second lock wait, so the batch that reaches
            // 10:00 times out at least once before the other workstation rolls back.
            QThread::msleep(3000);
            other->execute("rollback");
        });
        GenerationInputs in = weekOfMarch(8, 12, 60);
        in.last = in.first;
        SlotGeneration generation(dm->my_tolvana, in);
        QString message;
        try {
            generation.run({});
        } catch (const DatabaseError &error) {
            message = error.message();
        }
        workstation.join();
        // The data module's connection lives across tests, so its lock wait goes back to the
        // default.
        dm->my_tolvana.execute("set session innodb_lock_wait_timeout = default");
        QCOMPARE(message, QString());
        // All five slots are written once the other workstation gives up 10:00, and no error is
        // left.
        QCOMPARE(generation.written(), 5);
        QCOMPARE(slotCount("id_profissional=7"), 5);
    }

    void overlappingGenerationsOnTwoConnectionsBothComplete()
    {
        // Two workstations at once over ranges that share two weeks, lunch removal included,
        // a few times over to meet the server's locks in several orders.
        GenerationInputs first = weekOfMarch(8, 18, 5);
        first.last = QDate(2024, 3, 22);
        first.lunchStart = QTime(12, 0);
        first.lunchEnd = QTime(13, 0);
        GenerationInputs second = first;
        second.first = QDate(2024, 3, 11);
        second.last = QDate(2024, 3, 29);
        for (int round = 0; round < 3; ++round) {
            // Each round starts from an empty table.
            TestDatabase::run("truncate table agenda");
            QString errors[2];
            const auto workstation = [](const GenerationInputs &in, QString &error) {
                try {
                    auto connection = TestDatabase::connect();
                    // Each thread builds its own connection and query, so neither uses the other's
                    // session.
                    Query sq_gera_age(QStringLiteral("sq_gera_age"), *connection, {});
                    SlotGeneration(*connection, in, 50).run({});
                    gera_almoco(sq_gera_age, in.first, in.last, *in.lunchStart, *in.lunchEnd,
                                professional);
                } catch (const std::exception &failure) {
                    error = QString::fromUtf8(failure.what());
                }
            };
            // std::ref lets the thread write into its own errors entry; a plain argument would be
            // copied.
            std::thread one(workstation, first, std::ref(errors[0]));
            std::thread two(workstation, second, std::ref(errors[1]));
            one.join();
            two.join();
            QCOMPARE(errors[0], QString());
            QCOMPARE(errors[1], QString());
            // 4 to 29 March, 26 days of 121 slots, 12 of them at lunch
            QCOMPARE(slotCount(), 26 * (121 - 12));
            // No professional, date and time appears more than once, so the overlapping runs wrote
            // no slot twice.
            QCOMPARE(TestDatabase::scalar("select count(*) from (select 1 from agenda group by "
                                          "id_profissional,data_agenda,hora_agenda having "
                                          "count(*) > 1) as twice"),
                     "0");
        }
    }
};

QTEST_GUILESS_MAIN(TestSlotGeneration)
#include "tst_slotgeneration.moc"
