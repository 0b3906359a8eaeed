/*
 * Table-driven checks of ValidarEmail: each row gives a string and whether it must be accepted,
 * and addresses() compares the function's verdict with that flag.
 */
#include "emailcheck.h"

#include <QTest>

class TestEmailCheck : public QObject
{
    Q_OBJECT
private slots:
    void addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "ana@clinica.com.br" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("no at sign") << "ana.clinica.com" << false;
        QTest::newRow("leading at sign") << "@clinica.com" << false;
        QTest::newRow("nothing after the at sign") << "ana@" << false;
        // The domain rows fix the rule the function keeps: after the first at sign there must be a
        // full stop with at least two characters before it and no blank, yet a trailing full stop
        // or a second at sign still passes.
        QTest::newRow("no full stop in the domain") << "ana@clinica" << false;
        QTest::newRow("one character before the full stop") << "ana@c.com" << false;
        QTest::newRow("full stop first in the domain") << "ana@.com" << false;
        QTest::newRow("two characters before the full stop") << "ana@cl.com" << true;
        QTest::newRow("full stop last") << "ana@clinica." << true;
        QTest::newRow("blank in the domain") << "ana@clin ica.com" << false;
        // Only the domain is checked for blanks: a blank in the local part is accepted, and so are
        // blanks or control characters around the whole text.
        QTest::newRow("blank before the at sign") << "ana beatriz@clinica.com" << true;
        QTest::newRow("leading and trailing blanks") << "  ana@clinica.com  " << true;
        QTest::newRow("control characters around") << "\tana@clinica.com\r\n" << true;
        QTest::newRow("second at sign in the domain") << "ana@cli@nica.com" << true;
        QTest::newRow("full stops only before the at sign") << "a.b@clinica" << false;
    }
    void addresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(ValidarEmail(text), accepted);
    }
};

QTEST_APPLESS_MAIN(TestEmailCheck)
#include "tst_emailcheck.moc"
