/*
 * Table-driven checks of the Cpf helpers: each row of checkDigits_data pairs an input string with
 * the Cpf::Check result that Cpf::check must give, and digitsDropEverythingElse fixes Cpf::digits
 * to keeping only the digit characters, in their order.
 */
#include "cpf.h"

#include <QTest>

// Registers the enum with Qt's meta-type system, which addColumn and QFETCH need before they can
// carry it as a column type.
Q_DECLARE_METATYPE(Cpf::Check)

class TestCpf : public QObject
{
    Q_OBJECT
private slots:
    void checkDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Cpf::Check>("check");
        using C = Cpf::Check;
        QTest::newRow("valid, digits only") << "52601815906" << C::Valid;
        QTest::newRow("valid, with punctuation") << "526.018.159-06" << C::Valid;
        QTest::newRow("valid, first check digit 0") << "123.456.789-09" << C::Valid;
        QTest::newRow("valid, blanks around") << " 669.087.659-46 " << C::Valid;
        QTest::newRow("valid, with a slash") << "669087659/46" << C::Valid;
        QTest::newRow("first check digit wrong") << "526.018.159-16" << C::Invalid;
        QTest::newRow("second check digit wrong") << "526.018.159-07" << C::Invalid;
        QTest::newRow("two digits swapped") << "256.018.159-06" << C::Invalid;
        QTest::newRow("all digits equal") << "111.111.111-11" << C::Invalid;
        QTest::newRow("all zeros") << "00000000000" << C::Invalid;
        QTest::newRow("short") << "123" << C::Invalid;
        QTest::newRow("ten digits") << "5260181590" << C::Invalid;
        QTest::newRow("twelve digits") << "526018159060" << C::Invalid;
        QTest::newRow("a letter among the digits") << "526.018.159-0A" << C::Invalid;
        // Empty or blank-only text yields Empty, an outcome kept apart from Invalid, while blanks
        // around a real number are ignored, as the row with surrounding blanks shows.
        QTest::newRow("empty: no question") << "" << C::Empty;
        QTest::newRow("blanks only: no question") << "   " << C::Empty;
    }
    void checkDigits()
    {
        QFETCH(QString, text);
        QFETCH(Cpf::Check, check);
        QCOMPARE(Cpf::check(text), check);
    }

    void digitsDropEverythingElse()
    {
        QCOMPARE(Cpf::digits(QStringLiteral("526.018.159-06")), QStringLiteral("52601815906"));
        // A phone-like string shows that digits is not tied to the CPF layout: it keeps any
        // digits, whatever their count or punctuation.
        QCOMPARE(Cpf::digits(QStringLiteral("(31) 9 8765-4321")), QStringLiteral("31987654321"));
    }
};

// No QApplication is created, because these checks call only plain functions.
QTEST_APPLESS_MAIN(TestCpf)
#include "tst_cpf.moc"
