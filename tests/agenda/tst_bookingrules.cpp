/*
 * Tests booking rules that need no database or screen: the day text, whether a slot has passed,
 * the patient's other bookings on the same day, and the texts of the questions put to the user.
 * Each `foo_data` slot builds named rows of inputs and expected results, and `foo` fetches one row
 * at a time and compares. The question texts are built inside `questions_data` itself, so
 * `questions` only compares two strings per row.
 */
#include "bookingrules.h"

#include <QTest>

using BookingRules::Booking;
using BookingRules::Clash;

// The rules of booking that need no screen: weekdays, slots already gone, the patient's
// other bookings of the day, and the questions' texts.
class TestBookingRules : public QObject
{
    Q_OBJECT

private slots:
    // The dates cover one whole week plus Saturday 2 January 2027, so the rows check every weekday
    // name and also that a single-digit day and month are written with leading zeros (02/01).
    void weekdayIsWrittenWithoutAccents_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("sunday") << QDate(2026, 12, 13) << "13/12/2026 (domingo)";
        QTest::newRow("monday") << QDate(2026, 12, 14) << "14/12/2026 (segunda)";
        QTest::newRow("tuesday") << QDate(2026, 12, 15) << "15/12/2026 (terca)";
        QTest::newRow("wednesday") << QDate(2026, 12, 16) << "16/12/2026 (quarta)";
        QTest::newRow("thursday") << QDate(2026, 12, 17) << "17/12/2026 (quinta)";
        QTest::newRow("friday") << QDate(2026, 12, 18) << "18/12/2026 (sexta)";
        QTest::newRow("saturday") << QDate(2027, 1, 2) << "02/01/2027 (sabado)";
    }
    void weekdayIsWrittenWithoutAccents()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(BookingRules::dayText(date), text);
    }

    // Every row is judged against one fixed now, 16/12/2026 14:00:40. The running minute (14:00)
    // is not past even though 40 seconds of it have gone, while 13:30 and midnight of the same day
    // are past.
    void slotInThePast_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("past");
        // now: 16/12/2026 14:00:40
        QTest::newRow("yesterday, later hour") << QDate(2026, 12, 15) << QTime(18, 0) << true;
        QTest::newRow("today, an hour gone") << QDate(2026, 12, 16) << QTime(13, 30) << true;
        QTest::newRow("today, the minute running") << QDate(2026, 12, 16) << QTime(14, 0) << false;
        QTest::newRow("today, later") << QDate(2026, 12, 16) << QTime(14, 1) << false;
        QTest::newRow("tomorrow, early") << QDate(2026, 12, 17) << QTime(7, 0) << false;
        QTest::newRow("today, midnight") << QDate(2026, 12, 16) << QTime(0, 0) << true;
    }
    void slotInThePast()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(bool, past);
        const QDateTime now(QDate(2026, 12, 16), QTime(14, 0, 40));
        QCOMPARE(BookingRules::isPast(date, time, now), past);
    }

    // With no booking at the same time, SameDay names the earliest booking (10:00 Ana Lucia), even
    // though it is listed second. A booking at exactly the asked time gives SameHour and names
    // that booking, even when an earlier one exists.
    void otherBookingsOfThePatient_data()
    {
        QTest::addColumn<QList<Booking>>("sameDay");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("clash");
        QTest::addColumn<QString>("named"); // professional of the booking named
        QTest::newRow("none") << QList<Booking>{} << QTime(14, 0) << int(Clash::None) << "";
        QTest::newRow("same day, the first named")
            << QList<Booking>{{QTime(16, 0), "Bruno"}, {QTime(10, 0), "Ana Lucia"}} << QTime(14, 0)
            << int(Clash::SameDay) << "Ana Lucia";
        QTest::newRow("same hour wins over an earlier one")
            << QList<Booking>{{QTime(10, 0), "Ana Lucia"}, {QTime(14, 0), "Bruno"}} << QTime(14, 0)
            << int(Clash::SameHour) << "Bruno";
    }
    void otherBookingsOfThePatient()
    {
        QFETCH(QList<Booking>, sameDay);
        QFETCH(QTime, time);
        QFETCH(int, clash);
        QFETCH(QString, named);
        // For the empty list the expected professional is an empty string, so a None conflict must
        // carry a booking with an empty professional.
        const BookingRules::Conflict found = BookingRules::conflict(sameDay, time);
        QCOMPARE(int(found.clash), clash);
        QCOMPARE(found.booking.professional, named);
    }

    void questions_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("text");
        const QDate day(2026, 12, 16);
        const QString joana = QStringLiteral("Joana D'Arc Conceicao Ferreira");
        // Times are written HH:mm with a leading zero (09:30). A procedure of only spaces counts
        // as none, so the ", procedure" part is left out of the question.
        QTest::newRow("book with a procedure")
            << BookingRules::bookQuestion(day, QTime(14, 0), "Carlos Eduardo Mendes", joana,
                                          "CONSULTA OFTALMOLOGICA")
            << "Marcar 16/12/2026 (quarta) 14:00 com Carlos Eduardo Mendes para Joana D'Arc "
               "Conceicao Ferreira, CONSULTA OFTALMOLOGICA?";
        QTest::newRow("book without a procedure")
            << BookingRules::bookQuestion(day, QTime(9, 30), "Ana Lucia", joana, "  ")
            << "Marcar 16/12/2026 (quarta) 09:30 com Ana Lucia para Joana D'Arc Conceicao "
               "Ferreira?";
        // The two conflict questions share everything up to the booking found; only the ending
        // differs, "mesmo dia" for SameDay and "mesma hora" for SameHour.
        QTest::newRow("same day")
            << BookingRules::conflictQuestion(joana, day,
                                              {Clash::SameDay, Booking{QTime(10, 0), "Ana Lucia"}})
            << "Joana D'Arc Conceicao Ferreira ja tem horario em 16/12/2026 (quarta) 10:00 com "
               "Ana Lucia. Marcar outro horario no mesmo dia?";
        QTest::newRow("same hour")
            << BookingRules::conflictQuestion(joana, day,
                                              {Clash::SameHour, Booking{QTime(14, 0), "Ana Lucia"}})
            << "Joana D'Arc Conceicao Ferreira ja tem horario em 16/12/2026 (quarta) 14:00 com "
               "Ana Lucia. Marcar outro horario na mesma hora?";
        // A default Conflict, with no clash, gives an empty question.
        QTest::newRow("no conflict") << BookingRules::conflictQuestion(joana, day, {}) << "";
        QTest::newRow("unbook")
            << BookingRules::unbookQuestion(joana, "Ana Lucia", day, QTime(10, 0))
            << "Desmarcar o horario de Joana D'Arc Conceicao Ferreira com Ana Lucia em "
               "16/12/2026 (quarta) 10:00?";
    }
    void questions()
    {
        QFETCH(QString, asked);
        QFETCH(QString, text);
        QCOMPARE(asked, text);
    }
};

// QTEST_MAIN builds the application and runs each private slot, and each data-driven slot runs
// once for every row of its `_data` slot.
QTEST_MAIN(TestBookingRules)
#include "tst_bookingrules.moc"
