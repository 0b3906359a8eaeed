#pragma once

#include "screen.h"

#include <QVariant>
#include <optional>

enum class AccessVerdict;

class Connection;
class Tdm;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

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
// is refused (0 rows) instead of overwritten. A change that takes a full-menu login away
// also only matches while another active profile-"1" professional with a password remains,
// checked by the server as it writes, so two workstations cannot remove the last two at
// once. A null `wanted.password` keeps the stored password. Values are escaped by the
// client library of `connection`.
QString statement(const Connection &connection, int id, const AccessValues &loaded,
                  const AccessValues &wanted);

} // namespace AccessUpdate

// pn_acesso: who may log in, with which profile and password.
class AccessScreen : public Screen
{
    Q_OBJECT
public:
    explicit AccessScreen(Tdm &dm, QWidget *parent = nullptr);

    // Entering the screen lists every professional again.
    void enter() override;
    // The professional logged in at this workstation, who cannot lock themselves out.
    void setLoggedInProfessional(std::optional<int> id) override { m_loggedIn = id; }

private:
    QLabel *lb_acesso;
    // Name, whether active, profile and whether a password is stored, as text.
    QTreeWidget *lst_prof_acesso;
    QCheckBox *ck_ativo_acesso;
    QComboBox *cb_perfil_acesso;
    QLineEdit *ed_senha_acesso;
    QLineEdit *ed_senha2_acesso;
    QPushButton *bt_salvar_acesso;

    void reload(int keepId);
    void chosenChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void showChosen();
    void showMarks(int row);
    // Something typed or changed on the shown professional that is not saved.
    bool hasUnsavedInput() const;
    void save();

    struct Row
    {
        int id;
        QString name;
        AccessValues values;
    };

    AccessVerdict verdict(const Row &row, const AccessValues &wanted, bool passwordTyped) const;

    Tdm &m_dm;
    QList<Row> m_rows;
    int m_shown = -1; // the row whose values the controls show
    std::optional<int> m_loggedIn;
};
