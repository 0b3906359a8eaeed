/*
 * Data-driven checks of FieldText, which turns typed text into a field's QVariant value or throws
 * InputError with a sentence that quotes the typed text. Each test builds a bare FieldDef through
 * fieldOf and varies only the kind, the digitCode flag or the size. It then compares the parsed
 * value or the thrown message with the table row. The cut tests also pass the text through parse,
 * so a text field's size limit must match FieldText::cut exactly.
 */
#include "field.h"
#include "inputerror.h"

#include <QTest>

// Typed text into field values: what is accepted, what is refused and with which words.
class TestFieldText : public QObject
{
    Q_OBJECT

    static FieldDef fieldOf(FieldKind kind, bool digitCode = false)
    {
        // The name is the same for every field, so rows differ only in kind and digitCode; the
        // size keeps its default unless a test sets it.
        FieldDef field;
        field.name = QStringLiteral("campo");
        field.kind = kind;
        field.digitCode = digitCode;
        return field;
    }

private slots:
    void refusalsArePortuguese_data()
    {
        // The kind is carried as an int and turned back into FieldKind in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Each refusal quotes the typed text in single quotes, then names the kind that was
        // expected.
        QTest::newRow("date") << int(FieldKind::Date) << "31/02/2020"
                              << "'31/02/2020' nao e uma data valida";
        QTest::newRow("integer") << int(FieldKind::Integer) << "12a"
                                 << "'12a' nao e um numero inteiro valido";
        // A BigInt field refuses a fractional part with the same message as Integer.
        QTest::newRow("big integer") << int(FieldKind::BigInt) << "1.5"
                                     << "'1.5' nao e um numero inteiro valido";
        QTest::newRow("decimal") << int(FieldKind::Double) << "doze"
                                 << "'doze' nao e um numero valido";
        QTest::newRow("time") << int(FieldKind::Time) << "25:00"
                              << "'25:00' nao e uma hora valida";
        QTest::newRow("date and time") << int(FieldKind::DateTime) << "31/02/2020 10:00"
                                       << "'31/02/2020 10:00' nao e uma data e hora valida";
        // Without digitCode, an Integer field refuses the hyphen that the cep rows below accept.
        QTest::newRow("an integer takes no hyphen") << int(FieldKind::Integer) << "30110-012"
                                                    << "'30110-012' nao e um numero inteiro valido";
    }
    void refusalsArePortuguese()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // This only checks that InputError is thrown; the parse is repeated below to read the
        // message, since this macro does not hand over the caught object.
        QVERIFY_THROWS_EXCEPTION(InputError, FieldText::parse(text, fieldOf(FieldKind(kind))));
        try {
            FieldText::parse(text, fieldOf(FieldKind(kind)));
        } catch (const InputError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void aCodeOfDigitsTakesItsSeparators_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("value"); // invalid: refused
        // On a digit-code field, separators between digit groups are dropped, so "30.110-012"
        // reads as the integer 30110012.
        QTest::newRow("cep with hyphen") << "30110-012" << QVariant(30110012);
        QTest::newRow("cep with dot and hyphen") << "30.110-012" << QVariant(30110012);
        QTest::newRow("cep in blocks") << " 30110 012 " << QVariant(30110012);
        QTest::newRow("digits only") << "30110012" << QVariant(30110012);
        // Refused: a doubled separator, a separator at the end, or any letter.
        QTest::newRow("two separators in a row") << "30110--012" << QVariant();
        QTest::newRow("trailing hyphen") << "30110-012-" << QVariant();
        QTest::newRow("letters") << "30110-01a" << QVariant();
    }
    void aCodeOfDigitsTakesItsSeparators()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, value);
        // Setting digitCode to true on an Integer field is what lets separators through.
        const FieldDef cep = fieldOf(FieldKind::Integer, true);
        if (value.isValid())
            QCOMPARE(FieldText::parse(typed, cep), value);
        else
            QVERIFY_THROWS_EXCEPTION(InputError, FieldText::parse(typed, cep));
    }

    void textsAreCutByCharacters_data()
    {
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("cut");
        // Sizes count characters, not UTF-16 units, and a cut never splits a character.
        QTest::newRow("plain") << "Professora" << 5 << "Profe";
        // With size 5, "abcd" plus the emoji is five characters but six UTF-16 units, so the emoji
        // is kept.
        QTest::newRow("emoji on the limit stays whole")
            << "abcd" + smile + "e" << 5 << "abcd" + smile;
        // "abcde" already fills the five characters, so the whole emoji is dropped rather than
        // half of it.
        QTest::newRow("emoji past the limit goes whole") << "abcde" + smile << 5 << "abcde";
        // Six emojis cut to five leave ten UTF-16 units.
        QTest::newRow("emojis only") << smile.repeated(6) << 5 << smile.repeated(5);
        // A size of 0 sets no limit.
        QTest::newRow("no size keeps all") << "abc" + smile << 0 << "abc" + smile;
    }
    void textsAreCutByCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(QString, cut);
        // cut is checked on its own, then through parse on a Text field of the same size, so both
        // paths must agree.
        QCOMPARE(FieldText::cut(text, size), cut);
        FieldDef field = fieldOf(FieldKind::Text);
        field.size = size;
        QCOMPARE(FieldText::parse(text, field).toString(), cut);
    }
};

QTEST_GUILESS_MAIN(TestFieldText)
#include "tst_fieldtext.moc"
