#pragma once

#include <QWidget>

class Tdm;
class DbGrid;
class DbLookupComboBox;
class QLineEdit;
class QPushButton;

// The price-table lookup pn_tabela: an insurer, one of its competence dates, the procedures
// of that table, narrowed down by name in memory. Nothing here writes to the database.
class PriceTableScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PriceTableScreen(Tdm &dm, QWidget *parent = nullptr);

    // Handlers; the menu command brings the panel to the front first.
    void abelas1Click();
    void dbl_convenioClick();
    void Button2Click();
    void ed_fil_tabChange();

    DbLookupComboBox *dbl_convenio;
    DbLookupComboBox *dbl_conv_comp;
    QPushButton *Button2;
    QLineEdit *ed_fil_tab;
    DbGrid *dbg_tabela;

private:
    Tdm &m_dm;
};
