/*
 * Tests EditMask, which reads a mask string of three parts split by semicolons: the pattern, a
 * flag and a blank character. toStored turns what an edit box shows into the value to save, or
 * throws InputError with a Portuguese message; toShown goes the other way. inputMask translates
 * the pattern into Qt's input mask syntax. The rows cover patient masks, whose area-code digits
 * may stay empty, and professional masks, whose digits are all required.
 */
#include "editmask.h"
#include "inputerror.h"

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
        QTest::addColumn<QString>("refusal");
        // Flag 1 stores the value with its literals and uses _ as the blank; 9 marks digits that
        // may stay empty and 0 those that must be filled, as the rows show.
        const QString cel = QStringLiteral("!\\(99\\)00000-0000;1;_");
        const QString fixo = QStringLiteral("!\\(99\\)0000-0000;1;_");
        // Flag 0 stores digits only, and the empty blank part makes the edit box show spaces.
        const QString profCel = QStringLiteral("\\(00\\)00000\\-0000;0;");
        const QString profFixo = QStringLiteral("\\(00\\)0000\\-0000;0;");
        const QString cpf = QStringLiteral("000\\.000\\.000\\-00;1;_");
        // Messages quote the shown text with each blank written as _, even for masks whose blank
        // is a space.
        const auto incomplete = [](const char *seen) {
            return QStringLiteral("'%1' esta incompleto: preencha todas as posicoes ou apague o "
                                  "valor")
                .arg(QLatin1String(seen));
        };
        // form is the mask pattern with every digit position written as _.
        const auto notInMask = [](const char *seen, const char *form) {
            return QStringLiteral("'%1' nao corresponde ao formato %2")
                .arg(QLatin1String(seen), QLatin1String(form));
        };
        // An empty refusal means toStored must succeed.
        const QString none;

        QTest::newRow("patient mobile keeps its literals") << cel << "(31)98765-4321"
                                                           << "(31)98765-4321" << none;
        // The unfilled optional digit is stored as a space before the typed one, so (3_) becomes (
        // 3).
        QTest::newRow("unfilled optional digits go first") << cel << "(3_)98765-4321"
                                                           << "( 3)98765-4321" << none;
        QTest::newRow("no area code") << cel << "(__)98765-4321"
                                      << "(  )98765-4321" << none;
        // Optional positions exist only in the area code, so a digit missing elsewhere is refused
        // rather than having the digits shifted.
        QTest::newRow("short mobile is refused, not shifted")
            << cel << "(31)33334-444_" << none << incomplete("(31)33334-444_");
        QTest::newRow("half a mobile is refused")
            << cel << "(31)9876_-____" << none << incomplete("(31)9876_-____");
        // With every position blank the stored value is empty, not the literals alone.
        QTest::newRow("nothing typed stores nothing") << cel << "(__)_____-____"
                                                      << "" << none;
        // One digit more than the pattern holds is reported against the form, not as incomplete.
        QTest::newRow("over-long mobile")
            << cel << "(31)98765-43210" << none << notInMask("(31)98765-43210", "(__)_____-____");

        QTest::newRow("patient land line") << fixo << "(31)3222-1111"
                                           << "(31)3222-1111" << none;
        QTest::newRow("short land line")
            << fixo << "(31)3222-111_" << none << incomplete("(31)3222-111_");
        QTest::newRow("empty land line") << fixo << "(__)____-____"
                                         << "" << none;
        QTest::newRow("over-long land line")
            << fixo << "(31)3222-11110" << none << notInMask("(31)3222-11110", "(__)____-____");

        QTest::newRow("professional mobile keeps digits only") << profCel << "(31)98765-4321"
                                                               << "31987654321" << none;
        // In professional masks the area-code digits are required, so blanks there are refused.
        QTest::newRow("professional mobile without area code")
            << profCel << "(  )98765-4321" << none << incomplete("(__)98765-4321");
        QTest::newRow("short professional mobile")
            << profCel << "(31)9876 -    " << none << incomplete("(31)9876_-____");
        QTest::newRow("empty professional mobile") << profCel << "(  )     -    "
                                                   << "" << none;
        QTest::newRow("over-long professional mobile")
            << profCel << "(31)98765-43210" << none
            << notInMask("(31)98765-43210", "(__)_____-____");

        QTest::newRow("professional land line") << profFixo << "(31)3222-1111"
                                                << "3132221111" << none;
        QTest::newRow("short professional land line")
            << profFixo << "(31)3222-111 " << none << incomplete("(31)3222-111_");
        QTest::newRow("empty professional land line") << profFixo << "(  )    -    "
                                                      << "" << none;
        QTest::newRow("over-long professional land line")
            << profFixo << "(31)3222-11110" << none << notInMask("(31)3222-11110", "(__)____-____");

        QTest::newRow("professional cpf keeps its punctuation") << cpf << "123.456.789-09"
                                                                << "123.456.789-09" << none;
        QTest::newRow("short cpf")
            << cpf << "123.456.789-0_" << none << incomplete("123.456.789-0_");
        QTest::newRow("empty cpf") << cpf << "___.___.___-__"
                                   << "" << none;
        QTest::newRow("over-long cpf")
            << cpf << "123.456.789-091" << none << notInMask("123.456.789-091", "___.___.___-__");
        // A letter in a digit position counts as not matching the form.
        QTest::newRow("a letter where a digit goes")
            << cpf << "123.456.78a-09" << none << notInMask("123.456.78a-09", "___.___.___-__");
    }
    void storedValue()
    {
        QFETCH(QString, mask);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        try {
            // If toStored returns for a row that expects a refusal, one of the two checks fails;
            // if it throws, the message must match word for word.
            QCOMPARE(EditMask(mask).toStored(shown), stored);
            QVERIFY2(refusal.isEmpty(), "the value must be refused");
        } catch (const InputError &e) {
            QCOMPARE(e.message(), refusal);
        }
    }

    void shownValue()
    {
        const EditMask digitsOnly(QStringLiteral("\\(00\\)00000\\-0000;0;"));
        // Digits alone are laid into the pattern with its literals.
        QCOMPARE(digitsOnly.toShown(QStringLiteral("31987654321")),
                 QStringLiteral("(31)98765-4321"));
        const EditMask withLiterals(QStringLiteral("!\\(99\\)0000-0000;1;_"));
        // A value that already holds its literals is shown as it is stored.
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
        // The escapes and the leading ! drop out, and an empty blank part becomes a space after
        // the semicolon.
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
