/*
 * Pins, character for character, the SQL built by SlotStatements and AgendaQueries, so a stray or
 * missing space counts as a change. Each data row pairs a built statement with its expected text,
 * and a single test compares the two. The rows show that dates are written as yyyy-MM-dd, times
 * with seconds, and the professional id quoted like text.
 */
#include "agendaqueries.h"
#include "slotstatements.h"

#include <QTest>

class TestSlotStatements : public QObject
{
    Q_OBJECT

private slots:
    void statementsHaveTheirExactText_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        // A single slot insert guards itself with NOT EXISTS, so it adds nothing twice even on a
        // table whose slot index is not unique.
        QTest::newRow("slot insert")
            << SlotStatements::insertSlot(QDate(2024, 3, 4), QTime(8, 30), 7)
            << "INSERT INTO agenda (data_agenda,hora_agenda,id_profissional)  select * from "
               "(select '2024-03-04','08:30:00','7') as tmp WHERE NOT EXISTS (select "
               "data_agenda,hora_agenda,id_profissional From agenda  WHERE "
               "data_agenda='2024-03-04' and hora_agenda='08:30:00' and id_profissional='7')";
        // The no-op update leaves a colliding row untouched. MySQL detects the collision only
        // through a unique or primary key, so this batch form depends on the unique slot key.
        QTest::newRow("slots of a batch, existing ones left alone")
            << SlotStatements::insertSlots(
                   {{QDate(2024, 3, 4), QTime(8, 30)}, {QDate(2024, 3, 5), QTime(13, 0)}}, 7)
            << "INSERT INTO agenda (data_agenda,hora_agenda,id_profissional) VALUES "
               "('2024-03-04','08:30:00','7'),('2024-03-05','13:00:00','7') ON DUPLICATE KEY "
               "UPDATE id_agenda = id_agenda";
        // The lunch end is exclusive and only slots with no patient name are deleted. From 12:00
        // to 13:30, the 12:00 slot goes but a 13:30 slot stays.
        QTest::newRow("lunch removal keeps booked slots")
            << SlotStatements::removeLunch(QDate(2024, 3, 4), QDate(2024, 3, 29), QTime(12, 0),
                                           QTime(13, 30), 12)
            << "delete from agenda WHERE (data_agenda >= '2024-03-04' and data_agenda "
               "<='2024-03-29') and ( hora_agenda >= '12:00:00' and hora_agenda < '13:30:00') "
               "and id_profissional='12' and nome_pac_agenda IS NULL ";
        QTest::newRow("slot delete")
            << SlotStatements::deleteSlot(4711) << "delete from agenda where id_agenda = 4711";
        QTest::newRow("day list")
            << AgendaQueries::dayList(7, QDate(2020, 8, 16))
            << "select id_agenda,hora_agenda,nome_pac_agenda,data_agenda,id_profissional,"
               "nome_proced_agenda from agenda where id_profissional = '7' and data_agenda = "
               "'2020-08-16'  order by hora_agenda";
        // Only the year and month of the given date are used, so 16 August selects all of 2020-08.
        QTest::newRow("month rows")
            << AgendaQueries::monthRows(7, QDate(2020, 8, 16))
            << "select hora_agenda,nome_pac_agenda,id_profissional,data_agenda from agenda "
               "where id_profissional = '7' and date_format(data_agenda,'%Y-%m') = '2020-08'  ";
        // count(*) gives every slot of the day, while count(nome_pac_agenda) skips NULL names and
        // so gives only the booked ones.
        QTest::newRow("day counts of a month")
            << AgendaQueries::dayCounts(7, QDate(2020, 8, 3), QDate(2020, 8, 28))
            << "select data_agenda,count(*) as h_total,count(nome_pac_agenda) as h_agendado "
               "from agenda where id_profissional='7' and data_agenda >= '2020-08-03' and "
               "data_agenda <= '2020-08-28' group by data_agenda";
    }
    void statementsHaveTheirExactText()
    {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }
};

QTEST_GUILESS_MAIN(TestSlotStatements)
#include "tst_slotstatements.moc"
