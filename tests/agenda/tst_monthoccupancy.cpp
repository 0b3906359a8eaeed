#include "monthoccupancy.h"
#include "testdatabase.h"

#include <QTest>

Q_DECLARE_METATYPE(DayState)

namespace {

// Slots of professional 7 on 2024-03-<day> at 08:00, 08:15, ...; the first `booked` booked.
void addDay(int day, int total, int booked, int professional = 7)
{
    for (int i = 0; i < total; ++i)
        TestDatabase::run(QStringLiteral("insert into agenda (data_agenda,hora_agenda,"
                                         "id_profissional,nome_pac_agenda) values "
                                         "('2024-03-%1','%2',%3,%4)")
                              .arg(day, 2, 10, QLatin1Char('0'))
                              .arg(QTime(8, 0).addSecs(i * 900).toString("HH:mm:ss"))
                              .arg(professional)
                              .arg(i < booked ? QStringLiteral("'PACIENTE'") : "NULL"));
}

} // namespace

class TestMonthOccupancy : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;

private slots:
    void initTestCase() { dm = TestDatabase::makeDm(); }
    void init() { TestDatabase::reset(); }

    void stateIsDecidedByTheCountsOfListedDays_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("counted");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("booked");
        QTest::addColumn<DayState>("state");
        QTest::newRow("all booked is full") << true << true << 20 << 20 << DayState::Full;
        QTest::newRow("some booked") << true << true << 20 << 3 << DayState::Partial;
        QTest::newRow("none booked is free") << true << true << 20 << 0 << DayState::Free;
        QTest::newRow("0 of 0 keeps its look") << true << true << 0 << 0 << DayState::Own;
        QTest::newRow("not in the month list") << false << true << 20 << 3 << DayState::Own;
        QTest::newRow("counts not read") << true << false << 0 << 0 << DayState::Own;
    }
    void stateIsDecidedByTheCountsOfListedDays()
    {
        QFETCH(bool, listed);
        QFETCH(bool, counted);
        QFETCH(int, total);
        QFETCH(int, booked);
        QFETCH(DayState, state);
        std::optional<DayCounts> counts;
        if (counted)
            counts = DayCounts{total, booked};
        QCOMPARE(DayStates::decide(listed, counts), state);
    }

    void aMonthIsColouredFromOneCountOfItsListedDays()
    {
        addDay(4, 20, 20);
        addDay(5, 20, 3);
        addDay(6, 20, 0);
        addDay(7, 4, 0, 8); // another professional
        TestDatabase::run("insert into agenda (data_agenda,hora_agenda,id_profissional,"
                          "nome_pac_agenda) values ('2024-03-11','08:00:00',7,'');\n"
                          "insert into agenda (data_agenda,hora_agenda,id_profissional) values "
                          "('2024-04-01','08:00:00',7)");
        MonthOccupancy month(*dm);
        QVERIFY(month.load(7, QDate(2024, 3, 20)));
        QCOMPARE(dm->cds_calend_d->recordCount(), 4);
        QCOMPARE(dm->cds_calend->recordCount(), 61);

        // a slot added after the month load does not colour its day
        addDay(12, 2, 0);
        // the last slot of a listed day deleted after the month load
        TestDatabase::run("delete from agenda where data_agenda='2024-03-11'");
        month.prepareDrawing(7);
        QCOMPARE(month.state(QDate(2024, 3, 4)), DayState::Full);
        QCOMPARE(month.state(QDate(2024, 3, 5)), DayState::Partial);
        QCOMPARE(month.state(QDate(2024, 3, 6)), DayState::Free);
        QCOMPARE(month.state(QDate(2024, 3, 7)), DayState::Own);
        QCOMPARE(month.state(QDate(2024, 3, 11)), DayState::Own);
        QCOMPARE(month.state(QDate(2024, 3, 12)), DayState::Own);
        QCOMPARE(month.state(QDate(2024, 4, 1)), DayState::Own); // the neighbouring month

        // the same as one count per listed day through cds_calend_c
        for (int row = 0; row < dm->cds_calend_d->recordCount(); ++row) {
            const QDate day =
                dm->cds_calend_d->valueAt(row, dm->cds_calend_d->fieldIndex("data_agenda"))
                    .toDate();
            dm->cds_calend_c->close();
            dm->sq_calend_c->close();
            dm->sq_calend_c->setParam("id_prof_agend", QStringLiteral("7"));
            dm->sq_calend_c->setParam("dt_agendada", day.toString(Qt::ISODate));
            dm->cds_calend_c->open();
            const DayCounts counts{dm->cds_calend_c->value("h_total").toLongLong(),
                                   dm->cds_calend_c->value("h_agendado").toLongLong()};
            QCOMPARE(month.state(day), DayStates::decide(true, counts));
        }

        // counts are asked afresh at every drawing
        TestDatabase::run("update agenda set nome_pac_agenda='PACIENTE' where "
                          "data_agenda='2024-03-06'");
        month.prepareDrawing(7);
        QCOMPARE(month.state(QDate(2024, 3, 6)), DayState::Full);
    }

    void anEmptyNameCountsAsBooked()
    {
        TestDatabase::run("insert into agenda (data_agenda,hora_agenda,id_profissional,"
                          "nome_pac_agenda) values ('2024-03-11','08:00:00',7,'')");
        MonthOccupancy month(*dm);
        month.load(7, QDate(2024, 3, 1));
        month.prepareDrawing(7);
        QCOMPARE(month.state(QDate(2024, 3, 11)), DayState::Full);
    }

    void beforeTheFirstLoadNoDayIsColoured()
    {
        addDay(4, 2, 0);
        MonthOccupancy month(*dm);
        dm->cds_calend_d->close();
        month.prepareDrawing(7);
        QVERIFY(dm->cds_calend_d->isActive());
        QCOMPARE(month.state(QDate(2024, 3, 4)), DayState::Own);
    }

    void theMonthListWorksWithOnlyFullGroupBy()
    {
        addDay(4, 2, 1);
        dm->my_tolvana.execute("set session sql_mode=concat(@@sql_mode,',ONLY_FULL_GROUP_BY')");
        MonthOccupancy month(*dm);
        QVERIFY(month.load(7, QDate(2024, 3, 1)));
        month.prepareDrawing(7);
        dm->my_tolvana.execute("set session sql_mode=default");
        QCOMPARE(month.state(QDate(2024, 3, 4)), DayState::Partial);
    }

    void aMonthWithoutSlotsLoadsNoRows()
    {
        addDay(4, 2, 1);
        MonthOccupancy month(*dm);
        QVERIFY(!month.load(7, QDate(2024, 5, 1)));
        QVERIFY(!month.load(std::nullopt, QDate(2024, 3, 1)));
        QCOMPARE(dm->cds_calend_d->recordCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMonthOccupancy)
#include "tst_monthoccupancy.moc"
