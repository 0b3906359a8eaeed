#include "accessscreen.h"

#include "accessrule.h"
#include "connection.h"
#include "databaseerror.h"
#include "dialogs.h"
#include "handler.h"
#include "passwordrule.h"
#include "place.h"
#include "rejectionmessage.h"
#include "tdm.h"
#include "writerunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

namespace {

QString literal(const Connection &connection, const QVariant &value)
{
    return value.isNull() ? QStringLiteral("NULL") : connection.quoted(value.toString());
}

bool isActive(const AccessValues &values)
{
    return values.status.toString() == QLatin1String("1");
}

bool isFullMenu(const AccessValues &values)
{
    return values.profile.toString() == QLatin1String("1");
}

// The login refuses an empty stored password.
bool hasPassword(const AccessValues &values)
{
    return !values.password.isNull() && !values.password.toString().isEmpty();
}

} // namespace

QString AccessUpdate::statement(const Connection &connection, int id, const AccessValues &loaded,
                                const AccessValues &wanted)
{
    QString sql = QStringLiteral("update c_prof set status_prof = %1, tipo_prof = %2")
                      .arg(literal(connection, wanted.status), literal(connection, wanted.profile));
    if (!wanted.password.isNull())
        sql += QStringLiteral(", senha_prof = %1").arg(literal(connection, wanted.password));
    // binary: case and trailing blanks of the stored values count.
    sql += QStringLiteral(" where id_prof = %1 and binary status_prof <=> %2"
                          " and binary tipo_prof <=> %3 and binary senha_prof <=> %4")
               .arg(QString::number(id), literal(connection, loaded.status),
                    literal(connection, loaded.profile), literal(connection, loaded.password));
    if (AccessRules::takesFullMenuAway(isActive(loaded), isFullMenu(loaded), isActive(wanted),
                                       isFullMenu(wanted))) {
        // Another login that opens the full menu, as the login list and check see it.
        sql += QStringLiteral(" and exists (select 1 from c_prof other where other.id_prof <> %1"
                              " and other.status_prof = 1 and binary other.tipo_prof = '1'"
                              " and char_length(other.senha_prof) > 0)")
                   .arg(QString::number(id));
    }
    return sql;
}

AccessScreen::AccessScreen(Tdm &dm, QWidget *parent) : Screen(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("pn_acesso"));
    setAccessibleName(QStringLiteral("Acesso"));
    resize(1284, 741);

    lb_acesso = place<QLabel>(this, "lb_acesso", QStringLiteral("Acesso dos profissionais"),
                              QPoint(24, 16));
    place<QLabel>(this, "lb_prof_acesso", QStringLiteral("Profissionais"), QPoint(24, 48));
    lst_prof_acesso = place<QTreeWidget>(this, "lst_prof_acesso", QStringLiteral("Profissionais"),
                                         QRect(24, 68, 370, 500));
    lst_prof_acesso->setRootIsDecorated(false);
    lst_prof_acesso->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Situacao"),
                                      QStringLiteral("Perfil"), QStringLiteral("Senha")});
    lst_prof_acesso->header()->setAccessibleName(QStringLiteral("Colunas dos profissionais"));
    lst_prof_acesso->setColumnWidth(0, 190);
    lst_prof_acesso->setColumnWidth(1, 60);
    lst_prof_acesso->setColumnWidth(2, 40);

    ck_ativo_acesso =
        place<QCheckBox>(this, "ck_ativo_acesso", QStringLiteral("Ativo (pode acessar o sistema)"),
                         QRect(410, 68, 300, 24));
    ck_ativo_acesso->setAccessibleName(QStringLiteral("Ativo"));

    place<QLabel>(this, "lb_perfil_acesso", QStringLiteral("Perfil"), QPoint(410, 104));
    cb_perfil_acesso = place<QComboBox>(this, "cb_perfil_acesso", QStringLiteral("Perfil"),
                                        QRect(410, 124, 300, 24));
    cb_perfil_acesso->addItem(QStringLiteral("1 - Menu completo"), QStringLiteral("1"));
    cb_perfil_acesso->addItem(QStringLiteral("2 - Somente atendimento"), QStringLiteral("2"));

    place<QLabel>(this, "lb_senha_acesso", QStringLiteral("Nova senha (em branco mantem a atual)"),
                  QPoint(410, 160));
    ed_senha_acesso = place<QLineEdit>(this, "ed_senha_acesso", QStringLiteral("Nova senha"),
                                       QRect(410, 180, 300, 24));
    ed_senha_acesso->setEchoMode(QLineEdit::Password);
    place<QLabel>(this, "lb_senha2_acesso", QStringLiteral("Repita a nova senha"),
                  QPoint(410, 212));
    ed_senha2_acesso = place<QLineEdit>(
        this, "ed_senha2_acesso", QStringLiteral("Repita a nova senha"), QRect(410, 232, 300, 24));
    ed_senha2_acesso->setEchoMode(QLineEdit::Password);

    bt_salvar_acesso = place<QPushButton>(this, "bt_salvar_acesso", QStringLiteral("Salvar"),
                                          QRect(410, 276, 120, 30));

    Handler::on(lst_prof_acesso, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                    chosenChanged(current, previous);
                });
    Handler::on(bt_salvar_acesso, &QPushButton::clicked, this, [this] { save(); });
}

void AccessScreen::enter()
{
    reload(-1);
}

void AccessScreen::reload(int keepId)
{
    const auto rows = m_dm.my_tolvana.select(
        QStringLiteral("select id_prof, nome_prof, status_prof, tipo_prof, senha_prof from c_prof "
                       "order by nome_prof, id_prof"));
    QList<Row> loaded;
    for (std::size_t r = 0; r < rows->rowCount(); ++r) {
        loaded.append({rows->value(r, 0, FieldKind::Integer).toInt(),
                       rows->value(r, 1, FieldKind::Text).toString(),
                       {rows->value(r, 2, FieldKind::Text), rows->value(r, 3, FieldKind::Text),
                        rows->value(r, 4, FieldKind::Text)}});
    }
    m_rows = loaded;
    const QSignalBlocker block(lst_prof_acesso);
    lst_prof_acesso->clear();
    int current = m_rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        new QTreeWidgetItem(lst_prof_acesso, QStringList{m_rows[i].name});
        showMarks(i);
        if (m_rows[i].id == keepId)
            current = i;
    }
    if (current >= 0)
        lst_prof_acesso->setCurrentItem(lst_prof_acesso->topLevelItem(current));
    showChosen();
}

void AccessScreen::showMarks(int row)
{
    QTreeWidgetItem *item = lst_prof_acesso->topLevelItem(row);
    const AccessValues &values = m_rows[row].values;
    item->setText(1, isActive(values) ? QStringLiteral("Ativo") : QStringLiteral("Inativo"));
    item->setText(2, values.profile.toString());
    item->setText(3,
                  hasPassword(values) ? QStringLiteral("Cadastrada") : QStringLiteral("Sem senha"));
}

void AccessScreen::chosenChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (current != previous && previous && hasUnsavedInput()) {
        const QString name = m_shown >= 0 ? m_rows[m_shown].name : QString();
        const auto answer = Dialogs::current().ask(
            QStringLiteral("As alteracoes no acesso de %1 nao foram salvas. Descartar as "
                           "alteracoes e mudar de profissional?")
                .arg(name),
            Dialogs::Buttons::YesNo);
        if (answer != Dialogs::Answer::Yes) {
            const QSignalBlocker block(lst_prof_acesso);
            lst_prof_acesso->setCurrentItem(previous);
            return;
        }
    }
    showChosen();
}

bool AccessScreen::hasUnsavedInput() const
{
    if (m_shown < 0 || m_shown >= m_rows.size())
        return false;
    const AccessValues &values = m_rows[m_shown].values;
    return ck_ativo_acesso->isChecked() != isActive(values) ||
           cb_perfil_acesso->currentIndex() !=
               cb_perfil_acesso->findData(values.profile.toString()) ||
           !ed_senha_acesso->text().isEmpty() || !ed_senha2_acesso->text().isEmpty();
}

void AccessScreen::showChosen()
{
    const int row = lst_prof_acesso->indexOfTopLevelItem(lst_prof_acesso->currentItem());
    const bool chosen = row >= 0 && row < m_rows.size();
    m_shown = chosen ? row : -1;
    const AccessValues values = chosen ? m_rows[row].values : AccessValues{};
    ck_ativo_acesso->setChecked(values.status.toString() == QLatin1String("1"));
    // Any other stored profile shows no choice: one must be picked before saving.
    cb_perfil_acesso->setCurrentIndex(cb_perfil_acesso->findData(values.profile.toString()));
    ed_senha_acesso->clear();
    ed_senha2_acesso->clear();
    for (QWidget *control :
         {static_cast<QWidget *>(ck_ativo_acesso), static_cast<QWidget *>(cb_perfil_acesso),
          static_cast<QWidget *>(ed_senha_acesso), static_cast<QWidget *>(ed_senha2_acesso),
          static_cast<QWidget *>(bt_salvar_acesso)})
        control->setEnabled(chosen);
}

AccessVerdict AccessScreen::verdict(const Row &row, const AccessValues &wanted,
                                    bool passwordTyped) const
{
    AccessChange change;
    change.self = m_loggedIn && *m_loggedIn == row.id;
    change.wasActive = isActive(row.values);
    change.wasFullMenu = isFullMenu(row.values);
    change.hasPassword = passwordTyped || hasPassword(row.values);
    change.active = isActive(wanted);
    change.fullMenu = isFullMenu(wanted);
    for (const Row &other : m_rows) {
        if (other.id != row.id && isActive(other.values) && isFullMenu(other.values) &&
            hasPassword(other.values))
            ++change.otherFullMenuUsers;
    }
    return AccessRules::decide(change);
}

void AccessScreen::save()
{
    const int row = m_shown;
    if (row < 0 || row >= m_rows.size()) {
        Dialogs::current().inform(QStringLiteral("Escolha um profissional na lista."));
        return;
    }
    if (cb_perfil_acesso->currentIndex() < 0) {
        Dialogs::current().inform(QStringLiteral("Escolha o perfil do profissional."));
        return;
    }
    const PasswordCheck check = checkPassword(ed_senha_acesso->text(), ed_senha2_acesso->text());
    if (const QString refusal = passwordMessage(check); !refusal.isEmpty()) {
        Dialogs::current().inform(refusal);
        return;
    }
    const Row chosen = m_rows[row];
    AccessValues wanted{ck_ativo_acesso->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                        cb_perfil_acesso->currentData(), QVariant()};
    if (check == PasswordCheck::Ok)
        wanted.password = ed_senha_acesso->text();
    const AccessVerdict allowed = verdict(chosen, wanted, check == PasswordCheck::Ok);
    if (allowed != AccessVerdict::Allowed) {
        Dialogs::current().inform(AccessRules::message(allowed, chosen.name));
        return;
    }

    Connection &connection = m_dm.my_tolvana;
    // The statement holds the password: it must not reach the statement log. Should the
    // connection be lost, what was typed stays on the screen for another try.
    const quint64 matched = runWrite(
        connection,
        {.name = QStringLiteral("access update"),
         .statement = AccessUpdate::statement(connection, chosen.id, chosen.values, wanted),
         .secret = true,
         .unknownOutcome = &RejectionMessage::connectionLost});
    if (matched == 0) {
        QString reloaded = QStringLiteral("A lista foi recarregada");
        try {
            reload(chosen.id);
        } catch (const DatabaseError &) {
            reloaded = QStringLiteral("A lista nao pode ser recarregada");
        }
        // Refused by the guard: another workstation took the other full-menu logins away.
        const auto again = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                        [&](const Row &r) { return r.id == chosen.id; });
        const AccessVerdict now = again != m_rows.cend()
                                      ? verdict(*again, wanted, check == PasswordCheck::Ok)
                                      : AccessVerdict::Allowed;
        if (now != AccessVerdict::Allowed) {
            Dialogs::current().inform(AccessRules::message(now, chosen.name));
            return;
        }
        Dialogs::current().inform(
            QStringLiteral("Acesso de %1 alterado em outra estacao; nada foi gravado. %2: confira "
                           "os dados e salve de novo.")
                .arg(chosen.name, reloaded));
        return;
    }
    if (wanted.password.isNull())
        wanted.password = chosen.values.password;
    m_rows[row].values = wanted;
    showMarks(row);
    ed_senha_acesso->clear();
    ed_senha2_acesso->clear();
    Dialogs::current().inform(QStringLiteral("Acesso de %1 gravado.").arg(chosen.name));
}
