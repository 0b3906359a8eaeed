#include "accessscreen.h"

#include "connection.h"
#include "databaseerror.h"
#include "dialogs.h"
#include "handler.h"
#include "passwordrule.h"
#include "rejectionmessage.h"
#include "tdm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

QString literal(const Connection &connection, const QVariant &value)
{
    return value.isNull() ? QStringLiteral("NULL") : connection.quoted(value.toString());
}

// The statement holds the password: it must not reach the statement log.
class TraceOff
{
public:
    explicit TraceOff(Connection &connection)
        : m_connection(connection), m_was(connection.traceStatements())
    {
        connection.setTraceStatements(false);
    }
    ~TraceOff() { m_connection.setTraceStatements(m_was); }
    TraceOff(const TraceOff &) = delete;
    TraceOff &operator=(const TraceOff &) = delete;

private:
    Connection &m_connection;
    bool m_was;
};

QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAccessibleName(text);
    l->move(x, y);
    return l;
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
    return sql;
}

AccessScreen::AccessScreen(Tdm &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("pn_acesso"));
    setAccessibleName(QStringLiteral("Acesso"));
    resize(1284, 741);

    lb_acesso = label(this, "lb_acesso", QStringLiteral("Acesso dos profissionais"), 24, 16);
    label(this, "lb_prof_acesso", QStringLiteral("Profissionais"), 24, 48);
    lst_prof_acesso = new QListWidget(this);
    lst_prof_acesso->setObjectName(QStringLiteral("lst_prof_acesso"));
    lst_prof_acesso->setAccessibleName(QStringLiteral("Profissionais"));
    lst_prof_acesso->setGeometry(24, 68, 360, 500);

    ck_ativo_acesso = new QCheckBox(QStringLiteral("Ativo (pode acessar o sistema)"), this);
    ck_ativo_acesso->setObjectName(QStringLiteral("ck_ativo_acesso"));
    ck_ativo_acesso->setAccessibleName(QStringLiteral("Ativo"));
    ck_ativo_acesso->setGeometry(410, 68, 300, 24);

    label(this, "lb_perfil_acesso", QStringLiteral("Perfil"), 410, 104);
    cb_perfil_acesso = new QComboBox(this);
    cb_perfil_acesso->setObjectName(QStringLiteral("cb_perfil_acesso"));
    cb_perfil_acesso->setAccessibleName(QStringLiteral("Perfil"));
    cb_perfil_acesso->addItem(QStringLiteral("1 - Menu completo"), QStringLiteral("1"));
    cb_perfil_acesso->addItem(QStringLiteral("2 - Somente atendimento"), QStringLiteral("2"));
    cb_perfil_acesso->setGeometry(410, 124, 300, 24);

    label(this, "lb_senha_acesso", QStringLiteral("Nova senha (em branco mantem a atual)"), 410,
          160);
    ed_senha_acesso = new QLineEdit(this);
    ed_senha_acesso->setObjectName(QStringLiteral("ed_senha_acesso"));
    ed_senha_acesso->setAccessibleName(QStringLiteral("Nova senha"));
    ed_senha_acesso->setEchoMode(QLineEdit::Password);
    ed_senha_acesso->setGeometry(410, 180, 300, 24);
    label(this, "lb_senha2_acesso", QStringLiteral("Repita a nova senha"), 410, 212);
    ed_senha2_acesso = new QLineEdit(this);
    ed_senha2_acesso->setObjectName(QStringLiteral("ed_senha2_acesso"));
    ed_senha2_acesso->setAccessibleName(QStringLiteral("Repita a nova senha"));
    ed_senha2_acesso->setEchoMode(QLineEdit::Password);
    ed_senha2_acesso->setGeometry(410, 232, 300, 24);

    bt_salvar_acesso = new QPushButton(QStringLiteral("Salvar"), this);
    bt_salvar_acesso->setObjectName(QStringLiteral("bt_salvar_acesso"));
    bt_salvar_acesso->setAccessibleName(QStringLiteral("Salvar"));
    bt_salvar_acesso->setGeometry(410, 276, 120, 30);

    Handler::on(lst_prof_acesso, &QListWidget::currentRowChanged, this, [this] { showChosen(); });
    Handler::on(bt_salvar_acesso, &QPushButton::clicked, this, [this] { save(); });
}

void AccessScreen::enterScreen()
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
        lst_prof_acesso->addItem(m_rows[i].name);
        if (m_rows[i].id == keepId)
            current = i;
    }
    lst_prof_acesso->setCurrentRow(current);
    showChosen();
}

void AccessScreen::showChosen()
{
    const int row = lst_prof_acesso->currentRow();
    const bool chosen = row >= 0 && row < m_rows.size();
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

void AccessScreen::save()
{
    const int row = lst_prof_acesso->currentRow();
    if (row < 0 || row >= m_rows.size()) {
        Dialogs::current().inform(QStringLiteral("Escolha um profissional na lista."));
        return;
    }
    if (cb_perfil_acesso->currentIndex() < 0) {
        Dialogs::current().inform(QStringLiteral("Escolha o perfil do profissional."));
        return;
    }
    const PasswordCheck check = checkPassword(ed_senha_acesso->text(), ed_senha2_acesso->text());
    if (check == PasswordCheck::Mismatch || check == PasswordCheck::TooLong) {
        Dialogs::current().inform(passwordMessage(check));
        return;
    }
    const Row chosen = m_rows[row];
    AccessValues wanted{ck_ativo_acesso->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                        cb_perfil_acesso->currentData(), QVariant()};
    if (check == PasswordCheck::Ok)
        wanted.password = ed_senha_acesso->text();

    Connection &connection = m_dm.my_tolvana;
    quint64 matched = 0;
    try {
        const TraceOff quiet(connection);
        matched = connection.execute(
            AccessUpdate::statement(connection, chosen.id, chosen.values, wanted));
    } catch (const DatabaseError &error) {
        if (!error.isConnectionLost())
            throw;
        // What was typed stays on the screen for another try.
        Dialogs::current().error(RejectionMessage::connectionLost(error.message()));
        return;
    }
    if (matched == 0) {
        QString reloaded = QStringLiteral("A lista foi recarregada");
        try {
            reload(chosen.id);
        } catch (const DatabaseError &) {
            reloaded = QStringLiteral("A lista nao pode ser recarregada");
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
    ed_senha_acesso->clear();
    ed_senha2_acesso->clear();
    Dialogs::current().inform(QStringLiteral("Acesso de %1 gravado.").arg(chosen.name));
}
