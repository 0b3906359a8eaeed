/*
 * Drives the logged-in main window the way the front desk uses it, through the WorkstationTest
 * fixture. Each test starts from a database seeded with one professional, one insurer and one
 * patient, then logs in as that professional and expects the patient panel in front. The dialogs
 * are scripted: answers are queued in saveChoices and every dialog shown is recorded, so tests
 * check what was asked as well as what reached the database. The tests cover the search box focus,
 * a first new patient, and closing with unsaved typing on three different screens.
 */
#include "mainwindow.h"
#include "patientscreen.h"
#include "rvs.h"
#include "scripteddialogs.h"
#include "statusline.h"
#include "testdatabase.h"
#include "workstation.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The front desk's day as the staff meet it: the first actions after the login, and the
// way out with typing not yet saved.
class TestFrontDesk : public WorkstationTest
{
    Q_OBJECT

    QWidget *searchBox() const { return window->findChild<QLineEdit *>("ed_busca_pac"); }

private slots:
    void init()
    {
        TestDatabase::reset();
        // The seeded patient takes id 1, so the first patient made in a test gets id 2. The
        // password matches the login that follows.
        TestDatabase::run(QStringLiteral(
            "insert into c_prof (id_prof, nome_prof, senha_prof, status_prof, tipo_prof, "
            "email_prof) values (1, 'Ana Medica', 'Abc123', '1', '1', 'ana@clinica.com');\n"
            "insert into c_convenio (id_convenio, nome_convenio) values (1, 'Unimed');\n"
            "insert into c_paciente (Id_paciente, nome_pac) values (1, 'Maria Aparecida');"));
        QVERIFY(startWorkstation());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        logIn(window.get(), QStringLiteral("Ana Medica"), QStringLiteral("Abc123"));
        QCOMPARE(window->frontPanel()->objectName(), QStringLiteral("pn_pac"));
    }

    void cleanup() { stopWorkstation(); }

    // After leaving through Cadastro1 and coming back through ConsultaCadastro1, the focus must be
    // on the search box again.
    void theSearchBoxHasTheFocusAfterLoginAndOnEntering()
    {
        QVERIFY(searchBox()->hasFocus());
        window->findChild<QAction *>("Cadastro1")->trigger();
        window->findChild<QAction *>("ConsultaCadastro1")->trigger();
        QCOMPARE(window->frontPanel()->objectName(), QStringLiteral("pn_pac"));
        QVERIFY(searchBox()->hasFocus());
    }

    // Right after login, a new patient must save with no dialog at all. The store, the current
    // record and the status line must all show id 2.
    void aNewPatientRightAfterLoginIsStored()
    {
        click(window.get(), "bt_novo_pac");
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->texts().join('\n')));
        QVERIFY(window->findChild<QPushButton *>("bt_salva_pac")->isEnabled());
        type(window.get(), "dbe_nome_pac", QStringLiteral("Joana Nova"));
        click(window.get(), "bt_salva_pac");
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->texts().join('\n')));
        QCOMPARE(TestDatabase::scalar("select Id_paciente from c_paciente where "
                                      "nome_pac='Joana Nova'"),
                 QStringLiteral("2"));
        QCOMPARE(dm->cds_pac->value("Id_paciente").toInt(), 2);
        QCOMPARE(window->findChild<StatusLine *>("lb_status_pac")->text(),
                 QStringLiteral("Paciente 2 gravado."));
    }

    // Each row gives the screen to type on, the scripted answer, whether close() succeeds, the
    // stored count and the dialog texts. The professional save stops on the e-mail, so nothing is
    // stored and the window stays open. With nothing typed, nothing is asked and the window
    // closes.
    void closingWithUnsavedTypingAsks_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<Dialogs::SaveChoice>("choice");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("stored"); // select count(*) of what was typed
        QTest::addColumn<QStringList>("told");
        const QString patient =
            "Ha alteracoes nao gravadas em Paciente. Deseja gravar antes de sair?";
        QTest::newRow("patient, Salvar")
            << "patient" << Dialogs::SaveChoice::Save << true << "1" << QStringList{patient};
        QTest::newRow("patient, Descartar")
            << "patient" << Dialogs::SaveChoice::Discard << true << "0" << QStringList{patient};
        QTest::newRow("patient, Cancelar")
            << "patient" << Dialogs::SaveChoice::Cancel << false << "0" << QStringList{patient};
        QTest::newRow("insurer, Salvar")
            << "insurer" << Dialogs::SaveChoice::Save << true << "1"
            << QStringList{"Ha alteracoes nao gravadas em Convenio. Deseja gravar antes de sair?"};
        // A save that stops on an e-mail leaves the window open on its screen.
        QTest::newRow("professional, Salvar refused")
            << "professional" << Dialogs::SaveChoice::Save << false << "0"
            << QStringList{"Ha alteracoes nao gravadas em Profissional. Deseja gravar antes de "
                           "sair?",
                           "Email invalido"};
        QTest::newRow("nothing typed")
            << "" << Dialogs::SaveChoice::Cancel << true << "0" << QStringList{};
    }
    // Each branch types a new record and sets the count query for it. panel is where the window
    // must stand if closing is refused. For the professional, that panel is pn_cad_prof even
    // though ConsultaCadastro1 moved away after typing.
    void closingWithUnsavedTypingAsks()
    {
        QFETCH(QString, screen);
        QFETCH(Dialogs::SaveChoice, choice);
        QFETCH(bool, closed);
        QFETCH(QString, stored);
        QFETCH(QStringList, told);
        QString count;
        QString panel = QStringLiteral("pn_pac");
        if (screen == QLatin1String("patient")) {
            click(window.get(), "bt_novo_pac");
            type(window.get(), "dbe_nome_pac", QStringLiteral("Joana Nova"));
            count = "select count(*) from c_paciente where nome_pac='Joana Nova'";
        } else if (screen == QLatin1String("insurer")) {
            window->findChild<QAction *>("Cadastro1")->trigger();
            panel = QStringLiteral("pn_convenio_cad");
            click(window.get(), "bt_novo_conv");
            type(window.get(), "dbe_nome_convenio", QStringLiteral("Amil"));
            count = "select count(*) from c_convenio where nome_convenio='Amil'";
        } else if (screen == QLatin1String("professional")) {
            window->findChild<QAction *>("Cadastro2")->trigger();
            click(window.get(), "bt_novo_prof");
            type(window.get(), "DBEdit4", QStringLiteral("Zelia Nova"));
            window->findChild<QAction *>("ConsultaCadastro1")->trigger();
            panel = QStringLiteral("pn_cad_prof");
            count = "select count(*) from c_prof where nome_prof='Zelia Nova'";
        } else {
            count = "select count(*) from c_paciente where Id_paciente > 1";
        }
        // Only one answer is queued. The e-mail notice appears as a second shown text without
        // taking an answer.
        dialogs->saveChoices = {choice};
        // close() reports false when the close is refused, and the window then stays visible.
        QCOMPARE(window->close(), closed);
        QCOMPARE(dialogs->texts(), told);
        if (!told.isEmpty())
            QCOMPARE(dialogs->shown[0].kind, ScriptedDialogs::Shown::AskToSave);
        QCOMPARE(TestDatabase::scalar(count), stored);
        QCOMPARE(window->isVisible(), !closed);
        if (!closed) // what was typed is still there to finish
            QCOMPARE(window->frontPanel()->objectName(), panel);
    }
};

QTEST_MAIN(TestFrontDesk)
#include "tst_frontdesk.moc"
