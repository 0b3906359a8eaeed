/*
 * Checks the slot arithmetic of SlotWalk and the input checks of GenerationInputs, with no
 * database. complete() builds valid inputs for one day, 08:00 to 09:00 every 30 minutes, which is
 * three slots, and each test changes only the fields it is about. Candidates are walked by date
 * and then by time over the ticked weekdays. A Cursor hands them out in parts, count and
 * lastCompleteDay must agree with that walk, and candidates yields nothing whenever refusal has a
 * message.
 */
#include "generationinputs.h"
#include "slotwalk.h"

#include <QTest>

namespace {

// Formats as HH:mm so expected lists read as clock times.
QStringList texts(const QList<QTime> &times)
{
    QStringList out;
    for (const QTime &t : times)
        out.append(t.toString(QStringLiteral("HH:mm")));
    return out;
}

GenerationInputs complete()
{
    GenerationInputs in;
    in.professional = 7;
    in.first = QDate(2024, 3, 4);
    in.last = QDate(2024, 3, 4);
    in.weekdays.fill(true);
    in.startHour = 8;
    in.endHour = 9;
    in.intervalMinutes = 30;
    return in;
}

} // namespace

class TestSlotWalk : public QObject
{
    Q_OBJECT

private slots:
    // The end hour is included only when start plus a whole number of intervals lands on it.
    // Otherwise the last time is the one below it: 8 to 13 every 120 stops at 12:00 because 14:00
    // is past 13.
    void timesIncludeTheEndWhenTheWalkLandsOnIt_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QStringList>("times");
        QTest::newRow("8-12 every 30 gives nine")
            << 8 << 12 << 30 << QStringList{"08:00", "08:30", "09:00", "09:30", "10:00",
                                            "10:30", "11:00", "11:30", "12:00"};
        QTest::newRow("8-12 every 120") << 8 << 12 << 120 << QStringList{"08:00", "10:00", "12:00"};
        QTest::newRow("8-13 every 120 stops before 14")
            << 8 << 13 << 120 << QStringList{"08:00", "10:00", "12:00"};
        // After 23:00 the next step would wrap to 00:00, and it must not be emitted.
        QTest::newRow("22-23 never passes midnight")
            << 22 << 23 << 60 << QStringList{"22:00", "23:00"};
    }
    void timesIncludeTheEndWhenTheWalkLandsOnIt()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, interval);
        QFETCH(QStringList, times);
        QCOMPARE(texts(SlotWalk::times(start, end, interval)), times);
    }

    // From 0 to 23 hours, one-minute steps give 23*60+1 = 1381 times, and the last must be exactly
    // 23:00.
    void oneMinuteOverAWholeDayBuildsNoRoundingError()
    {
        const QList<QTime> times = SlotWalk::times(0, 23, 1);
        QCOMPARE(times.size(), 1381);
        QCOMPARE(times.last(), QTime(23, 0));
    }

    // Sunday is 1 and Saturday 7. The weekdays array is indexed one below this, from 0 for Sunday.
    void weekdaysAreNumberedFromSunday()
    {
        QCOMPARE(SlotWalk::weekdayNumber(QDate(2024, 3, 3)), 1); // Sunday
        QCOMPARE(SlotWalk::weekdayNumber(QDate(2024, 3, 4)), 2);
        QCOMPARE(SlotWalk::weekdayNumber(QDate(2024, 3, 9)), 7); // Saturday
    }

    // From 1 to 10 March 2024, the ticked days are Sunday 3, Wednesday 6 and Sunday 10: three days
    // of three slots, in date then time order, written dd/MM/yyyy - HH:mm:ss.
    void onlyTickedWeekdaysOfTheRangeAreWalked()
    {
        GenerationInputs in = complete();
        in.first = QDate(2024, 3, 1); // Friday
        in.last = QDate(2024, 3, 10); // Sunday
        in.weekdays.fill(false);
        in.weekdays[0] = true; // Sunday
        in.weekdays[3] = true; // Wednesday
        QStringList lines;
        for (const Slot &s : SlotWalk::candidates(in))
            lines.append(SlotWalk::line(s));
        QCOMPARE(lines, (QStringList{"03/03/2024 - 08:00:00", "03/03/2024 - 08:30:00",
                                     "03/03/2024 - 09:00:00", "06/03/2024 - 08:00:00",
                                     "06/03/2024 - 08:30:00", "06/03/2024 - 09:00:00",
                                     "10/03/2024 - 08:00:00", "10/03/2024 - 08:30:00",
                                     "10/03/2024 - 09:00:00"}));
    }

    // Part sizes of 1, of 4 (which crosses day boundaries, since a day has 3 slots) and of more
    // than the total.
    void theCursorGivesTheCandidatesInPartsAndCountsThem_data()
    {
        QTest::addColumn<int>("part");
        QTest::newRow("one at a time") << 1;
        QTest::newRow("parts across days") << 4;
        QTest::newRow("all at once") << 1000;
    }
    // The loop ends at the first empty slice. No slice may exceed the part size, and the total
    // must match count(in) whatever the part size.
    void theCursorGivesTheCandidatesInPartsAndCountsThem()
    {
        QFETCH(int, part);
        GenerationInputs in = complete();
        in.first = QDate(2024, 3, 1);
        in.last = QDate(2024, 3, 12);
        in.weekdays.fill(false);
        in.weekdays[1] = in.weekdays[6] = true; // Monday, Saturday
        SlotWalk::Cursor cursor(in);
        QStringList walked;
        for (QList<Slot> slice = cursor.next(part); !slice.isEmpty(); slice = cursor.next(part)) {
            QVERIFY(slice.size() <= part);
            for (const Slot &s : slice)
                walked.append(SlotWalk::line(s));
        }
        QCOMPARE(walked.size(), 12); // 2, 4, 9 and 11 March, three slots each
        QCOMPARE(walked.first(), "02/03/2024 - 08:00:00");
        QCOMPARE(walked.last(), "11/03/2024 - 09:00:00");
        QCOMPARE(SlotWalk::count(in), 12);
    }

    // Days hold 3 slots each and unticked days are skipped. With 8 done, 2 and 4 March are full (6
    // slots) and 9 March has only 2, so 4 March is the last complete day.
    void aDayIsCompleteWhenAllItsSlotsAreDone_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<QDate>("lastComplete");
        QTest::newRow("none done") << 0 << QDate();
        QTest::newRow("part of the first day") << 2 << QDate();
        QTest::newRow("the first day") << 3 << QDate(2024, 3, 2);
        QTest::newRow("skips the days not ticked") << 8 << QDate(2024, 3, 4);
        QTest::newRow("all") << 12 << QDate(2024, 3, 11);
    }
    void aDayIsCompleteWhenAllItsSlotsAreDone()
    {
        QFETCH(int, done);
        QFETCH(QDate, lastComplete);
        GenerationInputs in = complete();
        in.first = QDate(2024, 3, 1);
        in.last = QDate(2024, 3, 12);
        in.weekdays.fill(false);
        in.weekdays[1] = in.weekdays[6] = true;
        // value_or turns "no complete day" into a null QDate so it can be compared with the data
        // rows.
        QCOMPARE(SlotWalk::lastCompleteDay(in, done).value_or(QDate()), lastComplete);
    }

    // The range is inclusive, so first equal to last is one day of three slots.
    void firstEqualToLastIsThatOneDay() { QCOMPARE(SlotWalk::candidates(complete()).size(), 3); }

    // Breaking n checks breaks the last n in order, cumulatively. The expected message is
    // therefore the earliest failing check in the order professional, dates, weekday, start hour,
    // end hour, interval, lunch.
    void checksRefuseInTheirOrder_data()
    {
        QTest::addColumn<int>("broken"); // how many of the checks fail, from the last
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing missing") << 0 << QString();
        QTest::newRow("lunch ends before it starts")
            << 1 << "O fim do almoco deve ser depois do inicio.";
        QTest::newRow("no interval") << 2 << "Defina um intervalo entre os procedimentos.";
        QTest::newRow("no end hour") << 3 << "Defina o horario final do atendimento.";
        QTest::newRow("no start hour") << 4 << "Defina o horario inicial do atendimento.";
        QTest::newRow("no weekday") << 5 << "Marque pelo menos um dia da semana.";
        QTest::newRow("first after last")
            << 6 << "A data inicial nao pode ser maior que a data final da reserva";
        QTest::newRow("no professional") << 7 << "Selecione o profissional da agenda.";
    }
    void checksRefuseInTheirOrder()
    {
        QFETCH(int, broken);
        QFETCH(QString, message);
        GenerationInputs in = complete();
        in.lunchStart = QTime(12, 0);
        in.lunchEnd = QTime(13, 0);
        if (broken >= 1)
            in.lunchEnd = QTime(11, 30);
        if (broken >= 2)
            in.intervalMinutes.reset();
        if (broken >= 3)
            in.endHour.reset();
        if (broken >= 4)
            in.startHour.reset();
        if (broken >= 5)
            in.weekdays.fill(false);
        if (broken >= 6)
            in.first = in.last.addDays(1);
        if (broken >= 7)
            in.professional.reset();
        QCOMPARE(in.refusal(), message);
        // Every refused input also yields no candidates, and valid input yields some.
        QCOMPARE(SlotWalk::candidates(in).isEmpty(), broken > 0);
    }

    // The lunch end must be strictly later than the start, so an end equal to the start is
    // refused.
    void aLunchMustEndAfterItStarts_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<bool>("refused");
        QTest::newRow("half an hour") << QTime(12, 0) << QTime(12, 30) << false;
        QTest::newRow("ends where it starts") << QTime(12, 0) << QTime(12, 0) << true;
        QTest::newRow("ends before it starts") << QTime(14, 0) << QTime(11, 0) << true;
    }
    void aLunchMustEndAfterItStarts()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(bool, refused);
        GenerationInputs in = complete();
        in.lunchStart = start;
        in.lunchEnd = end;
        QCOMPARE(in.refusal(), refused
                                   ? QStringLiteral("O fim do almoco deve ser depois do inicio.")
                                   : QString());
        // Half a lunch is no lunch: the slots are written and the notice says so.
        in.lunchEnd.reset();
        // With one end of the lunch unset there is no lunch to check, so nothing is refused.
        QCOMPARE(in.refusal(), QString());
    }
};

QTEST_GUILESS_MAIN(TestSlotWalk)
#include "tst_slotwalk.moc"
