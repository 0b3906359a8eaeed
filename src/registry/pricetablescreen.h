#pragma once

#include "screen.h"

class Tdm;
class DbGrid;
class DbLookupComboBox;
class QLineEdit;
class QPushButton;

// The price-table lookup pn_tabela: an insurer, one of its competence dates, the procedures
// of that table, narrowed down by name in memory. Nothing here writes to the database.
class PriceTableScreen : public Screen
{
    Q_OBJECT
public:
    explicit PriceTableScreen(Tdm &dm, QWidget *parent = nullptr);

    // "Tabelas": the insurer list is read again.
    void enter() override;

    // Handlers.
    void dbl_convenioClick();
    void Button2Click();
    void ed_fil_tabChange();

private:
    DbLookupComboBox *dbl_convenio;
    DbLookupComboBox *dbl_conv_comp;
    QPushButton *Button2;
    QLineEdit *ed_fil_tab;
    DbGrid *dbg_tabela;

    Tdm &m_dm;
};
