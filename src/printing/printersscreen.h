#pragma once

#include "screen.h"

#include <QPointer>
#include <QString>

struct PrinterRoles;
class QLabel;
class QListWidget;
class QPushButton;

// The printers screen pn_impressoras: picks from the system's printers the one that serves
// each role. The roles are the run's one set, which the print commands read.
class PrintersScreen : public Screen
{
    Q_OBJECT
public:
    explicit PrintersScreen(PrinterRoles &roles, QWidget *parent = nullptr);

    // "Impressoras": the system's printers listed again, the roles shown.
    void enter() override;
    // Also runs whenever the focus enters the screen.
    void listarimpressorasClick();
    void bt_def_imp_a4Click();
    // Both label buttons: bt_def_imp_etic sets imp_etic, bt_def_imp_puls imp_pulseira.
    void bt_def_imp_eticClick(QObject *sender);

private:
    QPushButton *listarimpressoras;
    QListWidget *ListBoxlocal;
    QPushButton *bt_def_imp_a4;
    QPushButton *bt_def_imp_etic;
    QPushButton *bt_def_imp_puls;
    QLabel *Label67;
    QLabel *lb_imp_a4;
    QLabel *lb_imp_etic;
    QLabel *lb_imp_pulseira;

    void refreshLabels();
    // The text of the selected line; throws as a list read at index -1 does.
    QString selectedLine() const;
    void focusChanged(QWidget *now);

    PrinterRoles &m_roles;
    // The last widget of this screen's window that held the focus: a dialog or another
    // application taking the focus for a while is not the screen being entered again.
    QPointer<QWidget> m_lastFocus;
};
