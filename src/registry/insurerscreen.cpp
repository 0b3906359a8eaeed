/*
 * Builds the insurer registry screen. It has a grid listing cds_convenio through ds_convenio,
 * three fields built from a FieldTable, and a RecordCommands row that does new, edit, cancel and
 * save on cds_convenio. The button handlers only forward to RecordCommands, and saveChanges and
 * hasUnsavedChanges give the Screen base the same save path. Refused rows are worded by
 * RejectionMessage::forInsurers, using the captions kept from the form.
 */
#include "insurerscreen.h"

#include "dbgrid.h"
#include "fieldtable.h"
#include "place.h"
#include "recordcommands.h"
#include "rejectionmessage.h"
#include "statusline.h"
#include "tdm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

InsurerScreen::InsurerScreen(Tdm &dm, QWidget *parent) : Screen(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("pn_convenio_cad"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(12, 10, 12, 10);
    page->setSpacing(8);

    DBGrid2 = place<DbGrid>(this, "DBGrid2", QStringLiteral("Convenios"));
    DBGrid2->setDataSource(dm.ds_convenio);
    DBGrid2->addColumn(QStringLiteral("id_convenio"), QStringLiteral("ID do Convenio"), 120);
    DBGrid2->addColumn(QStringLiteral("nome_convenio"), QStringLiteral("Nome do Convenio"), 420);
    DBGrid2->addColumn(QStringLiteral("tabela_convenio"), QStringLiteral("Tabela do Convenio"),
                       150);
    page->addWidget(DBGrid2, 1);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    using Item = FieldTable::Row;
    // The labels show the field names; what is said about the field (a screen reader, a
    // refused value) uses the words of the grid's titles.
    static const Item items[] = {
        {"dbt_id_convenio", "id_convenio", "ID do Convenio :", Item::Label, 0, 0, 1},
        {"dbe_nome_convenio", "nome_convenio", "nome_convenio", Item::Edit, 1, 0, 1,
         "Nome do Convenio"},
        {"dbe_tabela_convenio", "tabela_convenio", "tabela_convenio", Item::Edit, 2, 0, 1,
         "Tabela do Convenio"},
    };
    // build() returns the field/spoken pairs. These are stored in m_captions because the rejection
    // lambda below reads them.
    const auto form = FieldTable::build(fields, this, dm.ds_convenio, items);
    m_captions = form.fields;
    // The name must match an entry in items, since value() returns null for an unknown key.
    form.controls.value(QStringLiteral("dbt_id_convenio"))->setMinimumWidth(80);
    // Grid column 1 is the control column of the only pair, so the two edits get at least 420
    // pixels.
    fields->setColumnMinimumWidth(1, 420);
    auto *record = new QHBoxLayout;
    record->addLayout(fields);
    record->addStretch();
    page->addLayout(record);

    auto *buttons = new QHBoxLayout;
    // Stored rows keep their place and show what the database now holds, a new insurer its
    // id; the list is read again only when something was refused.
    m_commands = new RecordCommands(
        this, *dm.cds_convenio,
        {"bt_novo_conv", "Novo Convenio", "bt_editar_conv", "bt_cancel_convenio",
         "bt_salva_convenio", "Salva", "lb_status_convenio"},
        {QStringLiteral("Convenio"), QStringLiteral("id_convenio")},
        [this](const auto &rejected, int stored, const QString &reloadError) {
            return RejectionMessage::forInsurers(rejected, m_captions, stored, reloadError);
        });
    // RecordCommands creates the status line; keeping a pointer to it lets enter() clear it.
    lb_status_convenio = m_commands->status;
    m_commands->layOut(buttons);
    page->addLayout(buttons);
    // Wires the four buttons to these handlers by member pointer, in the order new, edit, cancel,
    // save.
    m_commands->runs(this, &InsurerScreen::bt_novo_convClick, &InsurerScreen::bt_editar_convClick,
                     &InsurerScreen::bt_cancel_convenioClick,
                     &InsurerScreen::bt_salva_convenioClick);
}

// Closing and then opening forces a fresh read even when the list is already open, so stored
// changes made elsewhere appear.
void InsurerScreen::enter()
{
    lb_status_convenio->clear();
    m_dm.cds_convenio->close();
    m_dm.cds_convenio->open();
}

void InsurerScreen::bt_novo_convClick()
{
    m_commands->startNew();
}

void InsurerScreen::bt_editar_convClick()
{
    m_commands->edit();
}

void InsurerScreen::bt_cancel_convenioClick()
{
    m_commands->cancel();
}

// The button ignores the result; the bool is for callers of saveChanges.
void InsurerScreen::bt_salva_convenioClick()
{
    saveChanges();
}

bool InsurerScreen::saveChanges()
{
    return m_commands->save();
}

bool InsurerScreen::hasUnsavedChanges() const
{
    return m_commands->hasUnsavedChanges();
}
