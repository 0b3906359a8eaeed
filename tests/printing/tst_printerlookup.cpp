#include "printerlookup.h"

#include <QTest>

class TestPrinterLookup : public QObject
{
    Q_OBJECT
private slots:
    void deviceIndexRule_data();
    void deviceIndexRule();
};

void TestPrinterLookup::deviceIndexRule_data()
{
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<QString>("defaultPrinter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("selected");

    const QStringList office{"HP LaserJet", "slp440", "ZDesigner GC420t", "PDF"};
    QTest::newRow("exact name") << office << "PDF"
                                << "slp440" << 1 << "slp440";
    QTest::newRow("case is ignored") << office << "PDF"
                                     << "zdesigner gc420T" << 2 << "ZDesigner GC420t";
    QTest::newRow("empty name takes the default") << office << "HP LaserJet"
                                                  << "" << -1 << "HP LaserJet";
    QTest::newRow("unlisted name takes the default") << office << "HP LaserJet"
                                                     << "Epson" << -1 << "HP LaserJet";
    QTest::newRow("no default takes the last listed") << office << ""
                                                      << "Epson" << -1 << "PDF";
    QTest::newRow("unlisted default takes the last listed") << office << "Gone"
                                                            << "" << -1 << "PDF";
    QTest::newRow("a name is not a prefix") << office << "PDF"
                                            << "slp" << -1 << "PDF";
    QTest::newRow("first of two equal names") << QStringList{"Etiqueta", "ETIQUETA"} << ""
                                              << "etiqueta" << 0 << "Etiqueta";
    QTest::newRow("no printers at all") << QStringList() << ""
                                        << "slp440" << -1 << "";
}

void TestPrinterLookup::deviceIndexRule()
{
    QFETCH(QStringList, printers);
    QFETCH(QString, defaultPrinter);
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, selected);
    QCOMPARE(printerIndex(printers, name), index);
    QCOMPARE(printerAtIndex(printers, index, defaultPrinter), selected);
}

QTEST_GUILESS_MAIN(TestPrinterLookup)
#include "tst_printerlookup.moc"
