/*
 * Drives the professional registry screen through its buttons, boxes and keys on a freshly seeded
 * database, checking both the datasets and the stored rows. init seeds three professions with
 * their councils, five specialities and three professionals, then builds the ScriptedDialogs, the
 * Tdm and the screen and enters it; cleanup destroys them in reverse order. Before a save that may
 * ask a question, tests queue answers on dialogs, then compare the texts shown and read results
 * back with TestDatabase::scalar. The free helpers click, type, choose and items take a screen and
 * a child name, which lets the two-workstation test drive a second screen on its own Tdm.
 */
#include "clientdataset.h"
#include "dbgrid.h"
#include "dbimage.h"
#include "dblookupcombobox.h"
#include "dbtext.h"
#include "photobytes.h"
#include "professionalrules.h"
#include "professionalscreen.h"
#include "screeninput.h"
#include "scripteddialogs.h"
#include "testdatabase.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

namespace {

// A picture JPEG cannot squeeze: every pixel its own colour.
QImage noise(int width, int height)
{
    // Format_RGB32 expects the top byte of each pixel to be 0xff, which the OR below sets.
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed gives the same picture on every run, so the stored size checks repeat exactly.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return image;
}

} // namespace

// The professional registry, driven by its controls on the real database.
class TestProfessionalScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    // Built on *dm, so cleanup destroys it first.
    std::unique_ptr<ProfessionalScreen> screen;
    std::unique_ptr<ScriptedDialogs> dialogs;

    // Walks every cds_prof record in its current order, so after a sort the list comes out sorted.
    QStringList names() const
    {
        QStringList list;
        const int field = dm->cds_prof->fieldIndex("nome_prof");
        for (int i = 0; i < dm->cds_prof->recordCount(); ++i)
            list << dm->cds_prof->displayTextAt(i, field);
        return list;
    }

    // As the tests read it, this button is on after Novo or Editar and off after a successful
    // save.
    bool saveEnabled() const
    {
        return screen->findChild<QPushButton *>("bt_salva_prof")->isEnabled();
    }

    // The position comes from names(), so the move works under any sort order; a missing name
    // fails this helper only.
    void moveToProfessional(const QString &name)
    {
        const int index = names().indexOf(name);
        QVERIFY2(index >= 0, qPrintable(name));
        dm->cds_prof->moveTo(index);
    }

private slots:
    // The professions are Medico (CRM), Enfermeiro (COREN) and Tecnico em Enfermagem (COREN-MG,
    // eight characters). Medico has three specialities and the others one each, five in all. Ana
    // is a Medico with Catarata, and Bruno a Tecnico whose stored council is the six-character
    // "COREN-", not his profession's.
    void init()
    {
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral(
            "insert into c_profissao (id_profissao, nome_profissao, nome_conselho) values "
            "(1, 'Medico', 'CRM'), (2, 'Enfermeiro', 'COREN'), "
            "(3, 'Tecnico em Enfermagem', 'COREN-MG');\n"
            "insert into espec_prof (especialidade, profissao_id) values "
            "('Retina', 1), ('Catarata', 1), ('Glaucoma', 1), ('Obstetricia', 2), "
            "('Cirurgico', 3);\n"
            "insert into c_prof (id_prof, nome_prof, profissao_prof, conselho_prof, esp_prof, "
            "email_prof, mae_prof) values "
            "(1, 'Ana Beatriz', 1, 'CRM', 'Catarata', 'ana@clinica.com', 'Helena'),"
            "(2, 'Carlos Souza', 2, 'COREN', NULL, 'carlos@clinica.com', 'Rita'),"
            "(3, 'Bruno Lima', 3, 'COREN-', NULL, 'bruno@clinica.com', 'Vera');"));
        dialogs = std::make_unique<ScriptedDialogs>();
        dm = TestDatabase::makeDm();
        screen = std::make_unique<ProfessionalScreen>(*dm);
        screen->resize(1284, 741);
        screen->show();
        screen->enter();
    }

    // Reverse of init: the screen goes before the dm it was built on, and dialogs go last.
    void cleanup()
    {
        screen.reset();
        dm.reset();
        dialogs.reset();
    }

    void pickingAProfessionListsItsSpecialities_data()
    {
        QTest::addColumn<QString>("profession");
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("specialities");
        QTest::addColumn<QString>("council");
        QTest::addColumn<QString>("shown"); // Ana's stored first speciality, if listed
        // Enfermeiro lists only Obstetricia, so Ana's stored Catarata is not shown in the box,
        // though esp_prof keeps it.
        QTest::newRow("three, by name")
            << "Medico" << 1 << QStringList{"Catarata", "Glaucoma", "Retina"} << "CRM"
            << "Catarata";
        QTest::newRow("stored one not listed")
            << "Enfermeiro" << 2 << QStringList{"Obstetricia"} << "COREN"
            << "";
    }
    void pickingAProfessionListsItsSpecialities()
    {
        QFETCH(QString, profession);
        QFETCH(int, id);
        QFETCH(QStringList, specialities);
        QFETCH(QString, council);
        QFETCH(QString, shown);
        QCOMPARE(names().first(), QStringLiteral("Ana Beatriz"));
        // Before any profession is chosen, the box lists all five specialities.
        QCOMPARE(items(screen.get(), "dblc_especialidade").size(), 5);

        choose(screen.get(), "dblc_profissao", profession);
        // The query embeds the id as a quoted literal, for example profissao_id ='2' for
        // Enfermeiro, and must equal what ProfessionalRules::specialityStatement builds.
        QCOMPARE(dm->sq_espec->sqlText(),
                 QStringLiteral("select * from espec_prof where profissao_id ='%1' order by "
                                "especialidade")
                     .arg(id));
        QCOMPARE(ProfessionalRules::specialityStatement(id), dm->sq_espec->sqlText());
        QCOMPARE(items(screen.get(), "dblc_especialidade"), specialities);
        // Both speciality boxes carry the same list.
        QCOMPARE(items(screen.get(), "dblc_especialidade2"), specialities);
        QCOMPARE(screen->findChild<DbText *>("dbt_conselho")->text(), council);
        // Choosing a profession writes its id into the current record's profissao_prof.
        QCOMPARE(dm->cds_prof->value("profissao_prof").toInt(), id);
        // The first speciality survives the profession change even when the new list lacks it.
        QCOMPARE(dm->cds_prof->value("esp_prof").toString(), QStringLiteral("Catarata"));
        QCOMPARE(screen->findChild<DbLookupComboBox *>("dblc_especialidade")->text(), shown);
    }

    // The label shows the profession row's council, not conselho_prof: Bruno's stored "COREN-"
    // shows as "COREN-MG", with cds_profissao on id 3.
    void theCouncilLabelFollowsTheProfessional()
    {
        QCOMPARE(screen->findChild<DbText *>("dbt_conselho")->text(), QStringLiteral("CRM"));
        moveToProfessional(QStringLiteral("Bruno Lima"));
        QCOMPARE(screen->findChild<DbText *>("dbt_conselho")->text(), QStringLiteral("COREN-MG"));
        QCOMPARE(dm->cds_profissao->value("id_profissao").toInt(), 3);
    }

    // A new professional's label names the council a save would store: none until a
    // profession is chosen, not the one of the professional shown before.
    void aNewProfessionalsCouncilLabelSaysWhatWillBeStored_data()
    {
        QTest::addColumn<QString>("profession");
        QTest::addColumn<QString>("council");
        QTest::newRow("no profession chosen") << ""
                                              << "";
        QTest::newRow("a profession chosen") << "Medico"
                                             << "CRM";
    }
    void aNewProfessionalsCouncilLabelSaysWhatWillBeStored()
    {
        QFETCH(QString, profession);
        QFETCH(QString, council);
        auto *label = screen->findChild<DbText *>("dbt_conselho");
        // Bruno is shown first, so a label left over from him, COREN-MG, would be caught after
        // Novo.
        moveToProfessional(QStringLiteral("Bruno Lima"));
        QCOMPARE(label->text(), QStringLiteral("COREN-MG"));
        click(screen.get(), "bt_novo_prof");
        if (!profession.isEmpty())
            choose(screen.get(), "dblc_profissao", profession);
        QCOMPARE(label->text(), council);
        type(screen.get(), "DBEdit4", QStringLiteral("Zelia Nova"));
        type(screen.get(), "dbe_mail_prof", QStringLiteral("zelia@clinica.com"));
        click(screen.get(), "bt_salva_prof");
        QCOMPARE(dialogs->texts(), QStringList());
        // coalesce turns a null council into an empty string, so the no-profession row compares
        // equal to "".
        QCOMPARE(TestDatabase::scalar(
                     "select coalesce(conselho_prof,'') from c_prof where nome_prof='Zelia Nova'"),
                 council);
    }

    // A speciality name as long as the speciality list holds (25 characters) is stored
    // whole and shown by its box after the save.
    void aLongSpecialityIsStoredWholeAndShown_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::newRow("first speciality") << "dblc_especialidade"
                                          << "esp_prof";
        QTest::newRow("second speciality") << "dblc_especialidade2"
                                           << "esp_prof2";
    }
    void aLongSpecialityIsStoredWholeAndShown()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        const QString longName = QStringLiteral("Plastica Ocular e Orbitaç"); // 25 characters
        QCOMPARE(longName.size(), 25);
        // The long name is added for Medico after init, so choosing Medico under Editar reloads a
        // list that includes it.
        TestDatabase::run(QStringLiteral("insert into espec_prof (especialidade, profissao_id) "
                                         "values ('%1', 1)")
                              .arg(longName));
        click(screen.get(), "bt_edita_prof");
        choose(screen.get(), "dblc_profissao", QStringLiteral("Medico"));
        choose(screen.get(), qPrintable(box), longName);
        click(screen.get(), "bt_salva_prof");
        QCOMPARE(dialogs->texts(), QStringList());
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("select %1 from c_prof where id_prof=1").arg(column)),
                 longName);
        // Moving onto Ana again makes the box show the stored value rather than the one just
        // picked.
        moveToProfessional(QStringLiteral("Ana Beatriz"));
        QCOMPARE(screen->findChild<DbLookupComboBox *>(box)->text(), longName);
    }

    // Choosing Enfermeiro without Editar and then entering again must keep its list in both boxes,
    // leave no pending change and keep profissao_prof 1 in the table.
    void reenteringKeepsTheChosenProfessionsSpecialities()
    {
        choose(screen.get(), "dblc_profissao", QStringLiteral("Enfermeiro"));
        screen->enter();
        QCOMPARE(items(screen.get(), "dblc_especialidade"), QStringList{"Obstetricia"});
        QCOMPARE(items(screen.get(), "dblc_especialidade2"), QStringList{"Obstetricia"});
        QCOMPARE(dm->cds_prof->changeCount(), 0);
        QCOMPARE(TestDatabase::scalar("select profissao_prof from c_prof where id_prof=1"),
                 QStringLiteral("1"));
    }

    // Councils are cut to six characters on save: "COREN-MG" has eight and is stored as "COREN-",
    // while "CRM" stays whole. Without a profession the column stays null, which coalesce shows as
    // "(null)".
    void saveStoresTheOwnProfessionsCouncil_data()
    {
        QTest::addColumn<QString>("profession");
        QTest::addColumn<QString>("stored");
        QTest::newRow("short council") << "Medico"
                                       << "CRM";
        QTest::newRow("seven or more characters cut to six") << "Tecnico em Enfermagem"
                                                             << "COREN-";
        QTest::newRow("no profession, no council") << ""
                                                   << "(null)";
    }
    void saveStoresTheOwnProfessionsCouncil()
    {
        QFETCH(QString, profession);
        QFETCH(QString, stored);
        // The last profession shown is not the new professional's.
        moveToProfessional(QStringLiteral("Bruno Lima"));
        click(screen.get(), "bt_novo_prof");
        QVERIFY(saveEnabled());
        type(screen.get(), "DBEdit4", QStringLiteral("Zelia Nova"));
        if (!profession.isEmpty())
            choose(screen.get(), "dblc_profissao", profession);
        type(screen.get(), "dbe_mail_prof", QStringLiteral("zelia@clinica.com"));
        click(screen.get(), "bt_salva_prof");
        QCOMPARE(dialogs->texts(), QStringList());
        QVERIFY(!saveEnabled());
        QCOMPARE(TestDatabase::scalar(
                     "select coalesce(conselho_prof,'(null)') from c_prof where nome_prof='Zelia "
                     "Nova'"),
                 stored);
        // The refreshed list shows the id the database gave.
        moveToProfessional(QStringLiteral("Zelia Nova"));
        // The seeded rows use ids 1 to 3, so the new row gets 4, which the reloaded list must
        // show.
        QCOMPARE(dm->cds_prof->value("id_prof").toInt(), 4);
    }

    // Phones are stored as the digits typed, and the CPF gains its dots and dash, so 52601815906
    // becomes 526.018.159-06. The UF box accepts BA even though its list holds only AL, ES, MG,
    // RJ, RN and SP.
    void typedValuesAreStoredAsTheirBoxesShape_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::newRow("mobile, digits only") << "dbe_cel_prof"
                                             << "31988761234"
                                             << "tel_cel_prof"
                                             << "31988761234";
        QTest::newRow("land line, digits only") << "dbe_tel_prof"
                                                << "3133512200"
                                                << "tel_fixo_prof"
                                                << "3133512200";
        QTest::newRow("CPF with its literals") << "dbe_cpf"
                                               << "52601815906"
                                               << "cpf_prof"
                                               << "526.018.159-06";
        QTest::newRow("UF not among the items") << "dbc_crm_prof"
                                                << "BA"
                                                << "uf_conselho"
                                                << "BA";
    }
    // Each row edits Ana, types into one box and saves, then reads the stored column back as text.
    void typedValuesAreStoredAsTheirBoxesShape()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        // Confirms BA is absent from the items before it is typed.
        QCOMPARE(items(screen.get(), "dbc_crm_prof"),
                 QStringList({"AL", "ES", "MG", "RJ", "RN", "SP"}));
        click(screen.get(), "bt_edita_prof");
        type(screen.get(), qPrintable(box), typed);
        click(screen.get(), "bt_salva_prof");
        QCOMPARE(dialogs->texts(), QStringList());
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("select %1 from c_prof where id_prof=1").arg(column)),
                 stored);
    }

    // A CPF whose check digits fail is asked about when it is typed; a professional whose
    // stored CPF was already wrong is saved without a word while it stays as it is.
    void aWrongCpfIsAskedAboutOnlyWhenItIsTyped()
    {
        // The bad CPF is written to the table directly, so it was never typed on this screen.
        TestDatabase::run(
            QStringLiteral("update c_prof set cpf_prof='111.111.111-11' where id_prof=1;"));
        click(screen.get(), "bt_cancela_prof");
        click(screen.get(), "bt_edita_prof");
        // Only the mother's name changes; the stored CPF stays as it is, and the save must ask
        // nothing.
        type(screen.get(), "dbe_mae", QStringLiteral("Helena Maria"));
        click(screen.get(), "bt_salva_prof");
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->texts().join('\n')));
        QCOMPARE(TestDatabase::scalar("select mae_prof from c_prof where id_prof=1"),
                 QStringLiteral("Helena Maria"));

        click(screen.get(), "bt_edita_prof");
        type(screen.get(), "dbe_cpf", QStringLiteral("12345678900"));
        // Answers are queued before the click; this No is taken by the CPF question.
        dialogs->answers << Dialogs::Answer::No;
        click(screen.get(), "bt_salva_prof");
        QCOMPARE(dialogs->texts(),
                 QStringList{"CPF invalido (digitos verificadores nao conferem). Gravar assim "
                             "mesmo?"});
        QVERIFY(saveEnabled());
        QVERIFY(dm->cds_prof->isEditing());
        // After No, the record stays in edit with the typed digits shown in their masked form, and
        // the table is unchanged.
        QCOMPARE(screen->findChild<QLineEdit *>("dbe_cpf")->text(),
                 QStringLiteral("123.456.789-00"));
        QCOMPARE(TestDatabase::scalar("select cpf_prof from c_prof where id_prof=1"),
                 QStringLiteral("111.111.111-11"));

        dialogs->answers << Dialogs::Answer::Yes;
        click(screen.get(), "bt_salva_prof");
        // The second save asks again and takes the queued Yes, making two texts in all, then
        // stores the masked CPF.
        QCOMPARE(dialogs->texts().size(), 2);
        QVERIFY(!saveEnabled());
        QCOMPARE(TestDatabase::scalar("select cpf_prof from c_prof where id_prof=1"),
                 QStringLiteral("123.456.789-00"));
    }

    // 52601815907 differs from the accepted 52601815906 only in its last digit.
    void aNewProfessionalWithAWrongCpfIsAskedAbout()
    {
        click(screen.get(), "bt_novo_prof");
        type(screen.get(), "DBEdit4", QStringLiteral("Zelia Nova"));
        type(screen.get(), "dbe_cpf", QStringLiteral("52601815907"));
        type(screen.get(), "dbe_mail_prof", QStringLiteral("zelia@clinica.com"));
        dialogs->answers << Dialogs::Answer::No;
        click(screen.get(), "bt_salva_prof");
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(dialogs->texts()[0].startsWith(QStringLiteral("CPF invalido")));
        QCOMPARE(TestDatabase::scalar("select count(*) from c_prof"), QStringLiteral("3"));
        // With No the row is not inserted, and cds_prof stays in Insert, keeping what was typed.
        QCOMPARE(dm->cds_prof->state(), ClientDataSet::State::Insert);
        // Corrected, it is stored without a question.
        type(screen.get(), "dbe_cpf", QStringLiteral("52601815906"));
        click(screen.get(), "bt_salva_prof");
        // Still one text, since the corrected CPF raised no new question.
        QCOMPARE(dialogs->texts().size(), 1);
        QCOMPARE(TestDatabase::scalar("select cpf_prof from c_prof where nome_prof='Zelia Nova'"),
                 QStringLiteral("526.018.159-06"));
    }

    void anInvalidEmailIsRefusedAndTheBoxTakesTheFocus()
    {
        click(screen.get(), "bt_edita_prof");
        type(screen.get(), "dbe_mae", QStringLiteral("Helena Maria"));
        type(screen.get(), "dbe_mail_prof", QStringLiteral("ana@c.com"));
        click(screen.get(), "bt_salva_prof");
        QCOMPARE(dialogs->texts(), QStringList{"Email invalido"});
        // The refusal leaves focus on the email box and the record in edit, and it leaves the
        // table untouched, including the mother's name typed in the same edit.
        QCOMPARE(screen->focusWidget(), screen->findChild<QWidget *>("dbe_mail_prof"));
        QVERIFY(saveEnabled());
        QVERIFY(dm->cds_prof->isEditing());
        QCOMPARE(TestDatabase::scalar("select mae_prof from c_prof where id_prof=1"),
                 QStringLiteral("Helena"));

        type(screen.get(), "dbe_mail_prof", QStringLiteral("ana@clinica.med.br"));
        click(screen.get(), "bt_salva_prof");
        // Still one message, since the second save raised none.
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(TestDatabase::scalar("select concat(mae_prof,' ',email_prof) from c_prof where "
                                      "id_prof=1"),
                 QStringLiteral("Helena Maria ana@clinica.med.br"));
    }

    void saveAfterLeavingTheEditedRowIsRefused()
    {
        click(screen.get(), "bt_edita_prof");
        type(screen.get(), "dbe_mae", QStringLiteral("Helena Maria"));
        // next() moves cds_prof off the edited row. The expected message reports the dataset as
        // not in edit or insert mode, and nothing is stored.
        dm->cds_prof->next();
        click(screen.get(), "bt_salva_prof");
        QCOMPARE(dialogs->texts(), QStringList{"cds_prof: Dataset not in edit or insert mode."});
        QVERIFY(saveEnabled());
        QCOMPARE(TestDatabase::scalar("select mae_prof from c_prof where id_prof=1"),
                 QStringLiteral("Helena"));
        // The pending change goes with a later save that starts from Editar.
        click(screen.get(), "bt_edita_prof");
        click(screen.get(), "bt_salva_prof");
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(TestDatabase::scalar("select mae_prof from c_prof where id_prof=1"),
                 QStringLiteral("Helena Maria"));
    }

    // Column 1 is the name. The first click sorts ascending; the second switches to the
    // nome_prof_DESC index, puts the cursor on the first record and bolds the title; the third
    // returns to ascending.
    void threeTitleClicksSortByName()
    {
        auto *grid = screen->findChild<DbGrid *>("dbg_prof");
        const QStringList ascending{"Ana Beatriz", "Bruno Lima", "Carlos Souza"};
        const QStringList descending{"Carlos Souza", "Bruno Lima", "Ana Beatriz"};
        emit grid->titleClick(1);
        QCOMPARE(names(), ascending);
        emit grid->titleClick(1);
        QCOMPARE(dm->cds_prof->indexName(), QStringLiteral("nome_prof_DESC"));
        QCOMPARE(names(), descending);
        QCOMPARE(dm->cds_prof->recNo(), 0);
        QVERIFY(grid->titleFont(1).bold());
        emit grid->titleClick(1);
        QCOMPARE(names(), ascending);
    }

    // A second Tdm and screen read the same rows before the first screen saves, so the second edit
    // starts from an older copy of Ana. Its save must store nothing and report the professional's
    // name and id, the unsaved value and the other workstation. It must then reload the record
    // with the first screen's value and leave edit.
    void secondWorkstationIsToldWhatWasNotSaved()
    {
        auto other = TestDatabase::makeDm();
        ProfessionalScreen otherScreen(*other);
        otherScreen.show();
        // enter loads Ana before the first save, so both screens start from the same row.
        otherScreen.enter();

        click(screen.get(), "bt_edita_prof");
        type(screen.get(), "dbe_mae", QStringLiteral("Primeira"));
        click(screen.get(), "bt_salva_prof");
        QVERIFY(dialogs->shown.isEmpty());

        click(&otherScreen, "bt_edita_prof");
        type(&otherScreen, "dbe_mae", QStringLiteral("Segunda"));
        click(&otherScreen, "bt_salva_prof");
        QCOMPARE(dialogs->shown.size(), 1);
        const QString told = dialogs->shown[0].text;
        QVERIFY2(told.contains(QStringLiteral("Profissional \"Ana Beatriz\"")) &&
                     told.contains("ID do profissional: 1") &&
                     told.contains(QStringLiteral("Segunda")) &&
                     told.contains(QStringLiteral("outra estacao")),
                 qPrintable(told));
        QCOMPARE(TestDatabase::scalar("select mae_prof from c_prof where id_prof=1"),
                 QStringLiteral("Primeira"));
        QCOMPARE(other->cds_prof->value("mae_prof").toString(), QStringLiteral("Primeira"));
        QVERIFY(!otherScreen.findChild<QPushButton *>("bt_salva_prof")->isEnabled());
    }

    // Both paste shortcuts must paste.
    void aPastedPictureIsStoredAsAJpegThatFits_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier);
        QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
    }
    // key and modifiers travel as ints in the data table and are cast back for keyClick.
    void aPastedPictureIsStoredAsAJpegThatFits()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // Noise at 800 by 600 compresses poorly as JPEG, so the picture must be scaled down to fit
        // the column.
        QApplication::clipboard()->setImage(noise(800, 600));
        click(screen.get(), "bt_edita_prof");
        auto *photo = screen->findChild<DbImage *>("DBImage2");
        photo->setFocus();
        QTest::keyClick(photo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The paste alone, before any save, puts cds_prof into edit.
        QVERIFY2(dm->cds_prof->isEditing(), "a paste starts editing");
        QVERIFY(!photo->image().isNull());
        click(screen.get(), "bt_salva_prof");
        QCOMPARE(dialogs->texts(), QStringList());

        const int length =
            TestDatabase::scalar("select length(foto_prof) from c_prof where id_prof=1").toInt();
        // The stored photo must be non-empty and at most 65535 bytes.
        QVERIFY2(length > 0 && length <= 65535, qPrintable(QString::number(length)));
        // scalar returns text, so the bytes come back through hex() and are decoded here.
        const QByteArray bytes = QByteArray::fromHex(
            TestDatabase::scalar("select hex(foto_prof) from c_prof where id_prof=1").toLatin1());
        const QImage stored = QImage::fromData(bytes, "JPEG");
        QVERIFY(!stored.isNull());
        QVERIFY(stored.width() < 800); // scaled down to fit
        // 800 by 600 is 4:3, so width times 3 should equal height times 4. The tolerance of 4
        // allows rounding: 533 by 400 gives 1599 against 1600.
        QVERIFY2(qAbs(stored.width() * 3 - stored.height() * 4) <= 4, "proportions kept");
        // The screen shows the picture as stored, not the one pasted.
        QCOMPARE(photo->image().size(), stored.size());
    }

    void cutEmptiesThePhotoAndKeepsItOnTheClipboard()
    {
        QImage small(40, 30, QImage::Format_RGB32);
        small.fill(Qt::darkCyan);
        // jpegWithin is called directly; a 40 by 30 solid picture fits as it is, so its size is
        // kept.
        const QByteArray jpeg = PhotoBytes::jpegWithin(small);
        QCOMPARE(QImage::fromData(jpeg).size(), small.size()); // a small picture keeps its size
        QApplication::clipboard()->setImage(small);
        auto *photo = screen->findChild<DbImage *>("DBImage2");
        photo->setFocus();
        click(screen.get(), "bt_edita_prof");
        QTest::keyClick(photo, Qt::Key_V, Qt::ControlModifier);
        // The first save stores the small photo, so the cut below has something to remove.
        click(screen.get(), "bt_salva_prof");
        // Clearing the clipboard proves that the image found there later came from the cut.
        QApplication::clipboard()->clear();
        click(screen.get(), "bt_edita_prof");
        // Shift+Delete cuts: the record enters edit, and the picture moves to the clipboard.
        QTest::keyClick(photo, Qt::Key_Delete, Qt::ShiftModifier);
        QVERIFY(dm->cds_prof->isEditing());
        QCOMPARE(QApplication::clipboard()->image().size(), small.size());
        click(screen.get(), "bt_salva_prof");
        QCOMPARE(dialogs->texts(), QStringList());
        // Once the cut is saved, foto_prof is null, so length gives null and coalesce turns it
        // into "(null)".
        QCOMPARE(TestDatabase::scalar(
                     "select coalesce(length(foto_prof),'(null)') from c_prof where id_prof=1"),
                 QStringLiteral("(null)"));
    }
};

// Builds main around the test class; the moc include follows because the Q_OBJECT class is
// declared in this file.
QTEST_MAIN(TestProfessionalScreen)
#include "tst_professionalscreen.moc"
