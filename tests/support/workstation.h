#pragma once

// The program's main window as a workstation starts it, and its login as a user does it.
// For the tests linked with the application.

#include "dblookupcombobox.h"
#include "mainwindow.h"
#include "rvs.h"
#include "screeninput.h"
#include "settings.h"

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
