#include "insurerscreen.h"

#include "accessibility.h"
#include "dbedit.h"
#include "dbgrid.h"
#include "dbtext.h"
#include "handler.h"
#include "namedbutton.h"
#include "registrysave.h"
#include "rejectionmessage.h"
#include "statusline.h"
#include "tdm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

InsurerScreen::InsurerScreen(Tdm &dm, QWidget *parent) : Screen(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("pn_convenio_cad"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(12, 10, 12, 10);
    page->setSpacing(8);

    DBGrid2 = new DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setAccessibleName(QStringLiteral("Convenios"));
    DBGrid2->setDataSource(dm.ds_convenio);
    DBGrid2->addColumn(QStringLiteral("id_convenio"), QStringLiteral("ID do Convenio"), 120);
    DBGrid2->addColumn(QStringLiteral("nome_convenio"), QStringLiteral("Nome do Convenio"), 420);
    DBGrid2->addColumn(QStringLiteral("tabela_convenio"), QStringLiteral("Tabela do Convenio"),
                       150);
    page->addWidget(DBGrid2, 1);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    auto *idCaption = new QLabel(QStringLiteral("ID do Convenio :"), this);
    auto *dbt_id_convenio = new DbText(this);
    dbt_id_convenio->setObjectName(QStringLiteral("dbt_id_convenio"));
    dbt_id_convenio->setDataSource(dm.ds_convenio);
    dbt_id_convenio->setDataField(QStringLiteral("id_convenio"));
    dbt_id_convenio->setMinimumWidth(80);
    Accessibility::setCaption(dbt_id_convenio, idCaption);
    fields->addWidget(idCaption, 0, 0);
    fields->addWidget(dbt_id_convenio, 0, 1);
    struct Item
    {
        const char *name, *field, *words;
    };
    int row = 1;
    for (const Item &item :
         {Item{"dbe_nome_convenio", "nome_convenio", "Nome do Convenio"},
          Item{"dbe_tabela_convenio", "tabela_convenio", "Tabela do Convenio"}}) {
        // The labels show the field names; what is said about the field (a screen reader, a
        // refused value) uses the words of the grid's titles.
        auto *caption = new QLabel(QLatin1String(item.field), this);
        auto *edit = new DbEdit(this);
        edit->setObjectName(QLatin1String(item.name));
        edit->setDataSource(dm.ds_convenio);
        edit->setDataField(QLatin1String(item.field));
        Accessibility::setCaption(edit, caption);
        edit->setAccessibleName(QLatin1String(item.words));
        m_captions.append({QLatin1String(item.field), QLatin1String(item.words)});
        fields->addWidget(caption, row, 0);
        fields->addWidget(edit, row, 1);
        ++row;
    }
    fields->setColumnMinimumWidth(1, 420);
    auto *record = new QHBoxLayout;
    record->addLayout(fields);
    record->addStretch();
    page->addLayout(record);

    auto *buttons = new QHBoxLayout;
    bt_novo_conv = namedButton(this, "bt_novo_conv", QStringLiteral("Novo Convenio"));
    bt_editar_conv = namedButton(this, "bt_editar_conv", QStringLiteral("Editar"));
    bt_cancel_convenio = namedButton(this, "bt_cancel_convenio", QStringLiteral("Cancelar"));
    bt_salva_convenio = namedButton(this, "bt_salva_convenio", QStringLiteral("Salva"));
    bt_salva_convenio->setEnabled(false);
    for (QPushButton *b : {bt_novo_conv, bt_editar_conv, bt_cancel_convenio, bt_salva_convenio}) {
        b->setMinimumSize(120, 30);
        buttons->addWidget(b);
    }
    lb_status_convenio = new StatusLine("lb_status_convenio", this);
    buttons->addWidget(lb_status_convenio, 1);
    page->addLayout(buttons);

    Handler::on(bt_novo_conv, &QPushButton::clicked, this, [this] { bt_novo_convClick(); });
    Handler::on(bt_editar_conv, &QPushButton::clicked, this, [this] { bt_editar_convClick(); });
    Handler::on(bt_cancel_convenio, &QPushButton::clicked, this,
                [this] { bt_cancel_convenioClick(); });
    Handler::on(bt_salva_convenio, &QPushButton::clicked, this,
                [this] { bt_salva_convenioClick(); });
}

void InsurerScreen::enter()
{
    lb_status_convenio->clear();
    m_dm.cds_convenio->close();
    m_dm.cds_convenio->open();
}

void InsurerScreen::bt_novo_convClick()
{
    lb_status_convenio->clear();
    m_dm.cds_convenio->append();
    bt_salva_convenio->setEnabled(true);
}

void InsurerScreen::bt_editar_convClick()
{
    lb_status_convenio->clear();
    m_dm.cds_convenio->edit();
    bt_salva_convenio->setEnabled(true);
}

void InsurerScreen::bt_cancel_convenioClick()
{
    m_dm.cds_convenio->refresh();
}

void InsurerScreen::bt_salva_convenioClick()
{
    saveChanges();
}

bool InsurerScreen::saveChanges()
{
    // Stored rows keep their place and show what the database now holds, a new insurer its
    // id; the list is read again only when something was refused.
    const RegistrySave::Told told{QStringLiteral("Convenio"), QStringLiteral("id_convenio"),
                                  lb_status_convenio};
    return RegistrySave::apply(
               *m_dm.cds_convenio, bt_salva_convenio, told,
               [this](const auto &rejected, int stored, const QString &reloadError) {
                   return RejectionMessage::forInsurers(rejected, m_captions, stored, reloadError);
               }) == RegistrySave::Outcome::Stored;
}

bool InsurerScreen::hasUnsavedChanges() const
{
    return RegistrySave::hasUnsavedChanges(*m_dm.cds_convenio);
}
