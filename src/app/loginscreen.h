#pragma once

#include "logindecision.h"

#include <QVariant>
#include <QWidget>
#include <functional>

class Tdm;
class DbLookupComboBox;
class QLineEdit;
class QPushButton;
class QLabel;

// The login screen pn_login: a professional, the password and "ACESSAR".
class LoginScreen : public QWidget
{
    Q_OBJECT
public:
    LoginScreen(Tdm &dm, QWidget *parent = nullptr);

    // Called with the outcome of a right password (the main window shows the menus).
    void setAccessHandler(std::function<void(LoginOutcome)> handler)
    {
        m_access = std::move(handler);
    }

    // The id_prof whose password was accepted last; null before any login.
    QVariant loggedInProfessional() const { return m_loggedIn; }

    void dbl_prof_logClick();
    void ed_senha_logKeyDown(int key);
    void bt_acessarClick();

    DbLookupComboBox *dbl_prof_log;
    QLineEdit *ed_senha_log;
    QPushButton *bt_acessar;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm &m_dm;
    std::function<void(LoginOutcome)> m_access;
    QVariant m_loggedIn;
};
