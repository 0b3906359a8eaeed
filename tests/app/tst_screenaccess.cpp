/*
 * Checks the rule that says which panels each login may use, and the enabled state the window
 * gives those panels. Nothing done to a forbidden panel may reach the database, open a dialog or
 * window, or change the front panel. A message handler kept for the whole case collects the
 * connection's traced statements, and tests turn tracing on only around the steps they judge. Each
 * test runs on a freshly started workstation.
 */
#include "mainwindow.h"
#include "rvs.h"
#include "screenaccess.h"
#include "scripteddialogs.h"
#include "tdm.h"
#include "testdatabase.h"
#include "workstation.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using Profile = std::optional<LoginOutcome>;
// Lets the data tables carry std::optional<LoginOutcome>; an empty value stands for no login.
Q_DECLARE_METATYPE(Profile)

namespace {

// The ten panels that the rule and the window are checked against, in the order the tests walk
// them.
const QStringList allPanels{"pn_login",        "pn_pac",         "pn_convenio_cad", "pn_tabela",
                            "pn_abrir_agenda", "pn_agendamento", "pn_cad_prof",     "pn_acesso",
                            "pn_impressoras",  "pn_atendimento"};

// Statements sent while a test looks, counted from the connection's trace.
QStringList sentStatements;
// Set in initTestCase and reinstalled in cleanupTestCase; every message outside the SQL category
// is passed on to it.
QtMessageHandler previousHandler = nullptr;

void countStatements(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only tolvana.sql messages count as statements; they are collected and not passed on.
    if (context.category && qstrcmp(context.category, "tolvana.sql") == 0) {
        sentStatements << message;
        return;
    }
    previousHandler(type, context, message);
}

} // namespace

// A screen the login may not use does nothing, whatever presses its buttons: keys, the
// mouse or a screen reader's "Press" over the accessibility bus.
class TestScreenAccess : public WorkstationTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral(
            "insert into c_convenio (id_convenio, nome_convenio) values (1, 'UNIMED');\n"
            "insert into c_paciente (Id_paciente, nome_pac, convenio) values "
            "(1, 'JOANA FERREIRA', 1), (2, 'MARIA DAS DORES', 1);\n"
            "insert into c_prof (id_prof, nome_prof, senha_prof, status_prof, tipo_prof) values "
            "(1, 'Ana Medica', 'Abc123', '1', '1'), (2, 'Bia Recepcao', 'rec', '1', '2');\n"
            "insert into agenda (id_profissional, data_agenda, hora_agenda, nome_pac_agenda) "
            "values (1, curdate(), '10:00:00', 'JOANA FERREIRA');"));
        // Kept for the whole case; each test clears sentStatements right after turning tracing on,
        // so older messages never count.
        previousHandler = qInstallMessageHandler(countStatements);
    }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void init() { QVERIFY(startWorkstation()); }
    void cleanup() { stopWorkstation(); }

    void rule_data()
    {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<QStringList>("allowed");
        QTest::newRow("no login") << Profile() << QStringList{"pn_login"};
        QTest::newRow("profile 1")
            << Profile(LoginOutcome::FullMenu)
            << QStringList{"pn_login",    "pn_pac",          "pn_convenio_cad",
                           "pn_tabela",   "pn_abrir_agenda", "pn_agendamento",
                           "pn_cad_prof", "pn_acesso",       "pn_impressoras"};
        QTest::newRow("profile 2")
            << Profile(LoginOutcome::AttendanceOnly) << QStringList{"pn_login", "pn_atendimento"};
        // A refused login allows the same as no login: only pn_login.
        QTest::newRow("refused") << Profile(LoginOutcome::Refused) << QStringList{"pn_login"};
    }
    void rule()
    {
        QFETCH(Profile, profile);
        QFETCH(QStringList, allowed);
        for (const QString &panel : allPanels)
            QVERIFY2(ScreenAccess::allows(profile, panel) == allowed.contains(panel),
                     qPrintable(panel));
        // A panel name outside the list is refused for every profile.
        QVERIFY(!ScreenAccess::allows(profile, u"pn_unknown"));
    }

    // The window disables what the login may not use, and the login enables what it may.
    void screensFollowTheLogin_data() { rule_data(); }
    void screensFollowTheLogin()
    {
        QFETCH(Profile, profile);
        QFETCH(QStringList, allowed);
        // With no profile nothing is applied, so the window stays as it started.
        if (profile)
            window->applyProfile(*profile);
        for (const QString &panel : allPanels) {
            QWidget *screen = window->panel(panel);
            QVERIFY2(screen, qPrintable(panel));
            // isEnabledTo is measured against the window, so a panel disabled by itself or by any
            // parent below the window counts as disabled.
            QVERIFY2(screen->isEnabledTo(window.get()) == allowed.contains(panel),
                     qPrintable(panel));
        }
    }

    void nothingActsOnAScreenTheLoginMayNotUse_data()
    {
        QTest::addColumn<Profile>("profile");
        QTest::newRow("no login") << Profile();
        QTest::newRow("profile 2") << Profile(LoginOutcome::AttendanceOnly);
    }
    void nothingActsOnAScreenTheLoginMayNotUse()
    {
        QFETCH(Profile, profile);
        if (profile)
            window->applyProfile(*profile);
        QWidget *front = window->frontPanel();
        // Should a press open a modal window, close it so the test goes on and fails.
        QStringList modals;
        // Every 50 ms any active modal widget is recorded and closed, so a modal loop started by a
        // press cannot block the test; the list must stay empty.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modals << modal->objectName();
                modal->close();
            }
        });
        closer.start(50);
        // Tracing is on only around the presses, and the list is cleared after it is turned on, so
        // only statements the presses cause are counted.
        dm->my_tolvana.setTraceStatements(true);
        sentStatements.clear();

        int pressed = 0;
        for (const QString &panel : allPanels) {
            if (ScreenAccess::allows(profile, panel))
                continue;
            QWidget *screen = window->panel(panel);
            for (QAbstractButton *button : screen->findChildren<QAbstractButton *>()) {
                QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(button);
                QVERIFY(reader);
                // Buttons without an action interface still get the key and the click, but they do
                // not add to pressed.
                if (QAccessibleActionInterface *actions = reader->actionInterface()) {
                    actions->doAction(QAccessibleActionInterface::pressAction());
                    ++pressed;
                }
                QTest::keyClick(button, Qt::Key_Space);
                QTest::mouseClick(button, Qt::LeftButton);
            }
            // Keys reach whatever has the focus, as a user's or the bus's typing does; the
            // screen in front, which the login may use, answers them as it should (Enter in
            // the login list goes on to the password, Enter there tries the login).
            for (QWidget *control : screen->findChildren<QWidget *>()) {
                control->setFocus();
                // Setting focus may leave it elsewhere, for example on a disabled control. Keys go
                // only where focus landed outside the front panel, since that panel answers its
                // own keys.
                if (QWidget *focus = QApplication::focusWidget();
                    focus && !front->isAncestorOf(focus)) {
                    QTest::keyClick(focus, Qt::Key_Return);
                    QTest::keyClick(focus, Qt::Key_Delete, Qt::ControlModifier);
                }
            }
            for (QAction *action : screen->findChildren<QAction *>())
                action->trigger();
            // Lets queued events from these presses run before the next panel.
            QCoreApplication::processEvents();
        }
        dm->my_tolvana.setTraceStatements(false);

        // More than 40 accessible presses show the loop reached the forbidden panels' buttons
        // instead of passing over an empty set.
        QVERIFY(pressed > 40);
        QVERIFY2(sentStatements.isEmpty(), qPrintable(sentStatements.join(QLatin1Char('\n'))));
        QCOMPARE(dialogs->texts(), QStringList());
        QCOMPARE(modals, QStringList());
        QCOMPARE(window->frontPanel(), front);
        // Apart from the main window, no top-level widget may be left visible.
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(top == window.get() || !top->isVisible(), qPrintable(top->objectName()));
    }

    // The menu commands themselves refuse a screen the login may not use.
    void menuCommandsRefuseAScreenTheLoginMayNotUse()
    {
        window->applyProfile(LoginOutcome::AttendanceOnly);
        dm->my_tolvana.setTraceStatements(true);
        sentStatements.clear();
        // Profile 2 may use only pn_login and pn_atendimento, so each of these commands must be
        // refused without a statement, leaving pn_atendimento in front.
        window->enter(QStringLiteral("pn_pac"));
        window->enter(QStringLiteral("pn_agendamento"));
        window->schedulePatient(1);
        window->enter(QStringLiteral("pn_acesso"));
        dm->my_tolvana.setTraceStatements(false);
        QVERIFY2(sentStatements.isEmpty(), qPrintable(sentStatements.join(QLatin1Char('\n'))));
        QCOMPARE(window->frontPanel()->objectName(), QStringLiteral("pn_atendimento"));
    }
};

QTEST_MAIN(TestScreenAccess)
#include "tst_screenaccess.moc"
