#include "editmask.h"

#include <QTest>

class TestEditMask : public QObject
{
    Q_OBJECT
private slots:
    void storedValue_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        const QString cel = QStringLiteral("!\\(99\\)00000-0000;1;_");
        const QString profCel = QStringLiteral("\\(00\\)00000\\-0000;0;");
        const QString cpf = QStringLiteral("000\\.000\\.000\\-00;1;_");
        QTest::newRow("patient mobile keeps its literals") << cel << "(31)98765-4321"
                                                           << "(31)98765-4321";
        QTest::newRow("professional mobile keeps digits only") << profCel << "(31)98765-4321"
                                                               << "31987654321";
        QTest::newRow("professional cpf keeps its punctuation") << cpf << "123.456.789-09"
                                                                << "123.456.789-09";
        QTest::newRow("nothing typed stores nothing") << cel << "(__)_____-____"
                                                      << "";
        QTest::newRow("unfilled optional digits go first") << cel << "(3_)98765-4321"
                                                           << "( 3)98765-4321";
    }
    void storedValue()
    {
        QFETCH(QString, mask);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QCOMPARE(EditMask(mask).toStored(shown), stored);
    }

    void shownValue()
    {
        const EditMask digitsOnly(QStringLiteral("\\(00\\)00000\\-0000;0;"));
        QCOMPARE(digitsOnly.toShown(QStringLiteral("31987654321")),
                 QStringLiteral("(31)98765-4321"));
        const EditMask withLiterals(QStringLiteral("!\\(99\\)0000-0000;1;_"));
        QCOMPARE(withLiterals.toShown(QStringLiteral("(31)3333-4444")),
                 QStringLiteral("(31)3333-4444"));
    }

    void qtInputMask_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("inputMask");
        // Required and optional digits swap their letters in Qt's syntax.
        QTest::newRow("patient mobile") << "!\\(99\\)00000-0000;1;_"
                                        << "(00)99999-9999;_";
        QTest::newRow("professional land line") << "\\(00\\)0000\\-0000;0;"
                                                << "(99)9999-9999; ";
        QTest::newRow("cpf") << "000\\.000\\.000\\-00;1;_"
                             << "999.999.999-99;_";
    }
    void qtInputMask()
    {
        QFETCH(QString, mask);
        QFETCH(QString, inputMask);
        QCOMPARE(EditMask(mask).inputMask(), inputMask);
    }
};

QTEST_GUILESS_MAIN(TestEditMask)
#include "tst_editmask.moc"
