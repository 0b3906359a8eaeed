/*
 * Exercises DbEdit as a field editor bound to a dataset through a data source and a field name.
 * Each test seeds fresh data, builds dm, creates edits with editOn and then drives them with
 * simulated keys, focus events and dataset calls such as moveTo, post and applyUpdates. The checks
 * cover the text shown for the current row, the read-only state while nothing is open, the edit
 * and insert states that typing starts, the field size limit, input masks, refusals that
 * ScriptedDialogs captures, and Escape.
 */
#include "clinicdata.h"
#include "dbedit.h"
#include "inputerror.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QTest>

class TestDbEdit : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;

    // Binds a new edit to one field of the source and names it after the field. The test keeps
    // ownership in edits, so the edit lives until cleanup and a test can still check it after dm
    // is reset.
    DbEdit *editOn(DataSource *source, const QString &field)
    {
        auto *edit = new DbEdit;
        edit->setObjectName(field);
        edit->setDataSource(source);
        edit->setDataField(field);
        edits.emplace_back(edit);
        return edit;
    }
    // Selecting everything first makes the typed text replace the field's whole value instead of
    // being added to it.
    static void retype(DbEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Owns every edit that editOn makes, so a test never deletes its own widgets.
    std::vector<std::unique_ptr<DbEdit>> edits;

private slots:
    // Each test starts from freshly seeded data and a new dm, so no edit or change log carries
    // over from an earlier test.
    void init()
    {
        ClinicData::seed();
        dm = TestDatabase::makeDm();
    }
    void cleanup()
    {
        // The edits are destroyed before dm, while the source they are bound to still exists.
        edits.clear();
        dm.reset();
    }

    // The edit follows the dataset's current row: moving to row 2 swaps both texts, and a date
    // field shows day/month/year with a four-digit year.
    void showsTheCurrentRowWithDatesInShortForm()
    {
        DbEdit *name = editOn(dm->ds_pac, QStringLiteral("nome_pac"));
        DbEdit *born = editOn(dm->ds_pac, QStringLiteral("nascimento"));
        ClinicData::openPatients(*dm);
        QCOMPARE(name->text(), QStringLiteral("Maria da Silva"));
        QCOMPARE(born->text(), QStringLiteral("04/03/1950"));
        dm->cds_pac->moveTo(2);
        QCOMPARE(name->text(), QStringLiteral("Bruno Lima"));
        QCOMPARE(born->text(), QStringLiteral("01/12/1980"));
    }

    // An edit is read-only and empty while its dataset is closed, and it empties again when the
    // dataset closes, when its data source is set to null, or when dm is reset while the edit is
    // still bound. Binding it again brings back the current row's value.
    void closedDatasetShowsEmptyAndTakesNoTyping()
    {
        DbEdit *name = editOn(dm->ds_pac, QStringLiteral("nome_pac"));
        QVERIFY(name->text().isEmpty());
        QVERIFY(name->isReadOnly());
        ClinicData::openPatients(*dm);
        QVERIFY(!name->isReadOnly());
        dm->cds_pac->close();
        QVERIFY(name->text().isEmpty());
        QVERIFY(name->isReadOnly());
        ClinicData::openPatients(*dm);
        name->setDataSource(nullptr);
        QVERIFY2(name->text().isEmpty(), "unbinding empties the box");
        name->setDataSource(dm->ds_pac);
        QCOMPARE(name->text(), QStringLiteral("Maria da Silva"));
        dm.reset();
        QVERIFY2(name->text().isEmpty(), "the data module going away empties the box");
    }

    // The cursor is at the end of the bound text, so " Jr" is appended. Typing into a second edit
    // on the same row does not touch the first one's text.
    void typingStartsAnEditThatLeavingTheRowLogs()
    {
        DbEdit *name = editOn(dm->ds_pac, QStringLiteral("nome_pac"));
        DbEdit *mother = editOn(dm->ds_pac, QStringLiteral("mae_pac"));
        ClinicData::openPatients(*dm);
        QTest::keyClicks(name, QStringLiteral(" Jr"));
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);
        QCOMPARE(name->text(), QStringLiteral("Maria da Silva Jr"));
        QTest::keyClicks(mother, QStringLiteral("Rita"));
        QCOMPARE(name->text(), QStringLiteral("Maria da Silva Jr"));
        // Leaving the row writes both pending fields, and the change log counts the edited row
        // once, not once per field.
        dm->cds_pac->moveTo(1);
        QCOMPARE(dm->cds_pac->changeCount(), 1);
        QCOMPARE(name->text(), QStringLiteral("Ana Souza"));
        dm->cds_pac->moveTo(0);
        QCOMPARE(dm->cds_pac->value("nome_pac").toString(), QStringLiteral("Maria da Silva Jr"));
        QCOMPARE(dm->cds_pac->value("mae_pac").toString(), QStringLiteral("Rita"));
    }

    // With no rows, the first key starts an Insert instead of an Edit, and the post logs the new
    // row as one change.
    void typingIntoAnEmptyListStartsANewRow()
    {
        DbEdit *name = editOn(dm->ds_pac, QStringLiteral("nome_pac"));
        dm->cds_pac->open(); // the placeholder statement finds nobody
        QTest::keyClicks(name, QStringLiteral("Joao"));
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Insert);
        QCOMPARE(name->text(), QStringLiteral("Joao"));
        dm->cds_pac->post();
        QCOMPARE(dm->cds_pac->changeCount(), 1);
        QCOMPARE(dm->cds_pac->value("nome_pac").toString(), QStringLiteral("Joao"));
    }

    // The edit allows as many characters as the dataset field's size. Here that size is 20, so the
    // 26 characters typed are cut to "Professora de ensino", and that shortened text is what the
    // post stores.
    void takesNoMoreThanTheFieldSize()
    {
        DbEdit *job = editOn(dm->ds_pac, QStringLiteral("profissao")); // 20 here, 30 in the table
        ClinicData::openPatients(*dm);
        QTest::keyClicks(job, QStringLiteral("Professora de ensino medio"));
        QCOMPARE(job->text(), QStringLiteral("Professora de ensino"));
        dm->cds_pac->post();
        QCOMPARE(dm->cds_pac->value("profissao").toString(),
                 QStringLiteral("Professora de ensino"));
    }

    // Each row types before, then smile, then "x", into a field of 20 characters. Nineteen
    // characters plus smile fill the field, so only the "x" is refused. Twenty characters leave no
    // room for smile. Nineteen smiles are 38 UTF-16 units, yet a twentieth still fits, so the
    // limit counts characters and not units.
    void theSizeCountsCharactersNotHalves_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("kept");
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
        QTest::newRow("an emoji on the last character") << "Professora de ensin"
                                                        << "Professora de ensin" + smile;
        QTest::newRow("an emoji past the limit") << "Professora de ensino"
                                                 << "Professora de ensino";
        QTest::newRow("emojis only") << smile.repeated(19) << smile.repeated(20);
    }
    void theSizeCountsCharactersNotHalves()
    {
        QFETCH(QString, before);
        QFETCH(QString, kept);
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
        DbEdit *job = editOn(dm->ds_pac, QStringLiteral("profissao")); // 20 characters
        ClinicData::openPatients(*dm);
        job->selectAll();
        // Sending the whole string as one key event puts it in at once instead of one character at
        // a time, so smile arrives as a single character.
        QTest::sendKeyEvent(QTest::Click, job, Qt::Key_unknown, before, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, job, Qt::Key_unknown, smile, Qt::NoModifier);
        QTest::keyClicks(job, QStringLiteral("x"));
        QCOMPARE(job->text(), kept);
        dm->cds_pac->post();
        // Applying the updates and reopening shows that the value kept in the box also goes
        // through to the database unchanged.
        dm->cds_pac->applyUpdates();
        ClinicData::openPatients(*dm);
        QCOMPARE(dm->cds_pac->value("profissao").toString(), kept);
    }

    // Each row types into a masked field at position 0 and checks both the display and the stored
    // value. The patient fields ("pac") show blanks as underscores and store the literals. The
    // professional phones ("prof") show blanks as spaces and store only the digits. Digits typed
    // past the mask's end are dropped, a backspace after one digit clears the field so an empty
    // value is stored, and a partly filled mask makes the post fail.
    void masksShapeWhatIsStored_data()
    {
        QTest::addColumn<QString>("chain");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed"); // \b is a backspace
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        const auto row = [](const char *name, const char *chain, const char *field,
                            const char *typed, const char *shown, const char *stored) {
            QTest::newRow(name) << chain << field << typed << shown << stored << false;
        };
        const auto refused = [](const char *name, const char *chain, const char *field,
                                const char *typed, const char *shown) {
            QTest::newRow(name) << chain << field << typed << shown << QString() << true;
        };
        row("patient mobile keeps literals", "pac", "cel_pac", "31912345678", "(31)91234-5678",
            "(31)91234-5678");
        refused("short patient mobile", "pac", "cel_pac", "3133334444", "(31)33334-444_");
        refused("half a patient mobile", "pac", "cel_pac", "319876", "(31)9876_-____");
        row("patient mobile cleared", "pac", "cel_pac", "3\b", "(__)_____-____", "");
        row("over-long patient mobile", "pac", "cel_pac", "319123456789", "(31)91234-5678",
            "(31)91234-5678");
        row("patient land line", "pac", "tel_fixo_pac", "3132221111", "(31)3222-1111",
            "(31)3222-1111");
        refused("short patient land line", "pac", "tel_fixo_pac", "313222111", "(31)3222-111_");
        row("over-long patient land line", "pac", "tel_fixo_pac", "31322211119", "(31)3222-1111",
            "(31)3222-1111");
        row("professional mobile stores digits", "prof", "tel_cel_prof", "31912345678",
            "(31)91234-5678", "31912345678");
        refused("short professional mobile", "prof", "tel_cel_prof", "319876", "(31)9876 -    ");
        row("professional mobile cleared", "prof", "tel_cel_prof", "3\b", "(  )     -    ", "");
        row("over-long professional mobile", "prof", "tel_cel_prof", "319123456789",
            "(31)91234-5678", "31912345678");
        row("professional land line", "prof", "tel_fixo_prof", "3132221111", "(31)3222-1111",
            "3132221111");
        refused("short professional land line", "prof", "tel_fixo_prof", "313222111",
                "(31)3222-111 ");
        row("cpf", "prof", "cpf_prof", "12345678909", "123.456.789-09", "123.456.789-09");
        refused("short cpf", "prof", "cpf_prof", "1234567890", "123.456.789-0_");
        row("over-long cpf", "prof", "cpf_prof", "123456789091", "123.456.789-09",
            "123.456.789-09");
    }
    void masksShapeWhatIsStored()
    {
        QFETCH(QString, chain);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        ClientDataSet *ds = dm->clientDataSet(QStringLiteral("cds_") + chain);
        DbEdit *edit = editOn(dm->dataSource(QStringLiteral("ds_") + chain), field);
        ClinicData::openPatients(*dm);
        ds->open();
        ds->moveTo(1); // no phone yet
        QVERIFY2(!edit->inputMask().isEmpty(), "the field's mask is applied");
        // Typing from position 0 fills the mask's slots in order, skipping its literals.
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->displayText(), shown);
        // A refused post throws InputError, leaves the row in Edit and keeps the null field value.
        // The display still shows what was typed, so the user can correct it.
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(InputError, ds->post());
            QCOMPARE(ds->state(), ClientDataSet::State::Edit);
            QVERIFY2(ds->value(field).isNull(), "nothing the user did not see is stored");
        } else {
            ds->post();
            QCOMPARE(ds->value(field).toString(), stored);
        }
        QCOMPARE(edit->displayText(), shown);
    }

    // A partly filled phone is refused once focus leaves it. The message quotes the masked
    // display, the row stays in Edit and the text stays as typed.
    void aShortPhoneIsRefusedWhenLeftAndKeptForCorrection()
    {
        ScriptedDialogs dialogs;
        DbEdit *mobile = editOn(dm->ds_pac, QStringLiteral("cel_pac"));
        ClinicData::openPatients(*dm);
        dm->cds_pac->moveTo(1);
        mobile->setCursorPosition(0);
        QTest::keyClicks(mobile, QStringLiteral("3133334444"));
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(mobile, &leave);
        // Told once the event that moved the focus is done.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(dialogs.texts(), {QStringLiteral("'(31)33334-444_' esta incompleto: preencha "
                                                  "todas as posicoes ou apague o valor.")});
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);
        QCOMPARE(mobile->displayText(), QStringLiteral("(31)33334-444_"));

        // The "5" fills the last blank slot and makes the phone whole, so Return brings no second
        // message, and the post stores the masked value with its literals.
        QTest::keyClicks(mobile, QStringLiteral("5"));
        QTest::keyClick(mobile, Qt::Key_Return);
        QCOMPARE(dialogs.texts().size(), 1);
        dm->cds_pac->post();
        QCOMPARE(dm->cds_pac->value("cel_pac").toString(), QStringLiteral("(31)33334-4445"));
    }

    void storedMaskedValuesShowInTheMask()
    {
        DbEdit *patient = editOn(dm->ds_pac, QStringLiteral("cel_pac"));
        DbEdit *professional = editOn(dm->ds_prof, QStringLiteral("tel_cel_prof"));
        ClinicData::openPatients(*dm);
        dm->cds_prof->open();
        QCOMPARE(patient->displayText(), QStringLiteral("(31)98765-4321"));
        QCOMPARE(professional->displayText(), QStringLiteral("(31)99999-0000"));
    }

    // A date that does not exist is refused as soon as its last digit is typed, and it stays in
    // the box. Post throws an InputError whose message has no trailing period, unlike the dialog
    // text. Return shows the dialog again, and the row stays in Edit each time.
    void aBadDateIsRefusedAndTheRowStaysOpen()
    {
        ScriptedDialogs dialogs;
        DbEdit *born = editOn(dm->ds_pac, QStringLiteral("nascimento"));
        ClinicData::openPatients(*dm);
        retype(born, QStringLiteral("31/02/2000"));
        // Refused as soon as the date is whole, and again at every attempt to write it.
        QCOMPARE(dialogs.texts(), {QStringLiteral("'31/02/2000' nao e uma data valida.")});
        try {
            dm->cds_pac->post();
            QFAIL("a post with a date that does not exist must fail");
        } catch (const InputError &e) {
            QCOMPARE(e.message(), QStringLiteral("'31/02/2000' nao e uma data valida"));
        }
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);
        QCOMPARE(born->text(), QStringLiteral("31/02/2000"));

        QTest::keyClick(born, Qt::Key_Return);
        QCOMPARE(dialogs.texts(),
                 QStringList(2, QStringLiteral("'31/02/2000' nao e uma data valida.")));
        QCOMPARE(dm->cds_pac->state(), ClientDataSet::State::Edit);

        // After a valid date, Return writes it to the field as a QDate before any post, and the
        // post then logs one change.
        retype(born, QStringLiteral("28/02/2000"));
        QTest::keyClick(born, Qt::Key_Return);
        QCOMPARE(dm->cds_pac->value("nascimento").toDate(), QDate(2000, 2, 28));
        dm->cds_pac->post();
        QCOMPARE(dm->cds_pac->changeCount(), 1);
    }

    // The same hyphenated text is accepted by the CEP field and refused by the integer
    // house-number field.
    void aCepMayBeTypedWithItsHyphen_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("cep") << "cep_pac" << QString();
        QTest::newRow("house number") << "numero_pac"
                                      << "'30110-012' nao e um numero inteiro valido.";
    }
    void aCepMayBeTypedWithItsHyphen()
    {
        QFETCH(QString, field);
        QFETCH(QString, refusal);
        ScriptedDialogs dialogs;
        DbEdit *edit = editOn(dm->ds_pac, field);
        ClinicData::openPatients(*dm);
        retype(edit, QStringLiteral("30110-012"));
        QTest::keyClick(edit, Qt::Key_Return);
        if (!refusal.isEmpty()) {
            QCOMPARE(dialogs.texts(), {refusal});
            return;
        }
        QVERIFY(dialogs.texts().isEmpty());
        dm->cds_pac->post();
        // An empty result from applyUpdates is the success check. The database holds the CEP with
        // its hyphen removed.
        QVERIFY(dm->cds_pac->applyUpdates().isEmpty());
        QCOMPARE(TestDatabase::scalar("select cep_pac from c_paciente where Id_paciente=1"),
                 QStringLiteral("30110012"));
    }

    // Escape puts back the field's value and drops the typed text, so the post that follows logs
    // no change.
    void escapeGoesBackToTheFieldsValue()
    {
        DbEdit *name = editOn(dm->ds_pac, QStringLiteral("nome_pac"));
        ClinicData::openPatients(*dm);
        retype(name, QStringLiteral("Outra"));
        QTest::keyClick(name, Qt::Key_Escape);
        QCOMPARE(name->text(), QStringLiteral("Maria da Silva"));
        dm->cds_pac->post();
        QCOMPARE(dm->cds_pac->changeCount(), 0);
    }
};

QTEST_MAIN(TestDbEdit)
#include "tst_dbedit.moc"
