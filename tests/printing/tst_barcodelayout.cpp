#include "barcodelayout.h"

#include <QTest>

// The bar pattern as a string of module colours, to compare with the symbology tables.
static QString modules(const BarcodeLayout &layout)
{
    QString pattern;
    double at = 0;
    for (const QRectF &bar : layout.bars) {
        pattern += QString(qRound((bar.x() - at) / narrowBarCm), QLatin1Char('0'));
        pattern += QString(qRound(bar.width() / narrowBarCm), QLatin1Char('1'));
        at = bar.right();
    }
    return pattern;
}

class TestBarcodeLayout : public QObject
{
    Q_OBJECT
private slots:
    void code128ShortestForm_data();
    void code128ShortestForm();
    void interleavedLeadingZeroAndRatio_data();
    void interleavedLeadingZeroAndRatio();
    void emptyValueDrawsNothing_data();
    void emptyValueDrawsNothing();
    void interleavedRefusesLetters();
};

void TestBarcodeLayout::code128ShortestForm_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("symbolCharacters"); // start, data, check; the stop has 13 modules
    QTest::addColumn<bool>("startsInSetC");
    // Readers check the check character; the printout tests decode every symbol.
    QTest::newRow("four digits as two pairs") << "1234" << 4 << true;
    QTest::newRow("six digits as three pairs") << "123456" << 5 << true;
    // An odd count needs one character outside set C: 5 symbol characters either way.
    QTest::newRow("three digits") << "123" << 5 << false;
    QTest::newRow("one digit") << "7" << 3 << false;
}

void TestBarcodeLayout::code128ShortestForm()
{
    QFETCH(QString, value);
    QFETCH(int, symbolCharacters);
    QFETCH(bool, startsInSetC);
    const BarcodeLayout layout = layoutBarcode(BarcodeKind::Code128, value);
    QVERIFY2(layout.error.isEmpty(), qPrintable(layout.error));
    const QString pattern = modules(layout);
    QCOMPARE(pattern.size(), symbolCharacters * 11 + 13);
    QVERIFY2(pattern.startsWith(QLatin1String("1")),
             "the symbol starts at the element's left edge");
    QVERIFY(pattern.endsWith(QLatin1String("1100011101011"))); // stop
    if (startsInSetC)
        QCOMPARE(pattern.left(11), QStringLiteral("11010011100"));
    QCOMPARE(layout.width, pattern.size() * narrowBarCm);
    QCOMPARE(layout.barHeight, 0.59);
    for (const QRectF &bar : layout.bars) {
        QCOMPARE(bar.top(), 0.0);
        QCOMPARE(bar.height(), 0.59);
    }
    QCOMPARE(layout.digits, value);
}

void TestBarcodeLayout::interleavedLeadingZeroAndRatio_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("digits");
    QTest::newRow("odd count gets a leading zero") << "123"
                                                   << "0123";
    QTest::newRow("even count as is") << "1234"
                                      << "1234";
    QTest::newRow("one digit") << "7"
                               << "07";
}

void TestBarcodeLayout::interleavedLeadingZeroAndRatio()
{
    QFETCH(QString, value);
    QFETCH(QString, digits);
    const BarcodeLayout layout = layoutBarcode(BarcodeKind::Interleaved2of5, value);
    QVERIFY2(layout.error.isEmpty(), qPrintable(layout.error));
    QCOMPARE(layout.digits, digits);
    // Start 4 modules, each digit 2 wide (3) and 3 narrow, stop 5: no check digit added.
    QCOMPARE(modules(layout).size(), 4 + digits.size() * 9 + 5);
    QSet<int> widths;
    for (const QRectF &bar : layout.bars)
        widths.insert(qRound(bar.width() / narrowBarCm));
    QCOMPARE(widths, (QSet<int>{1, 3}));
    QCOMPARE(layout.barHeight, 1.04);
}

void TestBarcodeLayout::emptyValueDrawsNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("code 128") << int(BarcodeKind::Code128);
    QTest::newRow("interleaved 2 of 5") << int(BarcodeKind::Interleaved2of5);
}

void TestBarcodeLayout::emptyValueDrawsNothing()
{
    QFETCH(int, kind);
    const BarcodeLayout layout = layoutBarcode(BarcodeKind(kind), QString());
    QVERIFY(layout.bars.isEmpty());
    QVERIFY(layout.digits.isEmpty());
    QVERIFY(layout.error.isEmpty());
}

void TestBarcodeLayout::interleavedRefusesLetters()
{
    const BarcodeLayout layout = layoutBarcode(BarcodeKind::Interleaved2of5, "12A");
    QVERIFY(layout.bars.isEmpty());
    QVERIFY(!layout.error.isEmpty());
}

QTEST_GUILESS_MAIN(TestBarcodeLayout)
#include "tst_barcodelayout.moc"
