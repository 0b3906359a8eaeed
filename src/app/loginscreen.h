#pragma once

#include "logindecision.h"

#include "screen.h"

#include <QElapsedTimer>
#include <QVariant>

class Tdm;
class DbLookupComboBox;
class QLineEdit;
class QPushButton;
class QLabel;

// The login screen pn_login: a professional, the password and "ACESSAR".
class LoginScreen : public Screen
{
    Q_OBJECT
public:
    LoginScreen(Tdm &dm, QWidget *parent = nullptr);

    // The focus goes to the professional list.
    void enter() override;

    // The id_prof whose password was accepted last; null before any login.
    QVariant loggedInProfessional() const { return m_loggedIn; }

    void dbl_prof_logClick();
    void ed_senha_logKeyDown(int key);
    void bt_acessarClick();

signals:
    // A right password: the main window shows the menus of the outcome's profile.
    void accessGranted(LoginOutcome outcome);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A typed key while the list has the focus: false leaves it to the list.
    bool typeAhead(const QString &text);

    DbLookupComboBox *dbl_prof_log;
    QLineEdit *ed_senha_log;
    QPushButton *bt_acessar;

    Tdm &m_dm;
    QVariant m_loggedIn;
    QString m_search; // the start of a name typed so far
    QElapsedTimer m_typed;
    bool m_keying = false; // a key, not a pick from the open list, chose the name
};
