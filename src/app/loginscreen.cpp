#include "loginscreen.h"

#include "accessibility.h"
#include "dblookupcombobox.h"
#include "dialogs.h"
#include "handler.h"
#include "pixelfont.h"
#include "place.h"
#include "tdm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// Names compare as typed on any keyboard: case- and accent-blind.
QString folded(const QString &text)
{
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c.toCaseFolded());
    return plain;
}

} // namespace

LoginScreen::LoginScreen(Tdm &dm, QWidget *parent) : Screen(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("pn_login"));
    setAutoFillBackground(true);

    auto *title = place<QLabel>(this, "Label65", QStringLiteral("-  T O L V A N A  -"));
    title->setFont(tahoma(48));
    title->setAlignment(Qt::AlignCenter);

    auto *userCaption = place<QLabel>(this, "lb_user_log", QStringLiteral("Usuario :"));
    userCaption->setFont(tahoma(24));
    dbl_prof_log = place<DbLookupComboBox>(this, "dbl_prof_log");
    dbl_prof_log->setFont(tahoma(21));
    dbl_prof_log->setListSource(dm.ds_log);
    dbl_prof_log->setKeyField(QStringLiteral("id_prof"));
    dbl_prof_log->setListField(QStringLiteral("nome_prof"));
    dbl_prof_log->setDropDownRows(10);
    Accessibility::setCaption(dbl_prof_log, userCaption);
    dbl_prof_log->installEventFilter(this);

    auto *passwordCaption = place<QLabel>(this, "lb_senha_log", QStringLiteral("Senha   :"));
    passwordCaption->setFont(tahoma(24));
    ed_senha_log = place<QLineEdit>(this, "ed_senha_log");
    ed_senha_log->setFont(tahoma(21));
    ed_senha_log->setEchoMode(QLineEdit::Password);
    // Every typed character shows as an asterisk.
    ed_senha_log->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    ed_senha_log->installEventFilter(this);
    Accessibility::setCaption(ed_senha_log, passwordCaption);

    bt_acessar = place<QPushButton>(this, "bt_acessar", QStringLiteral("ACESSAR"));
    bt_acessar->setFont(tahoma(21));
    bt_acessar->setFixedSize(476, 71);

    // Centred block: title above the two inputs, the large button below.
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(14);
    form->addWidget(userCaption, 0, 0);
    form->addWidget(dbl_prof_log, 0, 1);
    form->addWidget(passwordCaption, 1, 0);
    form->addWidget(ed_senha_log, 1, 1);
    dbl_prof_log->setMinimumWidth(360);
    dbl_prof_log->setMinimumHeight(36);
    ed_senha_log->setMinimumHeight(36);

    auto *column = new QVBoxLayout;
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(40);
    column->addLayout(form);
    column->addSpacing(30);
    column->addWidget(bt_acessar, 0, Qt::AlignHCenter);

    auto *outer = new QVBoxLayout(this);
    outer->addStretch(2);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addLayout(column);
    row->addStretch();
    outer->addLayout(row);
    outer->addStretch(3);

    Handler::on(dbl_prof_log, &DbLookupComboBox::picked, this, [this] { dbl_prof_logClick(); });
    Handler::on(bt_acessar, &QPushButton::clicked, this, [this] { bt_acessarClick(); });
}

void LoginScreen::enter()
{
    dbl_prof_log->setFocus();
}

void LoginScreen::dbl_prof_logClick()
{
    if (m_keying)
        return;
    ed_senha_log->setFocus();
}

void LoginScreen::ed_senha_logKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        bt_acessarClick();
}

bool LoginScreen::typeAhead(const QString &text)
{
    if (!m_typed.isValid() || m_typed.elapsed() > QApplication::keyboardInputInterval())
        m_search.clear();
    // A space starts no name: alone it opens the list, as it always did.
    if (text.isEmpty() || !text.at(0).isPrint() || (m_search.isEmpty() && text == u" "))
        return false;
    m_typed.start();
    const ClientDataSet &log = *m_dm.cds_log;
    const int nameField = log.isActive() ? log.fieldIndex(QStringLiteral("nome_prof")) : -1;
    if (nameField < 0)
        return true;
    const QString wanted = folded(m_search + text);
    for (int row = 0; row < log.recordCount(); ++row)
        if (folded(log.displayTextAt(row, nameField)).startsWith(wanted)) {
            m_search += text;
            // Shown and made current, with no pick: the focus stays for the next letter.
            dbl_prof_log->setKeyValue(log.valueAt(row, log.fieldIndex(QStringLiteral("id_prof"))));
            return true;
        }
    return true;
}

bool LoginScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Typing picks a name by its start, letter after letter; Enter or Tab goes on to the
    // password.
    if (watched == dbl_prof_log && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_search.clear();
            ed_senha_log->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if ((key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier &&
            typeAhead(key->text()))
            return true;
        // The list's own keys (arrows, Home, Space) choose as well, and stay there too.
        const QScopedValueRollback keying(m_keying, true);
        static_cast<QObject *>(dbl_prof_log)->event(event);
        return true;
    }
    if (watched == ed_senha_log && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Handler::run([&] { ed_senha_logKeyDown(key); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LoginScreen::bt_acessarClick()
{
    const ClientDataSet &log = *m_dm.cds_log;
    const bool hasRow = log.isActive() && log.recNo() >= 0;
    const QVariant stored = hasRow ? log.value(QStringLiteral("senha_prof")) : QVariant();
    const QVariant profile = hasRow ? log.value(QStringLiteral("tipo_prof")) : QVariant();
    const LoginOutcome outcome = decideLogin(stored, ed_senha_log->text(), profile);
    if (outcome == LoginOutcome::Refused) {
        Dialogs::current().inform(QStringLiteral("Dados incorretos... tente novamente"));
        ed_senha_log->clear();
        return;
    }
    if (outcome == LoginOutcome::NoChange)
        return;
    m_loggedIn = log.value(QStringLiteral("id_prof"));
    emit accessGranted(outcome);
}
