/*
 * Runs one-row selects on the test server and reads the single cell as a typed value through the
 * row store. Each row checks both the value and whether it is null for one FieldKind. One
 * connection, opened in initTestCase, serves every row.
 */
#include "connection.h"
#include "testdatabase.h"

#include <QDate>
#include <QTest>

// Rows fetched from the server, read as typed values.
class TestRowStore : public QObject
{
    Q_OBJECT
    std::unique_ptr<Connection> connection;

private slots:
    void initTestCase() { connection = TestDatabase::connect(); }

    void valuesAreReadAsTheirKind_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        // SQL null must read as a null QVariant; nullness is compared apart from equality so that
        // null and an empty string stay distinct.
        QTest::newRow("null") << "null" << int(FieldKind::Text) << QVariant();
        QTest::newRow("empty text is not null")
            << "''" << int(FieldKind::Text) << QVariant(QStringLiteral(""));
        // The doubled quote in the SQL literal reads as one quote, and the accented letters check
        // the text's decoding.
        QTest::newRow("text") << "'Otávio D''Ávila'" << int(FieldKind::Text)
                              << QVariant(QStringLiteral("Otávio D'Ávila"));
        // count(*) with no table yields 1, read as a qlonglong for BigInt.
        QTest::newRow("count") << "count(*)" << int(FieldKind::BigInt) << QVariant(qlonglong(1));
        QTest::newRow("integer") << "-42" << int(FieldKind::Integer) << QVariant(-42);
        QTest::newRow("date") << "date '2024-03-04'" << int(FieldKind::Date)
                              << QVariant(QDate(2024, 3, 4));
        QTest::newRow("time") << "time '08:30:00'" << int(FieldKind::Time)
                              << QVariant(QTime(8, 30));
        QTest::newRow("decimal") << "1234.5" << int(FieldKind::Double) << QVariant(1234.5);
    }
    void valuesAreReadAsTheirKind()
    {
        QFETCH(QString, expression);
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        const auto rows = connection->select(QStringLiteral("select %1").arg(expression));
        QCOMPARE(rows->rowCount(), std::size_t(1));
        // Row 0, column 0, read as the row's kind.
        const QVariant read = rows->value(0, 0, FieldKind(kind));
        QCOMPARE(read.isNull(), value.isNull());
        QCOMPARE(read, value);
    }
};

QTEST_GUILESS_MAIN(TestRowStore)
#include "tst_rowstore.moc"
