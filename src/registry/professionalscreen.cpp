/*
 * Builds the professional registry over the Tdm data module: a grid of cds_prof, the record's
 * fields with a photo box, and RecordCommands for new, edit, cancel and save. Choosing a
 * profession rewrites the speciality query so only that profession's specialities are listed. The
 * council label and the stored conselho_prof both come from councilName, which finds the current
 * professional's profissao_prof in cds_profissao. Saving checks the e-mail, then the CPF
 * questions, writes the council and hands over to RecordCommands. buildFields must run before the
 * connections, because it sets the control pointers and m_captions they use.
 */
#include "professionalscreen.h"

#include "accessibility.h"
#include "clientdataset.h"
#include "dbcombobox.h"
#include "dbedit.h"
#include "dbgrid.h"
#include "dbimage.h"
#include "dblookupcombobox.h"
#include "dbtext.h"
#include "dialogs.h"
#include "emailcheck.h"
#include "fieldtable.h"
#include "handler.h"
#include "photobytes.h"
#include "place.h"
#include "professionalrules.h"
#include "recordcommands.h"
#include "rejectionmessage.h"
#include "savequestions.h"
#include "sortorder.h"
#include "statusline.h"
#include "tdm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <stdexcept>

ProfessionalScreen::ProfessionalScreen(Tdm &dm, QWidget *parent) : Screen(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("pn_cad_prof"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(12, 10, 12, 10);
    page->setSpacing(8);

    dbg_prof = place<DbGrid>(this, "dbg_prof", QStringLiteral("Profissionais"));
    dbg_prof->setDataSource(dm.ds_prof);
    dbg_prof->addColumn(QStringLiteral("id_prof"), QStringLiteral("ID "), 60);
    dbg_prof->addColumn(QStringLiteral("nome_prof"), QStringLiteral("Nome"), 300);
    dbg_prof->addColumn(QStringLiteral("conselho_prof"), QStringLiteral("Conselho"), 80);
    dbg_prof->addColumn(QStringLiteral("num_conselho_prof"), QStringLiteral("Numero do conselho"),
                        140);
    dbg_prof->addColumn(QStringLiteral("uf_conselho"), QStringLiteral("UF do conselho"), 110);
    dbg_prof->addColumn(QStringLiteral("esp_prof"), QStringLiteral("Especialidade 1"), 170);
    dbg_prof->addColumn(QStringLiteral("esp_prof2"), QStringLiteral("Especialidade 2"), 170);
    page->addWidget(dbg_prof, 1);

    // The record's fields, with the photo box at their right.
    auto *record = new QHBoxLayout;
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(4);
    // Sets dblc_profissao, dbt_conselho, dbe_mail_prof and m_captions, which the connections, the
    // rejection messages and saveChanges below depend on.
    buildFields(fields);
    record->addLayout(fields, 1);
    auto *photo = new QVBoxLayout;
    auto *photoCaption = new QLabel(QStringLiteral("foto_prof"), this);
    DBImage2 = place<DbImage>(this, "DBImage2");
    DBImage2->setDataSource(dm.ds_prof);
    DBImage2->setDataField(QStringLiteral("foto_prof"));
    DBImage2->setFixedSize(160, 190);
    // foto_prof is a blob: a pasted picture is stored as JPEG small enough for it.
    DBImage2->setEncoder([](const QImage &image) {
        const QByteArray bytes = PhotoBytes::jpegWithin(image);
        // An empty result becomes an exception whose text says the picture does not fit, instead
        // of storing an empty photo.
        if (bytes.isEmpty())
            throw std::runtime_error("A foto nao cabe no cadastro do profissional; use uma "
                                     "imagem menor.");
        return bytes;
    });
    // The caption label is tied to the image box, which also gets its own accessible name.
    Accessibility::setCaption(DBImage2, photoCaption);
    DBImage2->setAccessibleName(QStringLiteral("Foto do profissional"));
    photo->addWidget(photoCaption);
    photo->addWidget(DBImage2);
    photo->addStretch();
    record->addLayout(photo);
    page->addLayout(record);

    auto *buttons = new QHBoxLayout;
    // A stored save keeps the list where it stands, the saved professional current with
    // what the database now holds (a new one its id).
    m_commands = new RecordCommands(
        this, *dm.cds_prof,
        {"bt_novo_prof", "Novo Profissional", "bt_edita_prof", "bt_cancela_prof", "bt_salva_prof",
         "Salva", "lb_status_prof"},
        {QStringLiteral("Profissional"), QStringLiteral("id_prof")},
        [this](const auto &rejected, int stored, const QString &reloadError) {
            return RejectionMessage::forProfessionals(rejected, m_captions, stored, reloadError);
        });
    // The status line belongs to RecordCommands; the screen keeps its pointer to clear it in enter
    // and before an e-mail message.
    lb_status_prof = m_commands->status;
    m_commands->layOut(buttons);
    page->addLayout(buttons);

    // The council label names the council of the shown professional's own profession, the
    // one a save stores: none without a profession, never the one shown last.
    for (auto signal : {&ClientDataSet::reset, &ClientDataSet::stateChanged})
        connect(dm.cds_prof, signal, this, [this] { showCouncil(); });
    for (auto signal : {&ClientDataSet::currentChanged, &ClientDataSet::rowChanged})
        connect(dm.cds_prof, signal, this, [this] { showCouncil(); });
    connect(dm.cds_profissao, &ClientDataSet::reset, this, [this] { showCouncil(); });

    // Picking a profession reloads the specialities both speciality boxes list.
    Handler::on(dblc_profissao, &DbLookupComboBox::picked, this, [this] { dblc_profissaoClick(); });
    Handler::on(dbg_prof, &DbGrid::titleClick, this,
                [this](int column) { dbg_profTitleClick(column); });
    // Connects the four buttons to these members by pointer.
    m_commands->runs(
        this, &ProfessionalScreen::bt_novo_profClick, &ProfessionalScreen::bt_edita_profClick,
        &ProfessionalScreen::bt_cancela_profClick, &ProfessionalScreen::bt_salva_profClick);
    // The CPF questions watch cpf_prof of cds_prof and are asked in saveChanges.
    m_questions = new SaveQuestions(*dm.cds_prof, QStringLiteral("cpf_prof"), this);
}

void ProfessionalScreen::buildFields(QGridLayout *grid)
{
    using Item = FieldTable::Row;
    // Three caption/control pairs per row, in the order the registry lists them.
    static const Item items[] = {
        {"dbt_id_prof", "id_prof", "ID do profissional :", Item::Label, 0, 0, 1},
        {"DBEdit4", "nome_prof", "Nome", Item::Edit, 0, 1, 2},
        {"dblc_profissao", "profissao_prof", "Profissao", Item::Lookup, 1, 0, 1},
        {"dbe_n_cons", "num_conselho_prof", "Num do", Item::Edit, 1, 1, 1},
        {"dbc_crm_prof", "uf_conselho", "UF ", Item::Combo, 1, 2, 1},
        {"dblc_especialidade", "esp_prof", "Especialidade", Item::Lookup, 2, 0, 1},
        {"dblc_especialidade2", "esp_prof2", "Especialidade 2", Item::Lookup, 2, 1, 1},
        {"dbe_rg", "rg_prof", "RG", Item::Edit, 2, 2, 1},
        {"dbe_cpf", "cpf_prof", "CPF", Item::Edit, 3, 0, 1},
        {"dbe_mae", "mae_prof", "Nome da Mae", Item::Edit, 3, 1, 2},
        {"dbe_cel_prof", "tel_cel_prof", "Celular( ddd+telefone)", Item::Edit, 4, 0, 1},
        {"dbe_tel_prof", "tel_fixo_prof", "Telefone fixo (ddd+telefone)", Item::Edit, 4, 1, 1},
        {"dbe_mail_prof", "email_prof", "E-mail", Item::Edit, 4, 2, 1},
        {"DBEdit31", "end_prof", "Endereco", Item::Edit, 5, 0, 1},
        {"DBEdit32", "num_end_prof", "Numero", Item::Edit, 5, 1, 1},
        {"DBEdit33", "compl_end_prof", "Complemento ( torre/bloco/ap)", Item::Edit, 5, 2, 1},
        {"DBEdit34", "cep_end_prof", "CEP", Item::Edit, 6, 0, 1},
        {"DBEdit35", "bairro_end_prof", "Bairro", Item::Edit, 6, 1, 1},
        {"DBEdit36", "cidade_prof", "Cidade", Item::Edit, 6, 2, 1},
        {"DBEdit25", "id_empresa_prof", "ID da empresa", Item::Edit, 7, 0, 1},
        {"DBEdit26", "id_relacionamento_prof", "id_relacionamento_prof", Item::Edit, 7, 1, 1,
         "ID de relacionamento"},
    };
    FieldTable::Hooks hooks;
    // The UF box gets a fixed list of six state codes. The profession and speciality lookups are
    // bound to their lists, with the speciality itself serving as both key and text.
    hooks.prepare = [this](const Item &item, QWidget *control) {
        if (item.kind == Item::Combo) {
            static_cast<DbComboBox *>(control)->addItems(
                {QStringLiteral("AL"), QStringLiteral("ES"), QStringLiteral("MG"),
                 QStringLiteral("RJ"), QStringLiteral("RN"), QStringLiteral("SP")});
        } else if (item.kind == Item::Lookup) {
            // The profession box lists professions; the speciality boxes, specialities.
            auto *lookup = static_cast<DbLookupComboBox *>(control);
            const bool profession = qstrcmp(item.name, "dblc_profissao") == 0;
            lookup->setListSource(profession ? m_dm.ds_profissao : m_dm.ds_espec);
            lookup->setKeyField(profession ? QStringLiteral("id_profissao")
                                           : QStringLiteral("especialidade"));
            lookup->setListField(profession ? QStringLiteral("nome_profissao")
                                            : QStringLiteral("especialidade"));
        }
    };
    hooks.captionCell = [this](const Item &item, QLabel *caption) -> QWidget * {
        // Every row but dbe_n_cons gets null here, so only that caption is replaced by a cell;
        // dbt_conselho exists only because that row does, and showCouncil relies on it.
        if (qstrcmp(item.name, "dbe_n_cons") != 0)
            return nullptr;
        // The council's name completes the caption: "Num do CRM".
        dbt_conselho = place<DbText>(this, "dbt_conselho", QStringLiteral("Conselho"));
        // The caption and the council label sit side by side in one cell, left-aligned by the
        // stretch.
        auto *cell = new QWidget(this);
        auto *line = new QHBoxLayout(cell);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(caption);
        line->addWidget(dbt_conselho);
        line->addStretch();
        return cell;
    };
    const auto form = FieldTable::build(grid, this, m_dm.ds_prof, items, hooks);
    // Field and caption pairs in screen order, used by the rejection message function given to
    // RecordCommands.
    m_captions = form.fields;
    const auto &controls = form.controls;
    // Like the casts in the price table, these depend on each row's kind: Label gives DbText, Edit
    // DbEdit, Combo DbComboBox and Lookup DbLookupComboBox.
    dbt_id_prof = static_cast<DbText *>(controls.value(QStringLiteral("dbt_id_prof")));
    dblc_profissao =
        static_cast<DbLookupComboBox *>(controls.value(QStringLiteral("dblc_profissao")));
    dbe_n_cons = static_cast<DbEdit *>(controls.value(QStringLiteral("dbe_n_cons")));
    dbc_crm_prof = static_cast<DbComboBox *>(controls.value(QStringLiteral("dbc_crm_prof")));
    dblc_especialidade =
        static_cast<DbLookupComboBox *>(controls.value(QStringLiteral("dblc_especialidade")));
    dblc_especialidade2 =
        static_cast<DbLookupComboBox *>(controls.value(QStringLiteral("dblc_especialidade2")));
    dbe_mail_prof = static_cast<DbEdit *>(controls.value(QStringLiteral("dbe_mail_prof")));
}

void ProfessionalScreen::enter()
{
    // Every list is read again from the database; the old status text goes with it.
    lb_status_prof->clear();
    m_dm.cds_prof->close();
    m_dm.cds_prof->open();
    m_dm.cds_profissao->close();
    m_dm.cds_profissao->open();
    // Keeps the statement in force: after a profession was chosen, only its specialities.
    m_dm.cds_espec->close();
    m_dm.cds_espec->open();
}

void ProfessionalScreen::dblc_profissaoClick()
{
    // The speciality list and its query are closed, the query gets the statement for the
    // profession now current in cds_profissao, and both are opened again, query first.
    m_dm.cds_espec->close();
    m_dm.sq_espec->close();
    m_dm.sq_espec->setSql(ProfessionalRules::specialityStatement(
        m_dm.cds_profissao->value(QStringLiteral("id_profissao")).toLongLong()));
    m_dm.sq_espec->open();
    m_dm.cds_espec->open();
}

void ProfessionalScreen::dbg_profTitleClick(int column)
{
    SortOrder::titleClick(*dbg_prof, *m_dm.cds_prof, column);
}

void ProfessionalScreen::bt_novo_profClick()
{
    // Each button handler hands straight over to RecordCommands.
    m_commands->startNew();
}

void ProfessionalScreen::bt_edita_profClick()
{
    m_commands->edit();
}

void ProfessionalScreen::bt_cancela_profClick()
{
    m_commands->cancel();
}

QVariant ProfessionalScreen::councilName() const
{
    // Null when cds_prof is closed, when the professional has no profession, when cds_profissao is
    // closed, or when no profession row has that id. A professional with profissao_prof 3 gets the
    // nome_conselho of the row whose id_profissao is 3.
    const ClientDataSet &professions = *m_dm.cds_profissao;
    const QVariant profession = m_dm.cds_prof->isActive()
                                    ? m_dm.cds_prof->value(QStringLiteral("profissao_prof"))
                                    : QVariant();
    if (profession.isNull() || !professions.isActive())
        return {};
    const int key = professions.fieldIndex(QStringLiteral("id_profissao"));
    const int council = professions.fieldIndex(QStringLiteral("nome_conselho"));
    // A linear scan reading each row by index, comparing the stored key with the professional's
    // value.
    for (int row = 0; row < professions.recordCount(); ++row) {
        if (professions.valueAt(row, key) == profession)
            return professions.valueAt(row, council);
    }
    return {};
}

QVariant ProfessionalScreen::ownCouncil() const
{
    // The name cut to the column's six characters, or null.
    return ProfessionalRules::council(councilName());
}

void ProfessionalScreen::showCouncil()
{
    // A null name turns into empty text, so the label is blank for a professional without a
    // profession.
    dbt_conselho->setText(councilName().toString());
}

void ProfessionalScreen::bt_salva_profClick()
{
    // The result is not needed here; a refused save has already been reported.
    saveChanges();
}

bool ProfessionalScreen::saveChanges()
{
    // The e-mail is checked first; on failure nothing else is asked and the cursor goes back to
    // the e-mail field.
    if (!ValidarEmail(dbe_mail_prof->text())) {
        lb_status_prof->clear();
        Dialogs::current().inform(QStringLiteral("Email invalido"));
        dbe_mail_prof->setFocus();
        return false;
    }
    // A refused CPF question stops the save before anything is written to the row.
    if (!m_questions->cpfAccepted())
        return false;
    // Refused unless the row is still being edited or new.
    m_dm.cds_prof->setValue(QStringLiteral("conselho_prof"), ownCouncil());
    // The council is written just before the save, so the stored conselho_prof follows the
    // profession chosen at that moment, even if it changed during editing.
    return m_commands->save();
}

bool ProfessionalScreen::hasUnsavedChanges() const
{
    // Whether anything is unsaved is for RecordCommands to judge.
    return m_commands->hasUnsavedChanges();
}
