/*
 * Builds the price-table lookup over the shared Tdm data module, and drives it in three steps.
 * Picking an insurer reopens the competence list cds_tab for that insurer and, when no date is
 * shown yet, selects the latest. "Busca Tabela" reopens cds_tabela with the insurer id and the
 * current competence as query parameters. Typing in the filter box narrows cds_tabela in memory
 * without another query. Controls are created by FieldTable from a row list, so their pointers are
 * looked up by name after building. enter only rereads the insurer list.
 */
#include "pricetablescreen.h"

#include "clientdataset.h"
#include "dbgrid.h"
#include "dblookupcombobox.h"
#include "fieldtable.h"
#include "handler.h"
#include "place.h"
#include "pricetablefilter.h"
#include "tdm.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PriceTableScreen::PriceTableScreen(Tdm &dm, QWidget *parent) : Screen(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("pn_tabela"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(12, 10, 12, 10);
    page->setSpacing(8);

    // The selectors at the top left.
    auto *selectors = new QGridLayout;
    selectors->setHorizontalSpacing(8);
    using Item = FieldTable::Row;
    // The second member is null in every row, and build gets no data source, so these selectors
    // are given no record field.
    static const Item items[] = {
        {"dbl_convenio", nullptr, "Convenio :", Item::Lookup, 0, 0, 1},
        {"dbl_conv_comp", nullptr, "Competencia :", Item::Lookup, 0, 1, 1},
        {"ed_fil_tab", nullptr, "Filtro :", Item::Line, 1, 0, 1},
    };
    FieldTable::Hooks hooks;
    // Runs for each control created. Lookups get their list source, key and list field; every
    // control gets a minimum width of 140 for the competence box and 340 for the others, the
    // filter line included.
    hooks.prepare = [&dm](const Item &item, QWidget *control) {
        // The insurer box lists the insurers; the competence box, the insurer's table dates.
        if (auto *box = qobject_cast<DbLookupComboBox *>(control)) {
            const bool insurer = qstrcmp(item.name, "dbl_convenio") == 0;
            box->setListSource(insurer ? dm.ds_lista_conv : dm.ds_tab);
            box->setKeyField(insurer ? QStringLiteral("id_convenio")
                                     : QStringLiteral("compet_proced"));
            box->setListField(insurer ? QStringLiteral("nome_convenio")
                                      : QStringLiteral("compet_proced"));
        }
        control->setMinimumWidth(qstrcmp(item.name, "dbl_conv_comp") == 0 ? 140 : 340);
    };
    const auto form = FieldTable::build(selectors, this, nullptr, items, hooks);
    // These casts rely on the kinds in items: Lookup rows give DbLookupComboBox controls and the
    // Line row a QLineEdit. A row's kind can only change together with its cast.
    dbl_convenio =
        static_cast<DbLookupComboBox *>(form.controls.value(QStringLiteral("dbl_convenio")));
    dbl_conv_comp =
        static_cast<DbLookupComboBox *>(form.controls.value(QStringLiteral("dbl_conv_comp")));
    ed_fil_tab = static_cast<QLineEdit *>(form.controls.value(QStringLiteral("ed_fil_tab")));
    Button2 = place<QPushButton>(this, "Button2", QStringLiteral("Busca Tabela"));
    Button2->setMinimumSize(120, 30);
    selectors->addWidget(Button2, 0, 4);
    // The search button comes after the two boxes it reads.
    setTabOrder(dbl_conv_comp, Button2);
    setTabOrder(Button2, ed_fil_tab);
    auto *top = new QHBoxLayout;
    top->addLayout(selectors);
    top->addStretch();
    page->addLayout(top);

    // The table across the screen; a price table is only looked up.
    dbg_tabela = place<DbGrid>(this, "dbg_tabela", QStringLiteral("Tabela de procedimentos"));
    dbg_tabela->setDataSource(dm.ds_tabela);
    dbg_tabela->setReadOnly(true);
    const struct
    {
        const char *field, *title; // no title: the field's words (FieldLabels)
        int width;
    } columns[] = {
        {"Id_proced", "ID", 60},
        {"codigo_p", "Codigo", 100},
        {"nome_proced", "Procedimento", 380},
        {"valor_proced", "Valor", 80},
        {"detalhe_proced", "Detalhes", 260},
        {"orgao_proced", "Orgao", 70},
        {"jejum_proced", "Jejum ?", 70},
        {"acomp_proced", "Acompanhante ?", 120},
        {"compet_proced", nullptr, 110},
        {"convenio_id", "Convenio", 80},
        {"vl_p_inst", nullptr, 80},
        {"vl_prof", nullptr, 80},
        {"vl_prof_anest", nullptr, 100},
        {"vl_protese", nullptr, 80},
        {"vl_equipamento_anest", nullptr, 150},
    };
    for (const auto &column : columns)
        dbg_tabela->addColumn(QLatin1String(column.field),
                              column.title ? QLatin1String(column.title) : QString(), column.width);
    // Stretch factor 1 gives the grid all the spare height.
    page->addWidget(dbg_tabela, 1);

    // Only a pick in the box runs the competence reload.
    Handler::on(dbl_convenio, &DbLookupComboBox::picked, this, [this] { dbl_convenioClick(); });
    Handler::on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // Every change of the text, each keystroke included, refilters the table.
    Handler::on(ed_fil_tab, &QLineEdit::textChanged, this, [this] { ed_fil_tabChange(); });
}

void PriceTableScreen::enter()
{
    // The box keeps the insurer chosen before and makes it current again in the new list.
    m_dm.cds_lista_conv->close();
    m_dm.cds_lista_conv->open();
}

void PriceTableScreen::dbl_convenioClick()
{
    // The competence list and its query are closed before the query gets the id of the insurer now
    // current in cds_lista_conv, then the list is opened again with that insurer's dates.
    m_dm.cds_tab->close();
    m_dm.sq_tab->close();
    m_dm.sq_tab->setParam(QStringLiteral("c_id"),
                          m_dm.cds_lista_conv->value(QStringLiteral("id_convenio")).toInt());
    // A date chosen before, when the new list holds it, is made current by its box.
    m_dm.cds_tab->open();
    // Text in the competence box means a date is already shown there, and that choice is kept.
    if (!dbl_conv_comp->text().isEmpty())
        return;
    // Otherwise the insurer's latest table, shown and current, is the one to look up.
    const ClientDataSet &competences = *m_dm.cds_tab;
    const int field = competences.fieldIndex(QStringLiteral("compet_proced"));
    QDate latest;
    // The rows are scanned instead of trusting their order: for 2023-01-01, 2024-06-01 and
    // 2023-09-01 the latest is 2024-06-01. Invalid dates are skipped, and an empty list leaves the
    // box as it is.
    for (int row = 0; row < competences.recordCount(); ++row) {
        const QDate date = competences.valueAt(row, field).toDate();
        if (date.isValid() && (!latest.isValid() || date > latest))
            latest = date;
    }
    if (latest.isValid())
        dbl_conv_comp->setKeyValue(latest);
}

void PriceTableScreen::Button2Click()
{
    // Same order as for the competences: both sets closed, then c_id from the current insurer and
    // dt_comp from the current competence, then the table opened.
    m_dm.cds_tabela->close();
    m_dm.sq_tabela->close();
    m_dm.sq_tabela->setParam(QStringLiteral("c_id"),
                             m_dm.cds_lista_conv->value(QStringLiteral("id_convenio")).toInt());
    // With no competence list loaded yet the competence is empty and no row matches.
    const QVariant competence = m_dm.cds_tab->isActive()
                                    ? m_dm.cds_tab->value(QStringLiteral("compet_proced"))
                                    : QVariant();
    // No competence is sent as a null of the QDateTime type. A date is sent as midnight UTC of
    // that day: 2024-06-01 becomes 2024-06-01T00:00:00Z.
    m_dm.sq_tabela->setParam(QStringLiteral("dt_comp"),
                             competence.isNull()
                                 ? QVariant(QMetaType::fromType<QDateTime>())
                                 : QVariant(QDateTime(competence.toDate(), QTime(0, 0), Qt::UTC)));
    m_dm.cds_tabela->open();
}

void PriceTableScreen::ed_fil_tabChange()
{
    ClientDataSet &table = *m_dm.cds_tabela;
    const QString text = ed_fil_tab->text();
    if (!text.isEmpty()) {
        // The filter is turned off while its expression changes and on again after. An empty box
        // only turns it off, leaving the last expression in place but unused.
        table.setFiltered(false);
        table.setFilter(PriceTableFilter::expression(text));
        table.setFiltered(true);
    } else {
        table.setFiltered(false);
    }
    // The grid's visible area is redrawn so it shows the rows the filter now lets through.
    dbg_tabela->viewport()->update();
}
