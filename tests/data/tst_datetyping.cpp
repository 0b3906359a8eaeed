/*
 * Tests DateTyping on a day/month/year text: place rewrites the text and the cursor in place after
 * each keystroke, putting slashes in as digits arrive, and isWhole tells whether the text holds a
 * complete date.
 */
#include "datetyping.h"

#include <QTest>

class TestDateTyping : public QObject
{
    Q_OBJECT
private slots:
    // What a date box shows after each keystroke's text, the cursor at its end.
    void slashesArePlacedAsTheDateGrows_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("day") << "01"
                             << "01";
        QTest::newRow("first digit of the month") << "010"
                                                  << "01/0";
        QTest::newRow("day and month") << "0102"
                                       << "01/02";
        QTest::newRow("whole date") << "01021980"
                                    << "01/02/1980";
        // Digits past the eight of a date are dropped.
        QTest::newRow("digits beyond the year") << "010219801"
                                                << "01/02/1980";
        QTest::newRow("slashes typed too") << "01/02/1980"
                                           << "01/02/1980";
        QTest::newRow("a slash typed after a whole day") << "31/"
                                                         << "31/";
        // A slash typed after a single digit pads that part with a leading zero, so 1 becomes 01.
        QTest::newRow("slash completes a one-digit day and month") << "1/2/1980"
                                                                   << "01/02/1980";
        QTest::newRow("a second slash is dropped") << "31//"
                                                   << "31/";
        QTest::newRow("letters dropped") << "0a1b"
                                         << "01";
        QTest::newRow("backspace over a slash") << "01/02"
                                                << "01/02";
        QTest::newRow("empty") << ""
                               << "";
    }
    void slashesArePlacedAsTheDateGrows()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // Each row types at the end, so the cursor must end after the last shown character.
        int cursor = int(typed.size());
        DateTyping::place(typed, cursor);
        QCOMPARE(typed, shown);
        QCOMPARE(cursor, int(shown.size()));
    }

    // A digit typed in the middle: the cursor stays after it, past the slash placed.
    void theCursorKeepsItsPlaceAmongTheDigits()
    {
        QString text = QStringLiteral("0102198");
        // The cursor stands after 010; placing a slash after the first two digits moves it to 4,
        // after 01/0.
        int cursor = 3;
        DateTyping::place(text, cursor);
        QCOMPARE(text, QStringLiteral("01/02/198"));
        QCOMPARE(cursor, 4);
    }

    void wholeDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        // A day that does not exist still counts, so isWhole judges the shape of the text, not the
        // calendar.
        QTest::newRow("whole") << "31/02/2020" << true;
        QTest::newRow("year not finished") << "31/02/202" << false;
        QTest::newRow("empty") << "" << false;
    }
    void wholeDates()
    {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QCOMPARE(DateTyping::isWhole(text), whole);
    }
};

// The tests run without any Qt application object.
QTEST_APPLESS_MAIN(TestDateTyping)
#include "tst_datetyping.moc"
