/*
 * Drives each registry screen (patient, professional, insurer) through New, typing a name and Save
 * against a freshly seeded database. Afterwards it checks that no dialog appeared, that the saved
 * record is listed and current with the database's number, and that the name box still shows what
 * was typed. It also checks that the screen's StatusLine reports the save both as text and through
 * accessibility. A second test saves a pending edit and a new patient together and checks that the
 * line counts the extra change. init reseeds the database and builds the dialogs and data module
 * before each test. cleanup resets the screen first, since it was built on *dm.
 */
#include "insurerscreen.h"
#include "patientscreen.h"
#include "professionalscreen.h"
#include "screeninput.h"
#include "scripteddialogs.h"
#include "statusline.h"
#include "testdatabase.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

// After a save the record just saved stays in front, listed and current with the number the
// database gave it, and a line of the screen says so without a box to close.
class TestSavedRecord : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    // The screen under test, replaced in each test; cleanup resets it before dm.
    std::unique_ptr<QWidget> screen;
    // Collects the dialogs raised while it exists; the tests read its shown list and texts() from
    // it.
    std::unique_ptr<ScriptedDialogs> dialogs;

    // Maps a data row's kind to the data module's dataset for that screen. Any kind other than
    // patient or professional falls to the insurer list.
    ClientDataSet *list(const QString &kind) const
    {
        return kind == QLatin1String("patient")        ? dm->cds_pac
               : kind == QLatin1String("professional") ? dm->cds_prof
                                                       : dm->cds_convenio;
    }

private slots:
    void init()
    {
        // The seed below leaves two insurers, three patients and two professionals. The next
        // numbers the database gives are therefore 3, 4 and 3, as the data rows expect.
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral(
            "insert into c_convenio (id_convenio, nome_convenio) values (1, 'Unimed'), "
            "(2, 'Particular');\n"
            "insert into c_paciente (Id_paciente, nome_pac) values (1, 'Maria Aparecida'), "
            "(2, 'Ana Maria Souza'), (3, 'Carlos Mariano');\n"
            "insert into c_profissao (id_profissao, nome_profissao, nome_conselho) values "
            "(1, 'Medico', 'CRM');\n"
            "insert into c_prof (id_prof, nome_prof, profissao_prof, email_prof) values "
            "(1, 'Ana Beatriz', 1, 'ana@clinica.com'), (2, 'Bruno Lima', 1, "
            "'bruno@clinica.com');"));
        dialogs = std::make_unique<ScriptedDialogs>();
        dm = TestDatabase::makeDm();
    }

    void cleanup()
    {
        screen.reset();
        dm.reset();
        dialogs.reset();
    }

    void theSavedRecordStaysInFrontAndTheLineSaysSo_data()
    {
        QTest::addColumn<QString>("kind");
        // Typed into the name box after New; the box must still show it after the save.
        QTest::addColumn<QString>("name");   // what is typed into the name box
        QTest::addColumn<QString>("key");    // the list's number field
        QTest::addColumn<QString>("number"); // the number the database gives
        // The exact text the StatusLine must show, and also its accessible name.
        QTest::addColumn<QString>("told");
        // Expected record count of the list after the save. For patients the search lists three
        // seeded rows and the new one makes 4; the other screens list two and add one.
        QTest::addColumn<int>("rows");
        // The search for Maria does not find her: she stays listed all the same.
        QTest::newRow("patient outside the search") << "patient"
                                                    << "Joana Nova"
                                                    << "Id_paciente"
                                                    << "4"
                                                    << "Paciente 4 gravado." << 4;
        QTest::newRow("professional") << "professional"
                                      << "Zelia Nova"
                                      << "id_prof"
                                      << "3"
                                      << "Profissional 3 gravado." << 3;
        QTest::newRow("insurer") << "insurer"
                                 << "Amil"
                                 << "id_convenio"
                                 << "3"
                                 << "Convenio 3 gravado." << 3;
    }
    // Opens the screen for the kind, presses New, fills the name, saves and then checks the
    // dataset, the name box and the status line.
    void theSavedRecordStaysInFrontAndTheLineSaysSo()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, number);
        QFETCH(QString, told);
        QFETCH(int, rows);
        // Object names of the name box and the New and Save buttons, which differ per screen and
        // are filled by the branch below.
        const char *nameBox = nullptr;
        const char *newButton = nullptr;
        const char *saveButton = nullptr;
        // The patient screen is narrowed by a search first, so the saved record is not among the
        // rows that search returned.
        if (kind == QLatin1String("patient")) {
            auto *patients = new PatientScreen(*dm);
            screen.reset(patients);
            screen->show();
            type(patients, "ed_busca_pac", QStringLiteral("Maria"));
            click(patients, "bt_busca_pac");
            nameBox = "dbe_nome_pac";
            newButton = "bt_novo_pac";
            saveButton = "bt_salva_pac";
        } else if (kind == QLatin1String("professional")) {
            auto *professionals = new ProfessionalScreen(*dm);
            screen.reset(professionals);
            screen->show();
            // The other two screens are opened through enter() instead of a search.
            professionals->enter();
            nameBox = "DBEdit4";
            newButton = "bt_novo_prof";
            saveButton = "bt_salva_prof";
        } else {
            auto *insurers = new InsurerScreen(*dm);
            screen.reset(insurers);
            screen->show();
            insurers->enter();
            nameBox = "dbe_nome_convenio";
            newButton = "bt_novo_conv";
            saveButton = "bt_salva_convenio";
        }
        click(screen.get(), newButton);
        type(screen.get(), nameBox, name);
        // Only the professional case also fills dbe_mail_prof before saving.
        if (kind == QLatin1String("professional"))
            type(screen.get(), "dbe_mail_prof", QStringLiteral("zelia@clinica.com"));
        click(screen.get(), saveButton);

        // The failure message joins every dialog's text, so a stray box shows what it said.
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->texts().join('\n')));
        ClientDataSet *saved = list(kind);
        QCOMPARE(saved->recordCount(), rows);
        // The current record's key equals the new number, so the dataset moved onto the saved row
        // rather than staying on another.
        QCOMPARE(saved->value(key).toString(), number);
        QCOMPARE(control<QLineEdit>(screen.get(), QLatin1String(nameBox))->text(), name);
        // The first StatusLine found among the screen's children; its absence fails the test.
        auto *line = screen->findChild<StatusLine *>();
        QVERIFY(line);
        QCOMPARE(line->text(), told);
        // Read out over the accessibility bus as well.
        QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name), told);
    }

    // Edits the current listed patient through DBEdit6, then presses New and saves without saving
    // the edit first. One save must store both, and the line names the new patient and counts one
    // more change.
    void aSaveStoringSeveralChangesCountsThem()
    {
        auto *patients = new PatientScreen(*dm);
        screen.reset(patients);
        screen->show();
        click(patients, "bt_lista_pac");
        click(patients, "bt_editar_pac");
        type(patients, "DBEdit6", QStringLiteral("Mae Nova"));
        click(patients, "bt_novo_pac");
        type(patients, "dbe_nome_pac", QStringLiteral("Zeca Novo"));
        click(patients, "bt_salva_pac");
        QCOMPARE(patients->findChild<StatusLine *>("lb_status_pac")->text(),
                 QStringLiteral("Paciente 4 gravado. Mais 1 alteracao gravada."));
        // The new record, not the edited one, is current afterwards.
        QCOMPARE(dm->cds_pac->value("nome_pac").toString(), QStringLiteral("Zeca Novo"));
    }
};

QTEST_MAIN(TestSavedRecord)
#include "tst_savedrecord.moc"
