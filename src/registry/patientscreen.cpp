/*
 * Builds the patient screen. It has a search row, and a grid over ds_pac with a context menu that
 * other code fills through addListCommand. The record's fields come from a FieldTable and sit
 * beside the photo box, with the record buttons from RecordCommands below. Searches replace
 * sq_pac's statement and reopen cds_pac, always opening cds_convenio first so insurer names
 * resolve. Saving asks SaveQuestions about the CPF and possible duplicates before RecordCommands
 * writes; PatientPhoto, SaveQuestions and RegistrationDate are children of the screen, each
 * connected to cds_pac.
 */
#include "patientscreen.h"

#include "accessibility.h"
#include "dbcombobox.h"
#include "dbgrid.h"
#include "dbimage.h"
#include "dblookupcombobox.h"
#include "dbnavigator.h"
#include "dialogs.h"
#include "fieldtable.h"
#include "handler.h"
#include "patientphoto.h"
#include "patientsearch.h"
#include "place.h"
#include "recordcommands.h"
#include "registrationdate.h"
#include "rejectionmessage.h"
#include "savequestions.h"
#include "sortorder.h"
#include "statusline.h"
#include "tdm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

PatientScreen::PatientScreen(Tdm &dm, QWidget *parent) : Screen(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("pn_pac"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(12, 10, 12, 10);
    page->setSpacing(8);

    // Search row.
    auto *search = new QHBoxLayout;
    auto *searchCaption = new QLabel(QStringLiteral("Buscar por :"), this);
    ed_busca_pac = place<QLineEdit>(this, "ed_busca_pac");
    // The filter catches Return and Enter in the search box to run the search (see eventFilter).
    ed_busca_pac->installEventFilter(this);
    Accessibility::setCaption(ed_busca_pac, searchCaption);
    bt_busca_pac = place<QPushButton>(this, "bt_busca_pac", QStringLiteral("Buscar"));
    bt_lista_pac = place<QPushButton>(this, "bt_lista_pac", QStringLiteral("Buscar todos"));
    search->addWidget(searchCaption);
    search->addWidget(ed_busca_pac, 1);
    search->addWidget(bt_busca_pac);
    search->addWidget(bt_lista_pac);
    page->addLayout(search);

    // The list.
    dbg_pac = place<DbGrid>(this, "dbg_pac", QStringLiteral("Pacientes"));
    dbg_pac->setDataSource(dm.ds_pac);
    // The titles are the fields' words (FieldLabels); sort orders keep the fields' names.
    dbg_pac->addColumn(QStringLiteral("Id_paciente"), QString(), 90);
    dbg_pac->addColumn(QStringLiteral("nome_pac"), QString(), 330);
    dbg_pac->addColumn(QStringLiteral("nascimento"), QString(), 100);
    dbg_pac->addColumn(QStringLiteral("mae_pac"), QString(), 330);
    dbg_pac->addColumn(QStringLiteral("cpf"), QString(), 130);
    popup_pac = new QMenu(dbg_pac);
    popup_pac->setObjectName(QStringLiteral("popup_pac"));
    dbg_pac->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu pops up at the click point, mapped from the grid's viewport to screen coordinates.
    connect(dbg_pac, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { popup_pac->popup(dbg_pac->viewport()->mapToGlobal(at)); });
    page->addWidget(dbg_pac, 1);

    // The record's fields, with the photo box at their right.
    auto *record = new QHBoxLayout;
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(4);
    buildFields(fields);
    record->addLayout(fields, 1);
    auto *photo = new QVBoxLayout;
    DBImage1 = place<DbImage>(this, "DBImage1", QStringLiteral("Foto do paciente"));
    DBImage1->setFixedSize(160, 190);
    DBImage1->setFrameShape(QFrame::StyledPanel);
    Button1 = place<QPushButton>(this, "Button1", QStringLiteral("Incluir / Alterar foto"));
    // Hidden until PatientPhoto finds a saved patient current.
    Button1->setVisible(false);
    photo->addWidget(DBImage1);
    photo->addWidget(Button1);
    photo->addStretch();
    record->addLayout(photo);
    page->addLayout(record);

    // Buttons along the bottom.
    auto *buttons = new QHBoxLayout;
    // The saved patient stays in front, listed and current, for the photo, "Agendar" and
    // the print commands.
    m_commands = new RecordCommands(
        this, *dm.cds_pac,
        {"bt_novo_pac", "Novo Registro", "bt_editar_pac", "bt_cancelar_pac", "bt_salva_pac",
         "Salvar", "lb_status_pac"},
        {QStringLiteral("Paciente"), QStringLiteral("Id_paciente"), nullptr,
         ClientDataSet::WrittenRows::Typed},
        [this](const auto &rejected, int stored, const QString &reloadError) {
            return RejectionMessage::forPatients(rejected, m_captions, stored, reloadError);
        });
    // On an empty list, editing starts a new patient.
    m_commands->setBeforeTyping([this] { openList(); });
    m_commands->setNewAtEnd(true);
    lb_status_pac = m_commands->status;
    bt_agendar = place<QPushButton>(this, "bt_agendar", QStringLiteral("Agendar"));
    DBNavigator1 = place<DbNavigator>(this, "DBNavigator1");
    DBNavigator1->setDataSource(dm.ds_pac);
    DBNavigator1->setVisible(false);
    m_commands->layOut(buttons, {bt_agendar});
    buttons->addWidget(DBNavigator1);
    page->addLayout(buttons);

    Handler::on(bt_busca_pac, &QPushButton::clicked, this, [this] { bt_busca_pacClick(); });
    Handler::on(bt_lista_pac, &QPushButton::clicked, this, [this] { bt_lista_pacClick(); });
    Handler::on(dbg_pac, &DbGrid::titleClick, this,
                [this](int column) { dbg_pacTitleClick(column); });
    m_commands->runs(this, &PatientScreen::bt_novo_pacClick, &PatientScreen::bt_editar_pacClick,
                     &PatientScreen::bt_cancelar_pacClick, &PatientScreen::bt_salva_pacClick);
    Handler::on(bt_agendar, &QPushButton::clicked, this, [this] { bt_agendarClick(); });
    // Owned by the screen through its parent. Its refresh callback is the cancel handler, which
    // the photo code calls to re-read the list.
    new PatientPhoto(
        dm, DBImage1, Button1, [this] { bt_cancelar_pacClick(); }, this);
    // saveChanges consults this object before every save.
    m_questions = new SaveQuestions(*dm.cds_pac, QStringLiteral("cpf"), this);
    new RegistrationDate(dm.my_tolvana, *dm.cds_pac, QStringLiteral("dt_cad_pac"), this);
}

// Columns 0 to 2 give three caption/control pairs per row, in grid columns 0 to 5. For example,
// nome_pac at column 0 with span 2 puts its control in grid columns 1 to 3, and Nome SOCIAL at
// column 2 takes columns 4 and 5.
void PatientScreen::buildFields(QGridLayout *grid)
{
    using Item = FieldTable::Row;
    // Four caption/control pairs per row, in the order the registry lists them.
    static const Item items[] = {
        {"dbt_registro", "Id_paciente", "Registro:", Item::Label, 0, 0, 1},
        {"dbe_cpf_pac", "cpf", "CPF:", Item::Edit, 0, 1, 1},
        {"DBEdit1", "rg_pac", "RG:", Item::Edit, 0, 2, 1},
        {"dbe_nome_pac", "nome_pac", "Nome:", Item::Edit, 1, 0, 2},
        {"DBEdit37", "nome_social_pac", "Nome SOCIAL:", Item::Edit, 1, 2, 1},
        {"DBEdit3", "nascimento", "Nascimento(dia/mes/ano)", Item::Edit, 2, 0, 1},
        {"dbc_est_civil", "estado_civil", "Estado civil:", Item::Combo, 2, 1, 1},
        {"DBEdit7", "raca", "Raca", Item::Edit, 2, 2, 1},
        {"DBEdit8", "naturalidade", "Natural (cidade onde nasceu):", Item::Edit, 3, 0, 1},
        {"DBEdit9", "uf_naturalidade", "UF", Item::Edit, 3, 1, 1},
        {"dbl_convenio_pac", "conv", "Convenio :", Item::Lookup, 3, 2, 1},
        {"DBEdit6", "mae_pac", "Nome da mae:", Item::Edit, 4, 0, 2},
        {"DBEdit11", "profissao", "Profissao:", Item::Edit, 4, 2, 1},
        {"DBEdit12", "email_pac", "e-mail:", Item::Edit, 5, 0, 1},
        {"DBEdit13", "cel_pac", "Celular:", Item::Edit, 5, 1, 1},
        {"DBEdit14", "tel_fixo_pac", "Telefone fixo:", Item::Edit, 5, 2, 1},
        {"DBEdit16", "logradouro_pac", "Endereco (rua,av,alameda,travessa):", Item::Edit, 6, 0, 1},
        {"DBEdit17", "numero_pac", "Numero:", Item::Edit, 6, 1, 1},
        {"DBEdit18", "complemento_pac", "Complemento:", Item::Edit, 6, 2, 1},
        {"DBEdit20", "cidade_pac", "Cidade", Item::Edit, 7, 0, 1},
        {"DBEdit19", "uf_pac", "UF", Item::Edit, 7, 1, 1},
        {"DBEdit21", "bairro_pac", "Bairro", Item::Edit, 7, 2, 1},
        {"DBEdit22", "cep_pac", "CEP", Item::Edit, 8, 0, 1},
        {"DBEdit15", "indicacao", "Indicacao", Item::Edit, 8, 1, 1},
        {"DBEdit23", "dt_cad_pac", "Data do cadastro", Item::Edit, 8, 2, 1},
    };
    FieldTable::Hooks hooks;
    hooks.prepare = [this](const Item &item, QWidget *control) {
        // The empty first item lets the marital status be left blank.
        if (item.kind == Item::Combo) {
            static_cast<DbComboBox *>(control)->addItems({QString(), QStringLiteral("SOLTEIRO"),
                                                          QStringLiteral("CASADO"),
                                                          QStringLiteral("OUTRO")});
        } else if (item.kind == Item::Lookup) {
            // The lookup takes its items from ds_convenio, keyed by id_convenio and showing
            // nome_convenio. This is why openInsurers must run before the patient list opens.
            auto *lookup = static_cast<DbLookupComboBox *>(control);
            lookup->setListSource(m_dm.ds_convenio);
            lookup->setKeyField(QStringLiteral("id_convenio"));
            lookup->setListField(QStringLiteral("nome_convenio"));
        }
    };
    // Only the field/caption pairs are kept, for the rejection messages.
    m_captions = FieldTable::build(grid, this, m_dm.ds_pac, items, hooks).fields;
}

// Return and Enter in the search box are consumed here, so they do not also reach the box. All
// other events go to the base filter.
bool PatientScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ed_busca_pac && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Handler::run([&] { ed_busca_pacKeyDown(key); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PatientScreen::openInsurers()
{
    // The insurer box and the insurer names of the list come from cds_convenio.
    if (!m_dm.cds_convenio->isActive())
        m_dm.cds_convenio->open();
}

void PatientScreen::focusSearch()
{
    ed_busca_pac->setFocus(Qt::OtherFocusReason);
}

// The action is returned unconnected, and the caller connects it; the object name lets it be found
// by name.
QAction *PatientScreen::addListCommand(const char *name, const QString &caption)
{
    QAction *action = popup_pac->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

void PatientScreen::bt_agendarClick()
{
    // No current patient (the list not loaded, or a new row not saved yet) reads as 0,
    // which is no patient.
    emit scheduleRequested(m_dm.cds_pac->value(QStringLiteral("Id_paciente")).toInt());
}

// Order: the status is cleared and focus goes to the search box, insurers open before patients so
// the lookup resolves, then cds_pac is closed and reopened to read fresh rows under the statement
// in force.
void PatientScreen::enter()
{
    lb_status_pac->clear();
    focusSearch();
    openInsurers();
    m_dm.cds_pac->close();
    m_dm.cds_pac->open();
}

// Does nothing when the list is already open, so typing never discards rows that are loaded.
void PatientScreen::openList()
{
    if (m_dm.cds_pac->isActive())
        return;
    // Before the first search of the day the statement in force loads no row.
    openInsurers();
    m_dm.cds_pac->open();
}

// Both data sets are closed before the statement changes; reopening cds_pac then reads rows under
// the new statement.
void PatientScreen::runSearch(const QString &statement)
{
    lb_status_pac->clear();
    m_dm.cds_pac->close();
    m_dm.sq_pac->close();
    m_dm.sq_pac->setSql(statement);
    openInsurers();
    m_dm.cds_pac->open();
    // An empty result is reported on the status line instead of in a dialog.
    if (m_dm.cds_pac->isEmpty())
        lb_status_pac->say(QStringLiteral("Nenhum paciente encontrado."));
}

void PatientScreen::bt_busca_pacClick()
{
    runSearch(PatientSearch::statement(m_dm.my_tolvana, ed_busca_pac->text()));
}

void PatientScreen::ed_busca_pacKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        bt_busca_pacClick();
}

// Refuses while there are unsaved changes, because the search reopens cds_pac. Otherwise it types
// the number as "#N" (42 gives "#42") into the search box and runs the usual search, so the box
// shows what was searched.
void PatientScreen::openPatient(int number)
{
    if (hasUnsavedChanges()) {
        Dialogs::current().inform(QStringLiteral("Ha alteracoes nao gravadas em Paciente. Grave "
                                                 "ou cancele antes de abrir outro paciente."));
        return;
    }
    ed_busca_pac->setText(QStringLiteral("#%1").arg(number));
    bt_busca_pacClick();
}

void PatientScreen::bt_lista_pacClick()
{
    runSearch(PatientSearch::listAllStatement());
}

void PatientScreen::dbg_pacTitleClick(int column)
{
    SortOrder::titleClick(*dbg_pac, *m_dm.cds_pac, column);
}

void PatientScreen::bt_novo_pacClick()
{
    m_commands->startNew();
}

void PatientScreen::bt_editar_pacClick()
{
    m_commands->edit();
}

void PatientScreen::bt_cancelar_pacClick()
{
    m_commands->cancel();
}

void PatientScreen::bt_salva_pacClick()
{
    saveChanges();
}

// Both questions must pass, CPF first. duplicatesAccepted queries my_tolvana, and a refusal from
// either returns false without writing anything.
bool PatientScreen::saveChanges()
{
    if (!m_questions->cpfAccepted() || !m_questions->duplicatesAccepted(m_dm.my_tolvana))
        return false;
    return m_commands->save();
}

bool PatientScreen::hasUnsavedChanges() const
{
    return m_commands->hasUnsavedChanges();
}
