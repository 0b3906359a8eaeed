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
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QString>("defaultPrinter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("selected");

    const QStringList office{"HP LaserJet", "slp440", "ZDesigner GC420t", "PDF"};
    QTest::newRow("exact name") << office << QStringList() << "PDF"
                                << "slp440" << 1 << "slp440";
    QTest::newRow("case is ignored") << office << QStringList() << "PDF"
                                     << "zdesigner gc420T" << 2 << "ZDesigner GC420t";
    QTest::newRow("empty name takes the default") << office << QStringList() << "HP LaserJet"
                                                  << "" << -1 << "HP LaserJet";
    QTest::newRow("unlisted name takes the default") << office << QStringList() << "HP LaserJet"
                                                     << "Epson" << -1 << "HP LaserJet";
    QTest::newRow("no default takes the last listed") << office << QStringList() << ""
                                                      << "Epson" << -1 << "PDF";
    QTest::newRow("unlisted default takes the last listed") << office << QStringList() << "Gone"
                                                            << "" << -1 << "PDF";
    QTest::newRow("a name is not a prefix") << office << QStringList() << "PDF"
                                            << "slp" << -1 << "PDF";
    QTest::newRow("first of two equal names")
        << QStringList{"Etiqueta", "ETIQUETA"} << QStringList() << ""
        << "etiqueta" << 0 << "Etiqueta";
    QTest::newRow("no printers at all") << QStringList() << QStringList() << ""
                                        << "slp440" << -1 << "";

    // CUPS queue names hold no blanks: a role finds its queue by a name with underscores
    // or by the queue's description.
    const QStringList queues{"tolvana-a4", "ZDesigner_GC420t", "slp440"};
    const QStringList described{"Laser da recepcao", "", "Zebra GC420t"};
    QTest::newRow("blank finds underscore") << queues << described << "tolvana-a4"
                                            << "ZDesigner GC420t" << 1 << "ZDesigner_GC420t";
    QTest::newRow("underscore finds blank") << office << QStringList() << "PDF"
                                            << "zdesigner_gc420t" << 2 << "ZDesigner GC420t";
    QTest::newRow("description, case ignored") << queues << described << "tolvana-a4"
                                               << "zebra_gc420T" << 2 << "slp440";
    QTest::newRow("description with blanks") << queues << described << "tolvana-a4"
                                             << "Laser da recepcao" << 0 << "tolvana-a4";
    QTest::newRow("a name before an earlier description")
        << QStringList{"fila-1", "slp440"} << QStringList{"slp440", ""} << ""
        << "slp440" << 1 << "slp440";
    QTest::newRow("an empty description matches nothing") << queues << described << "tolvana-a4"
                                                          << "" << -1 << "tolvana-a4";
    QTest::newRow("a description is not a prefix") << queues << described << "tolvana-a4"
                                                   << "Zebra" << -1 << "tolvana-a4";
}

void TestPrinterLookup::deviceIndexRule()
{
    QFETCH(QStringList, printers);
    QFETCH(QStringList, descriptions);
    QFETCH(QString, defaultPrinter);
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, selected);
    QCOMPARE(printerIndex(printers, name, descriptions), index);
    QCOMPARE(printerAtIndex(printers, index, defaultPrinter), selected);
}

QTEST_GUILESS_MAIN(TestPrinterLookup)
#include "tst_printerlookup.moc"
