#include "settingswindow.h"

#include "accessibility.h"
#include "connectiontrial.h"
#include "place.h"
#include "settingswriter.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SettingsWindow::SettingsWindow(QString path, const Settings &current, QWidget *parent)
    : QDialog(parent), m_path(std::move(path)), m_settings(current)
{
    setObjectName(QStringLiteral("dlg_configuracao"));
    setWindowTitle(QStringLiteral("Configuracao do servidor"));
    setAccessibleName(windowTitle());
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Informe o servidor do banco de dados da clinica. "
                                            "A configuracao sera gravada em %1.")
                                 .arg(m_path),
                             this);
    const QFileInfo shared(Settings::sharedPath());
    if (shared.exists() && !shared.isReadable())
        intro->setText(intro->text() +
                       QStringLiteral(" O arquivo %1 existe, mas este usuario nao pode le-lo: "
                                      "peca ao administrador para inclui-lo no grupo tolvana.")
                           .arg(shared.filePath()));
    intro->setObjectName(QStringLiteral("lb_explicacao"));
    intro->setAccessibleName(intro->text());
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_form = new QFormLayout;
    layout->addLayout(m_form);

    ed_servidor = edit("ed_servidor", QStringLiteral("Servidor (ou varios, separados por virgula)"),
                       current.host);
    ed_porta = edit("ed_porta", QStringLiteral("Porta"), QString::number(current.port));
    ed_porta->setValidator(new QIntValidator(1, 65535, ed_porta));
    ed_senha = edit("ed_senha", QStringLiteral("Senha"), current.password);
    ed_senha->setEchoMode(QLineEdit::Password);
    ed_tempo_limite =
        edit("ed_tempo_limite", QStringLiteral("Tempo limite (segundos, 0: sem limite)"),
             QString::number(current.timeoutSeconds));
    ed_tempo_limite->setValidator(new QIntValidator(0, 86400, ed_tempo_limite));

    lb_mensagem = place<QLabel>(this, "lb_mensagem");
    lb_mensagem->setAccessibleName(QStringLiteral("Mensagem"));
    lb_mensagem->setWordWrap(true);
    layout->addWidget(lb_mensagem);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bt_conectar = place<QPushButton>(this, "bt_conectar", QStringLiteral("Conectar e gravar"));
    bt_conectar->setDefault(true);
    bt_cancelar = place<QPushButton>(this, "bt_cancelar", QStringLiteral("Cancelar"));
    buttons->addWidget(bt_conectar);
    buttons->addWidget(bt_cancelar);
    layout->addLayout(buttons);

    connect(bt_conectar, &QPushButton::clicked, this, &SettingsWindow::bt_conectarClick);
    connect(bt_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    Accessibility::exposeObjectNames(this);
}

SettingsWindow::~SettingsWindow() = default;

QLineEdit *SettingsWindow::edit(const char *name, const QString &caption, const QString &text)
{
    auto *label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("lb_") + QLatin1String(name).mid(3));
    label->setAccessibleName(caption);
    auto *control = new QLineEdit(text, this);
    control->setObjectName(QLatin1String(name));
    Accessibility::setCaption(control, label);
    m_form->addRow(label, control);
    return control;
}

void SettingsWindow::bt_conectarClick()
{
    lb_mensagem->clear();
    Settings typed = m_settings;
    typed.path = m_path;
    typed.host = ed_servidor->text().trimmed();
    typed.port = ed_porta->text().toInt();
    typed.password = ed_senha->text();
    typed.timeoutSeconds = ed_tempo_limite->text().toInt();
    if (typed.port < 1) {
        lb_mensagem->setText(QStringLiteral("Informe a porta do servidor (1 a 65535)."));
        return;
    }
    ConnectionTrial::Outcome outcome = ConnectionTrial::connect(typed);
    if (!outcome.dm) {
        lb_mensagem->setText(outcome.failure);
        return;
    }
    const QString failure = SettingsWriter::write(
        m_path, {typed.host, typed.port, typed.password, typed.timeoutSeconds});
    if (!failure.isEmpty()) {
        lb_mensagem->setText(failure);
        return;
    }
    // The file now holds what was typed, besides any other section it had.
    try {
        m_settings = Settings::loadFrom(m_path);
    } catch (const SettingsError &e) {
        lb_mensagem->setText(e.message());
        return;
    }
    m_dm = std::move(outcome.dm);
    accept();
}
