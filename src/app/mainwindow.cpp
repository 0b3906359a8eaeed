#include "mainwindow.h"

#include "accessibility.h"
#include "accessscreen.h"
#include "agendascreen.h"
#include "attendancescreen.h"
#include "dblookupcombobox.h"
#include "dialogs.h"
#include "handler.h"
#include "insurerscreen.h"
#include "loginscreen.h"
#include "patientscreen.h"
#include "pricetablescreen.h"
#include "printcommands.h"
#include "printerroles.h"
#include "printersscreen.h"
#include "professionalscreen.h"
#include "rvs.h"
#include "schedulingscreen.h"
#include "screenaccess.h"
#include "screenframe.h"
#include "settings.h"
#include "settingswindow.h"
#include "tdm.h"
#include "unsavedchanges.h"
#include "version.h"

#include <QAction>
#include <QFileInfo>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSessionManager>
#include <QStackedWidget>
#include <QVBoxLayout>

QString imp_a4;
QString imp_etic;
QString imp_pulseira;

Tf_prin_tolvana::Tf_prin_tolvana(QWidget *parent)
    : QMainWindow(parent), m_stack(new QStackedWidget(this)),
      m_updateCheck(std::make_unique<UpdateCheck>())
{
    setObjectName(QStringLiteral("f_prin_tolvana"));
    setWindowTitle(QStringLiteral("Tolvana"));
    resize(1284, 741 + 24);
    setCentralWidget(m_stack);
    Dialogs::setParentWindow(this);

    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto topMenu = [&](const char *name, const QString &caption) {
        QMenu *menu = bar->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setObjectName(QLatin1String(name));
        return menu;
    };
    Paciente1 = topMenu("Paciente1", QStringLiteral("Paciente"));
    command(Paciente1, "ConsultaCadastro1", QStringLiteral("Consulta / Cadastro"),
            &Tf_prin_tolvana::ConsultaCadastro1Click);
    Convenio1 = topMenu("Convenio1", QStringLiteral("Convenio"));
    command(Convenio1, "Cadastro1", QStringLiteral("Cadastro de Convenio"),
            &Tf_prin_tolvana::Cadastro1Click);
    command(Convenio1, "abelas1", QStringLiteral("Tabelas"), &Tf_prin_tolvana::abelas1Click);
    Agenda1 = topMenu("Agenda1", QStringLiteral("Agenda"));
    command(Agenda1, "Abriragenda1", QStringLiteral("Abrir agenda profissional"),
            &Tf_prin_tolvana::Abriragenda1Click);
    command(Agenda1, "Agendarpaciente1", QStringLiteral("Agendamento de paciente"),
            &Tf_prin_tolvana::Agendarpaciente1Click);
    Profissional1 = topMenu("Profissional1", QStringLiteral("Profissional"));
    command(Profissional1, "Cadastro2", QStringLiteral("Cadastro"),
            &Tf_prin_tolvana::Cadastro2Click);
    command(Profissional1, "Acesso1", QStringLiteral("Acesso"), &Tf_prin_tolvana::Acesso1Click);
    Preferenciasdosistema1 =
        topMenu("Preferenciasdosistema1", QStringLiteral("Preferencias do sistema"));
    command(Preferenciasdosistema1, "Impressoras1", QStringLiteral("Impressoras"),
            &Tf_prin_tolvana::Impressoras1Click);
    command(Preferenciasdosistema1, "Servidor1", QStringLiteral("Servidor do banco de dados"),
            &Tf_prin_tolvana::Servidor1Click);
    Atendimento1 = bar->addAction(QStringLiteral("Atendimento"));
    Atendimento1->setObjectName(QStringLiteral("Atendimento1"));
    Handler::on(Atendimento1, &QAction::triggered, this, [this] { Atendimento1Click(); });
    // Nothing is reachable before login.
    for (QAction *item : bar->actions())
        showMenu(item, false);

    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager &manager) { commitData(manager); });

    const Settings defaults;
    m_startA4 = defaults.printerA4;
    m_startEtic = defaults.printerEtiqueta;
    m_startPulseira = defaults.printerPulseira;
}

void Tf_prin_tolvana::setStartPrinters(const Settings &settings)
{
    m_startA4 = settings.printerA4;
    m_startEtic = settings.printerEtiqueta;
    m_startPulseira = settings.printerPulseira;
}

void Tf_prin_tolvana::showMenu(QAction *menuAction, bool shown)
{
    menuAction->setVisible(shown);
    menuAction->setEnabled(shown);
    if (QMenu *menu = menuAction->menu())
        for (QAction *command : menu->actions())
            command->setEnabled(shown);
}

Tf_prin_tolvana::~Tf_prin_tolvana()
{
    Dialogs::setParentWindow(nullptr);
}

QAction *Tf_prin_tolvana::command(QMenu *menu, const char *name, const QString &caption,
                                  void (Tf_prin_tolvana::*handler)())
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    Handler::on(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

QWidget *Tf_prin_tolvana::addPanel(QWidget *panel, QSize extent)
{
    auto *frame = new ScreenFrame(panel, extent);
    m_stack->addWidget(frame);
    m_frames.insert(panel, frame);
    m_panels.insert(panel->objectName(), panel);
    return panel;
}

void Tf_prin_tolvana::attach(Tdm &dm, Trvs *rvs)
{
    m_dm = &dm;
    m_rvs = rvs;
    // Bottom to top; the login screen is the one in front.
    professionals = new ProfessionalScreen(dm);
    addPanel(professionals);
    access = new AccessScreen(dm);
    addPanel(access);
    insurers = new InsurerScreen(dm);
    addPanel(insurers);
    priceTables = new PriceTableScreen(dm);
    addPanel(priceTables);
    printers = new PrintersScreen(imp_a4, imp_etic, imp_pulseira);
    addPanel(printers);
    agenda = new AgendaScreen(dm);
    // The day colours' legend is painted below the calendar, down to 770 pixels.
    addPanel(agenda, QSize(0, 780));
    attendance = new AttendanceScreen(dm);
    addPanel(attendance);
    scheduling = new SchedulingScreen(dm);
    addPanel(scheduling);
    patients = new PatientScreen(dm);
    addPanel(patients);
    Handler::on(patients->bt_agendar, &QPushButton::clicked, this, [this] { bt_agendarClick(); });
    addPrintCommands();
    login = new LoginScreen(dm);
    login->setAccessHandler([this](LoginOutcome outcome) { applyProfile(outcome); });
    addPanel(login);
    applyScreenAccess();
    bringToFront(QStringLiteral("pn_login"));
    Accessibility::exposeObjectNames(this);
}

void Tf_prin_tolvana::addPrintCommands()
{
    static const char *const names[] = {"Imprimeprontuario1",
                                        "Imprimeetiqueta1",
                                        "ImprimeetiquetaACOMPANHANTE1",
                                        "ImprimeetiquetadaPulseira1",
                                        "ImprimeOrientacoesdecatarata1",
                                        "ImprimeTermodeCatarata1"};
    static const char *const captions[] = {"Imprime prontuario",
                                           "Imprime etiqueta do Envelope",
                                           "Imprime etiqueta ACOMPANHANTE",
                                           "Imprime etiqueta da Pulseira",
                                           "Imprime Orientacoes de catarata",
                                           "Imprime Termo de Catarata"};
    const QList<Document> documents = allDocuments();
    for (int i = 0; i < documents.size(); ++i) {
        QAction *action = patients->popup_pac->addAction(QString::fromLatin1(captions[i]));
        action->setObjectName(QLatin1String(names[i]));
        const Document document = documents[i];
        Handler::on(action, &QAction::triggered, this, [this, document] { print(document); });
    }
}

void Tf_prin_tolvana::print(Document document)
{
    if (!m_rvs || !allows(QStringLiteral("pn_pac")))
        return;
    const QString role = QLatin1String(documentSpec(document).printerRole);
    const QString printer = role == QLatin1String("imp_a4")     ? imp_a4
                            : role == QLatin1String("imp_etic") ? imp_etic
                                                                : imp_pulseira;
    PrintCommands::print(*m_rvs, document, m_dm->cds_pac->currentValues(), printer);
}

void Tf_prin_tolvana::setUpdateCheck(std::unique_ptr<UpdateCheck> check)
{
    m_updateCheck = std::move(check);
}

bool Tf_prin_tolvana::allows(const QString &panel) const
{
    return ScreenAccess::allows(m_profile, panel);
}

void Tf_prin_tolvana::applyScreenAccess()
{
    for (auto it = m_panels.cbegin(); it != m_panels.cend(); ++it) {
        const bool allowed = allows(it.key());
        m_frames.value(it.value())->setEnabled(allowed);
        // A pop-up's commands do not follow their widget's enabled state.
        for (QAction *action : it.value()->findChildren<QAction *>())
            action->setEnabled(allowed);
    }
}

bool Tf_prin_tolvana::bringToFront(const QString &panel)
{
    QWidget *widget = m_panels.value(panel);
    if (!widget || !allows(panel))
        return false;
    m_stack->setCurrentWidget(m_frames.value(widget));
    return true;
}

QWidget *Tf_prin_tolvana::frontPanel() const
{
    const auto *frame = static_cast<ScreenFrame *>(m_stack->currentWidget());
    return frame ? frame->screen() : nullptr;
}

void Tf_prin_tolvana::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    Handler::run([this] { FormShow(); });
}

void Tf_prin_tolvana::FormShow()
{
    imp_a4 = m_startA4;
    imp_etic = m_startEtic;
    imp_pulseira = m_startPulseira;
    setWindowTitle(QStringLiteral("Tolvana ") + pegaversao());
    if (m_updateCheck && m_updateCheck->isNewerVersionAvailable(false))
        m_quitRequested = m_updateCheck->update();
    bringToFront(QStringLiteral("pn_login"));
    if (m_dm && !m_dm->cds_log->isActive())
        m_dm->cds_log->open();
    if (login)
        login->dbl_prof_log->setFocus();
}

void Tf_prin_tolvana::applyProfile(LoginOutcome outcome)
{
    const bool full = outcome == LoginOutcome::FullMenu;
    if (!full && outcome != LoginOutcome::AttendanceOnly)
        return;
    m_profile = outcome;
    applyScreenAccess();
    for (QMenu *menu : {Paciente1, Convenio1, Agenda1, Profissional1, Preferenciasdosistema1})
        showMenu(menu->menuAction(), full);
    showMenu(Atendimento1, !full);
    const QVariant professional = login->loggedInProfessional();
    const std::optional<int> id =
        professional.isNull() ? std::nullopt : std::optional<int>(professional.toInt());
    attendance->setProfessional(id);
    access->setLoggedInProfessional(id);
    bringToFront(full ? QStringLiteral("pn_pac") : QStringLiteral("pn_atendimento"));
    if (full)
        patients->focusSearch();
    else
        attendance->enterScreen();
}

QList<UnsavedChanges::Screen> Tf_prin_tolvana::registryScreens()
{
    if (!patients)
        return {};
    const auto shows = [this](const char *panel) {
        return [this, panel] { bringToFront(QLatin1String(panel)); };
    };
    return {
        {QStringLiteral("Paciente"), [this] { return patients->hasUnsavedChanges(); },
         [this] { return patients->saveChanges(); }, shows("pn_pac")},
        {QStringLiteral("Profissional"), [this] { return professionals->hasUnsavedChanges(); },
         [this] { return professionals->saveChanges(); }, shows("pn_cad_prof")},
        {QStringLiteral("Convenio"), [this] { return insurers->hasUnsavedChanges(); },
         [this] { return insurers->saveChanges(); }, shows("pn_convenio_cad")},
    };
}

bool Tf_prin_tolvana::mayClose()
{
    // Nothing typed into a registry is dropped on the way out without a word.
    return UnsavedChanges::settle(registryScreens());
}

void Tf_prin_tolvana::closeEvent(QCloseEvent *event)
{
    if (m_closeSettled || mayClose()) {
        m_closeSettled = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void Tf_prin_tolvana::commitData(QSessionManager &manager)
{
    // Without leave to ask, the session ends as it would have.
    if (m_closeSettled || UnsavedChanges::holding(registryScreens()).isEmpty() ||
        !manager.allowsInteraction())
        return;
    m_closeSettled = mayClose();
    manager.release();
    if (!m_closeSettled)
        manager.cancel();
}

void Tf_prin_tolvana::ConsultaCadastro1Click()
{
    if (!bringToFront(QStringLiteral("pn_pac")))
        return;
    patients->ConsultaCadastro1Click();
}

void Tf_prin_tolvana::Cadastro1Click()
{
    if (!bringToFront(QStringLiteral("pn_convenio_cad")))
        return;
    insurers->Cadastro1Click();
}

void Tf_prin_tolvana::abelas1Click()
{
    if (!bringToFront(QStringLiteral("pn_tabela")))
        return;
    priceTables->abelas1Click();
}

void Tf_prin_tolvana::Abriragenda1Click()
{
    if (!bringToFront(QStringLiteral("pn_abrir_agenda")))
        return;
    agenda->enterScreen();
}

void Tf_prin_tolvana::Agendarpaciente1Click()
{
    if (!bringToFront(QStringLiteral("pn_agendamento")))
        return;
    scheduling->enterScreen();
}

void Tf_prin_tolvana::Cadastro2Click()
{
    if (!bringToFront(QStringLiteral("pn_cad_prof")))
        return;
    professionals->Cadastro2Click();
}

void Tf_prin_tolvana::Acesso1Click()
{
    if (!bringToFront(QStringLiteral("pn_acesso")))
        return;
    access->enterScreen();
}

void Tf_prin_tolvana::Impressoras1Click()
{
    if (!bringToFront(QStringLiteral("pn_impressoras")))
        return;
    printers->Impressoras1Click();
}

void Tf_prin_tolvana::Servidor1Click()
{
    Settings current;
    const QString found = Settings::find();
    if (!found.isEmpty()) {
        try {
            current = Settings::loadFrom(found);
        } catch (const SettingsError &) {
            // The window starts from the defaults instead.
        }
    }
    // The shared file of /etc is root's: a user's own settings go to their folder.
    const QString path =
        !found.isEmpty() && QFileInfo(found).isWritable() ? found : Settings::userPath();
    SettingsWindow window(path, current, this);
    if (window.exec() == QDialog::Accepted)
        Dialogs::current().inform(QStringLiteral("A configuracao foi gravada em %1 e vale a "
                                                 "partir do proximo inicio do programa.")
                                      .arg(path));
}

void Tf_prin_tolvana::Atendimento1Click()
{
    if (!bringToFront(QStringLiteral("pn_atendimento")))
        return;
    attendance->enterScreen();
}

void Tf_prin_tolvana::bt_agendarClick()
{
    if (!bringToFront(QStringLiteral("pn_agendamento")))
        return;
    scheduling->bt_agendarClick(); // it enters the screen itself, for the new patient
}
