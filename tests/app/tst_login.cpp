/*
 * Drives the login screen the way a user meets it, against a test database of seven professionals
 * that covers each status, profile and password case. Each test gets its own workstation on the
 * login screen, started by init and stopped by cleanup. A test picks a professional, types a
 * password and clicks or presses Enter. It then checks which menu entries are visible, which panel
 * is at the front and which messages the scripted dialogs recorded. The profile code stored with
 * the professional decides the outcome, and commands the profile hides are also triggered directly
 * to show they change nothing.
 */
#include "dblookupcombobox.h"
#include "loginscreen.h"
#include "mainwindow.h"
#include "rvs.h"
#include "scripteddialogs.h"
#include "testdatabase.h"
#include "workstation.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

// The start of a run as a user meets it: login screen, professionals, password, profiles.
class TestLogin : public WorkstationTest
{
    Q_OBJECT

    QStringList visibleMenus() const
    {
        // Keeps the object names of the top-level menu bar entries that are visible, in menu bar
        // order, so the profile tests compare both which menus show and their order; an empty list
        // is the menu-less login state.
        QStringList names;
        for (QAction *action : window->menuBar()->actions())
            if (action->isVisible())
                names << action->objectName();
        return names;
    }

    void choose(const QString &name) { chooseProfessional(window.get(), name); }
    // The global qualifier is needed because this member has the same name and would otherwise
    // call itself.
    void typePassword(const QString &password) { ::typePassword(window.get(), password); }

private slots:
    // Runs once for the class, so every test shares these rows; each row is one case: status '0'
    // is inactive, one password is NULL, one empty, and one is ten characters long so a longer
    // typed one can be tried.
    void initTestCase()
    {
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral(
            "insert into c_prof (id_prof, nome_prof, senha_prof, status_prof, tipo_prof) values "
            "(1, 'Ana Medica', 'Abc123', '1', '1'),"
            "(2, 'Bia Recepcao', 'rec', '1', '2'),"
            "(3, 'Caio Tecnico', 'tec', '1', '3'),"
            "(4, 'Davi Inativo', 'x', '0', '1'),"
            "(5, 'Eva Sem Senha', NULL, '1', '1'),"
            "(6, 'Fabio Vazio', '', '1', '1'),"
            "(7, 'Gil Dez', '1234567890', '1', '1');"));
    }

    // A failed start fails the test before anything touches the window.
    void init() { QVERIFY(startWorkstation()); }

    void cleanup() { stopWorkstation(); }

    void startsOnTheLoginScreenWithoutMenus()
    {
        QCOMPARE(window->frontPanel()->objectName(), QStringLiteral("pn_login"));
        // The joined names are the failure message, so a menu shown too early is named in the
        // output.
        QVERIFY2(visibleMenus().isEmpty(), qPrintable(visibleMenus().join(',')));
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("Tolvana ")));
        QVERIFY(dm->cds_log->isActive());
        QVERIFY(window->findChild<QWidget *>("dbl_prof_log")->hasFocus());
        // Only active professionals are offered, by name.
        auto *list = window->findChild<DbLookupComboBox *>("dbl_prof_log");
        // Seven rows minus the one with status '0' leaves six entries.
        QCOMPARE(list->count(), 6);
        QCOMPARE(list->findText(QStringLiteral("Davi Inativo")), -1);
    }

    void patientGridOffersTheSixPrintCommands()
    {
        auto *popup = window->panel(QStringLiteral("pn_pac"))->findChild<QMenu *>("popup_pac");
        QStringList names;
        for (QAction *action : popup->actions())
            names << action->objectName();
        // Compared in the order the pop-up holds its actions, so a reordered menu fails too.
        QCOMPARE(names, QStringList({"Imprimeprontuario1", "Imprimeetiqueta1",
                                     "ImprimeetiquetaACOMPANHANTE1", "ImprimeetiquetadaPulseira1",
                                     "ImprimeOrientacoesdecatarata1", "ImprimeTermodeCatarata1"}));
    }

    void printersScreenShowsTheRolesAfterLogin()
    {
        typePassword(QStringLiteral("Abc123"));
        QTest::mouseClick(window->findChild<QPushButton *>("bt_acessar"), Qt::LeftButton);
        window->findChild<QAction *>("Impressoras1")->trigger();
        QCOMPARE(window->frontPanel()->objectName(), QStringLiteral("pn_impressoras"));
        // After the full-profile login the role labels show their start values: the A4 role empty,
        // the label and wristband roles filled.
        QCOMPARE(window->findChild<QLabel *>("lb_imp_a4")->text(), QString());
        QCOMPARE(window->findChild<QLabel *>("lb_imp_etic")->text(), QStringLiteral("slp440"));
        QCOMPARE(window->findChild<QLabel *>("lb_imp_pulseira")->text(),
                 QStringLiteral("ZDesigner GC420t"));
    }

    void profileDecidesMenusAndScreen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QString>("screen");
        // The full menu has five entries and leaves out attendance, which only profile 2 sees.
        QTest::newRow("profile 1: full menu")
            << "Ana Medica"
            << "Abc123"
            << QStringList{"Paciente1", "Convenio1", "Agenda1", "Profissional1",
                           "Preferenciasdosistema1"}
            << "pn_pac";
        QTest::newRow("profile 2: attendance only")
            << "Bia Recepcao"
            << "rec" << QStringList{"Atendimento1"} << "pn_atendimento";
        // Profile 3 with a right password shows no message yet changes neither the menus nor the
        // screen.
        QTest::newRow("profile 3: nothing happens") << "Caio Tecnico"
                                                    << "tec" << QStringList{} << "pn_login";
    }
    void profileDecidesMenusAndScreen()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QStringList, menus);
        QFETCH(QString, screen);
        choose(name);
        typePassword(password);
        QTest::mouseClick(window->findChild<QPushButton *>("bt_acessar"), Qt::LeftButton);
        QCOMPARE(visibleMenus(), menus);
        QCOMPARE(window->frontPanel()->objectName(), screen);
        QVERIFY2(dialogs->shown.isEmpty(), "a right password shows no message");
        // The patient list is not loaded by the login itself.
        QVERIFY(!dm->cds_pac->isActive());
    }

    // A hidden menu entry can still be triggered over the accessibility bus; what the
    // profile hides must do nothing.
    void hiddenCommandsDoNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("commands");
        // The seven commands of the full menu; before login attendance joins them, since nothing
        // at all may run then.
        const QStringList fullMenu{"ConsultaCadastro1", "Cadastro1", "abelas1",     "Abriragenda1",
                                   "Agendarpaciente1",  "Cadastro2", "Impressoras1"};
        // An empty name skips the login, so the commands fire on the bare login screen.
        QTest::newRow("before login") << ""
                                      << ""
                                      << "pn_login" << fullMenu + QStringList{"Atendimento1"};
        QTest::newRow("profile 2") << "Bia Recepcao"
                                   << "rec"
                                   << "pn_atendimento" << fullMenu;
        // Profile 1 sees everything but attendance, so only that command must do nothing.
        QTest::newRow("profile 1") << "Ana Medica"
                                   << "Abc123"
                                   << "pn_pac" << QStringList{"Atendimento1"};
    }
    void hiddenCommandsDoNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, screen);
        QFETCH(QStringList, commands);
        if (!name.isEmpty()) {
            choose(name);
            typePassword(password);
            QTest::mouseClick(window->findChild<QPushButton *>("bt_acessar"), Qt::LeftButton);
        }
        for (const QString &command : commands) {
            auto *action = window->findChild<QAction *>(command);
            // A missing action fails with its name instead of crashing on the null pointer.
            QVERIFY2(action, qPrintable(command));
            action->trigger();
            // Checked after every trigger, so any single command that switches panels is caught.
            QCOMPARE(window->frontPanel()->objectName(), screen);
        }
        QVERIFY(dialogs->shown.isEmpty());
    }

    void wrongPasswordsAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong") << "Ana Medica"
                               << "nada";
        // The stored password differs only in case, so the comparison must be case-sensitive.
        QTest::newRow("case differs") << "Ana Medica"
                                      << "abc123";
        // The stored password is a prefix of the typed one; the extra character must make it fail.
        QTest::newRow("longer than the stored one") << "Gil Dez"
                                                    << "1234567890X";
        // A professional with no password cannot log in with an empty entry, whether it is stored
        // as NULL or, in the next row, as an empty string.
        QTest::newRow("NULL password") << "Eva Sem Senha"
                                       << "";
        QTest::newRow("empty password") << "Fabio Vazio"
                                        << "";
    }
    void wrongPasswordsAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        choose(name);
        typePassword(password);
        QTest::mouseClick(window->findChild<QPushButton *>("bt_acessar"), Qt::LeftButton);
        // Exactly one message, with this text; any other dialog makes the list differ.
        QCOMPARE(dialogs->texts(), QStringList{"Dados incorretos... tente novamente"});
        // The password box is cleared for the next try.
        QVERIFY(window->findChild<QLineEdit *>("ed_senha_log")->text().isEmpty());
        QCOMPARE(window->frontPanel()->objectName(), QStringLiteral("pn_login"));
        QVERIFY(visibleMenus().isEmpty());
        // The login dataset still points at the chosen professional, so a retry needs only the
        // password.
        QCOMPARE(dm->cds_log->value("nome_prof").toString(), name);
    }

    void enterInThePasswordBoxLogsIn()
    {
        choose(QStringLiteral("Ana Medica"));
        // Choosing a professional moves the focus to the password box, which is where the Enter
        // below lands.
        QVERIFY(window->findChild<QLineEdit *>("ed_senha_log")->hasFocus());
        typePassword(QStringLiteral("Abc123"));
        QTest::keyClick(window->findChild<QLineEdit *>("ed_senha_log"), Qt::Key_Return);
        QCOMPARE(window->frontPanel()->objectName(), QStringLiteral("pn_pac"));
    }

    // Without a choice the list's current entry is checked, so that professional's password alone
    // logs in.
    void withoutAChoiceTheFirstProfessionalIsChecked()
    {
        typePassword(QStringLiteral("Abc123")); // Ana Medica is first by name
        QTest::mouseClick(window->findChild<QPushButton *>("bt_acessar"), Qt::LeftButton);
        QCOMPARE(window->frontPanel()->objectName(), QStringLiteral("pn_pac"));
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
