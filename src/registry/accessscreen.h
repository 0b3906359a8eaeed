#pragma once

#include <QVariant>
#include <QWidget>

class Connection;
class Tdm;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The login columns of one professional; a null QVariant is SQL NULL.
struct AccessValues
{
    QVariant status;   // status_prof: '1' active, '0' not
    QVariant profile;  // tipo_prof: '1' full menu, '2' attendance only
    QVariant password; // senha_prof
};

namespace AccessUpdate {

// One UPDATE of the login columns of professional `id`, which only matches while the row
// still holds `loaded` byte for byte, so a change made at another workstation in between
// is refused (0 rows) instead of overwritten. A null `wanted.password` keeps the stored
// password. Values are escaped by the client library of `connection`.
QString statement(const Connection &connection, int id, const AccessValues &loaded,
                  const AccessValues &wanted);

} // namespace AccessUpdate

// pn_acesso: who may log in, with which profile and password.
class AccessScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AccessScreen(Tdm &dm, QWidget *parent = nullptr);

    // Entering the screen lists every professional again.
    void enterScreen();

    QLabel *lb_acesso;
    QListWidget *lst_prof_acesso;
    QCheckBox *ck_ativo_acesso;
    QComboBox *cb_perfil_acesso;
    QLineEdit *ed_senha_acesso;
    QLineEdit *ed_senha2_acesso;
    QPushButton *bt_salvar_acesso;

private:
    void reload(int keepId);
    void showChosen();
    void save();

    struct Row
    {
        int id;
        QString name;
        AccessValues values;
    };

    Tdm &m_dm;
    QList<Row> m_rows;
};
