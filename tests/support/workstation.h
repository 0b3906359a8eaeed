#pragma once

// The program's main window as a workstation starts it, and its login as a user does it.
// For the tests linked with the application.

#include "dblookupcombobox.h"
#include "mainwindow.h"
#include "rvs.h"
#include "screeninput.h"
#include "scripteddialogs.h"
#include "settings.h"
#include "testdatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

// A new main window on `dm`, shown; false when it never appeared on screen. `printers`,
// when given, are the printers of the settings file.
inline bool showMainWindow(std::unique_ptr<Tf_prin_tolvana> &window, Tdm &dm, Trvs *rvs,
                           const Settings *printers = nullptr)
{
    window.reset();
    window = std::make_unique<Tf_prin_tolvana>();
    if (printers)
        window->setStartPrinters(*printers);
    window->attach(dm, rvs);
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

// The fixture of a test of the whole program: scripted dialogs, a data module, a report
// module and the main window, new for each test function (init() starts them, cleanup()
// stops them).
class WorkstationTest : public QObject
{
protected:
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<Trvs> rvs;
    std::unique_ptr<Tf_prin_tolvana> window;

    // False when the window never appeared on screen.
    [[nodiscard]] bool startWorkstation()
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        dm = TestDatabase::makeDm();
        rvs = std::make_unique<Trvs>();
        return showMainWindow(window, *dm, rvs.get());
    }
    // In the order a closing program drops them: the window before what it shows.
    void stopWorkstation()
    {
        window.reset();
        rvs.reset();
        dm.reset();
        dialogs.reset();
    }
};

// Picks the professional in the login list.
inline void chooseProfessional(QWidget *window, const QString &name)
{
    choose(window, "dbl_prof_log", name);
}

// Replaces what the password box holds.
inline void typePassword(QWidget *window, const QString &password)
{
    auto *edit = window->findChild<QLineEdit *>(QStringLiteral("ed_senha_log"));
    QVERIFY(edit);
    edit->clear();
    QTest::keyClicks(edit, password);
}

inline void logIn(QWidget *window, const QString &name, const QString &password)
{
    chooseProfessional(window, name);
    typePassword(window, password);
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("bt_acessar")),
                      Qt::LeftButton);
}
