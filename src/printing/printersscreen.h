#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

// The printers screen pn_impressoras: picks from the system's printers the one that serves
// each role. The roles are the program-wide texts the print commands read.
class PrintersScreen : public QWidget
{
    Q_OBJECT
public:
    PrintersScreen(QString &imp_a4, QString &imp_etic, QString &imp_pulseira,
                   QWidget *parent = nullptr);

    // Entry steps once the main window has brought the panel to the front.
    void Impressoras1Click();
    // Also runs whenever the focus enters the screen.
    void listarimpressorasClick();
    void bt_def_imp_a4Click();
    // Both label buttons: bt_def_imp_etic sets imp_etic, bt_def_imp_puls imp_pulseira.
    void bt_def_imp_eticClick(QObject *sender);

    QPushButton *listarimpressoras;
    QListWidget *ListBoxlocal;
    QPushButton *bt_def_imp_a4;
    QPushButton *bt_def_imp_etic;
    QPushButton *bt_def_imp_puls;
    QLabel *Label67;
    QLabel *lb_imp_a4;
    QLabel *lb_imp_etic;
    QLabel *lb_imp_pulseira;

private:
    void refreshLabels();
    // The text of the selected line; throws as a list read at index -1 does.
    QString selectedLine() const;
    void focusChanged(QWidget *now);

    QString &m_imp_a4;
    QString &m_imp_etic;
    QString &m_imp_pulseira;
    // The last widget of this screen's window that held the focus: a dialog or another
    // application taking the focus for a while is not the screen being entered again.
    QPointer<QWidget> m_lastFocus;
};
