#pragma once

#include "settings.h"
#include "tdm.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

// The settings window (dlg_configuracao): asks for the database server, tries the connection
// and says what failed; on success writes the values into the settings file (mode 0600) and
// closes, keeping the connected data module for the program.
class SettingsWindow : public QDialog
{
    Q_OBJECT
public:
    // `path` is the file to write; `current` fills the fields.
    SettingsWindow(QString path, const Settings &current, QWidget *parent = nullptr);
    ~SettingsWindow() override;

    // After acceptance: the settings as written, and the data module connected with them.
    const Settings &settings() const { return m_settings; }
    std::unique_ptr<Tdm> takeDataModule() { return std::move(m_dm); }

private:
    void bt_conectarClick();
    QLineEdit *edit(const char *name, const QString &caption, const QString &text);

    QString m_path;
    Settings m_settings;
    std::unique_ptr<Tdm> m_dm;
    QLineEdit *ed_servidor = nullptr;
    QLineEdit *ed_porta = nullptr;
    QLineEdit *ed_senha = nullptr;
    QLineEdit *ed_tempo_limite = nullptr;
    QLabel *lb_mensagem = nullptr;
    QPushButton *bt_conectar = nullptr;
    QPushButton *bt_cancelar = nullptr;
    class QFormLayout *m_form = nullptr;
};
