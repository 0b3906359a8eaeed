#include "mainwindow.h"

#include "accessibility.h"
#include "accessscreen.h"
#include "agendascreen.h"
#include "attendancescreen.h"
#include "daylistprint.h"
#include "dayviewscreen.h"
#include "dialogs.h"
#include "handler.h"
#include "insurerscreen.h"
#include "loginscreen.h"
#include "menukeys.h"
#include "patientscreen.h"
#include "patientsearch.h"
#include "pricetablescreen.h"
#include "printcommands.h"
#include "printerdevice.h"
#include "printersscreen.h"
#include "professionalscreen.h"
#include "rvs.h"
#include "schedulingscreen.h"
#include "screen.h"
#include "screenaccess.h"
#include "screenframe.h"
#include "settings.h"
#include "settingswindow.h"
#include "tdm.h"
#include "unsavedchanges.h"
#include "version.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cstring>

namespace {

template <typename S> Screen *make(Tdm &dm, PrinterRoles &)
{
    return new S(dm);
}

template <> Screen *make<PrintersScreen>(Tdm &, PrinterRoles &roles)
{
    return new PrintersScreen(roles);
}

struct TopMenu
{
    const char *name;
    const char *caption;
    LoginOutcome profile; // the login profile that shows it
    char key;             // Alt+key opens it; unique among the menus of one profile
};

const TopMenu topMenus[] = {
    {"Paciente1", "Paciente", LoginOutcome::FullMenu, 'P'},
    {"Convenio1", "Convenio", LoginOutcome::FullMenu, 'C'},
    {"Agenda1", "Agenda", LoginOutcome::FullMenu, 'A'},
    {"Profissional1", "Profissional", LoginOutcome::FullMenu, 'R'},
    {"Preferenciasdosistema1", "Preferencias do sistema", LoginOutcome::FullMenu, 'S'},
    {"Atendimento1", "Atendimento", LoginOutcome::AttendanceOnly, 'A'},
};

} // namespace

struct Tf_prin_tolvana::MenuEntry
{
    const char *menu;    // its top-level item, or the item itself; none for no command
    const char *command; // objectName
    const char *caption;
    const char *panel; // the screen the command brings to the front and enters
    Screen *(*make)(Tdm &, PrinterRoles &) = nullptr;
    QSize extent = {};                        // what the screen paints below its lowest control
    void (Tf_prin_tolvana::*run)() = nullptr; // what a command without a screen does
};

std::span<const Tf_prin_tolvana::MenuEntry> Tf_prin_tolvana::menuEntries()
{
    // In menu order. No command brings the login screen back.
    static const MenuEntry entries[] = {
        {nullptr, nullptr, nullptr, "pn_login", make<LoginScreen>},
        {"Paciente1", "ConsultaCadastro1", "Consulta / Cadastro", "pn_pac", make<PatientScreen>},
        {"Convenio1", "Cadastro1", "Cadastro de Convenio", "pn_convenio_cad", make<InsurerScreen>},
        {"Convenio1", "abelas1", "Tabelas", "pn_tabela", make<PriceTableScreen>},
        // The day colours' legend is painted below the calendar, down to 770 pixels.
        {"Agenda1", "Abriragenda1", "Abrir agenda profissional", "pn_abrir_agenda",
         make<AgendaScreen>, QSize(0, 780)},
        {"Agenda1", "Agendarpaciente1", "Agendamento de paciente", "pn_agendamento",
         make<SchedulingScreen>},
        {"Agenda1", "Agendadodia1", "Agenda do dia", "pn_agenda_dia", make<DayViewScreen>},
        {"Profissional1", "Cadastro2", "Cadastro", "pn_cad_prof", make<ProfessionalScreen>},
        {"Profissional1", "Acesso1", "Acesso", "pn_acesso", make<AccessScreen>},
        {"Preferenciasdosistema1", "Impressoras1", "Impressoras", "pn_impressoras",
         make<PrintersScreen>},
        {"Preferenciasdosistema1", "Servidor1", "Servidor do banco de dados", nullptr, nullptr,
         QSize(), &Tf_prin_tolvana::Servidor1Click},
        {"Atendimento1", "Atendimento1", "Atendimento", "pn_atendimento", make<AttendanceScreen>},
    };
    return entries;
}

Tf_prin_tolvana::Tf_prin_tolvana(QWidget *parent)
    : QMainWindow(parent), m_stack(new QStackedWidget(this)),
      m_updateCheck(std::make_unique<UpdateCheck>())
{
    setObjectName(QStringLiteral("f_prin_tolvana"));
    setWindowTitle(QStringLiteral("Tolvana"));
    resize(1284, 741 + 24);
    setCentralWidget(m_stack);
    Dialogs::setParentWindow(this);

    // The menu stays in the window on every desktop: the screens and the menu keys are laid
    // out for it there, and asking for a desktop's global menu bar costs a D-Bus round trip
    // before the login can be painted.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto *keys = new MenuKeys(bar);
    for (const TopMenu &top : topMenus) {
        const QString name = QLatin1String(top.name);
        QMenu *menu = nullptr;
        QAction *item = nullptr;
        for (const MenuEntry &entry : menuEntries()) {
            if (!entry.menu || name != QLatin1String(entry.menu))
                continue;
            QAction *command = nullptr;
            if (std::strcmp(entry.command, top.name) == 0) {
                // A command on the menu bar itself.
                command = item = bar->addAction(QLatin1String(top.caption));
            } else {
                if (!menu) {
                    menu = bar->addMenu(QLatin1String(top.caption));
                    menu->setObjectName(name);
                    item = menu->menuAction();
                }
                command = menu->addAction(QLatin1String(entry.caption));
                command->setObjectName(QLatin1String(entry.command));
            }
            Handler::on(command, &QAction::triggered, this, [this, &entry] {
                if (entry.run)
                    (this->*entry.run)();
                else
                    enter(QLatin1String(entry.panel));
            });
        }
        item->setObjectName(name);
        keys->add(item, QLatin1Char(top.key));
        m_menus.append({item, top.profile});
        // Nothing is reachable before login.
        showMenu(item, false);
    }

    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager &manager) { commitData(manager); });

    setStartPrinters(Settings());
}

void Tf_prin_tolvana::setStartPrinters(const Settings &settings)
{
    m_startPrinters = {settings.printerA4, settings.printerEtiqueta, settings.printerPulseira};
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

void Tf_prin_tolvana::attach(Tdm &dm, Trvs *rvs)
{
    m_dm = &dm;
    m_rvs = rvs;
    bringToFront(QStringLiteral("pn_login"));
    Accessibility::exposeObjectNames(this);
}

Screen *Tf_prin_tolvana::screen(const QString &panel)
{
    if (Screen *built = m_panels.value(panel))
        return built;
    if (!m_dm)
        return nullptr;
    for (const MenuEntry &entry : menuEntries())
        if (entry.panel && panel == QLatin1String(entry.panel))
            return build(entry);
    return nullptr;
}

QWidget *Tf_prin_tolvana::panel(const QString &name)
{
    return screen(name);
}

Screen *Tf_prin_tolvana::build(const MenuEntry &entry)
{
    Screen *screen = entry.make(*m_dm, m_printers);
    auto *frame = new ScreenFrame(screen, entry.extent);
    m_stack->addWidget(frame);
    m_frames.insert(screen, frame);
    m_panels.insert(screen->objectName(), screen);
    screen->setLoggedInProfessional(m_professional);
    if (auto *login = qobject_cast<LoginScreen *>(screen))
        Handler::on(login, &LoginScreen::accessGranted, this,
                    [this](LoginOutcome outcome) { applyProfile(outcome); });
    if (auto *patients = qobject_cast<PatientScreen *>(screen)) {
        Handler::on(patients, &PatientScreen::scheduleRequested, this,
                    [this](int patientNumber) { schedulePatient(patientNumber); });
        addPrintCommands(*patients);
    }
    if (auto *day = qobject_cast<DayViewScreen *>(screen)) {
        day->setPatientSearch(&PatientSearch::statement);
        Handler::on(day, &DayViewScreen::openPatientRequested, this,
                    [this](int patientNumber) { openPatient(patientNumber); });
        Handler::on(day, &DayViewScreen::printDayRequested, this,
                    [this](const QDate &date, int professional) { printDay(date, professional); });
    }
    applyScreenAccess(screen);
    Accessibility::exposeObjectNames(frame);
    return screen;
}

void Tf_prin_tolvana::addPrintCommands(PatientScreen &patients)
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
        QAction *action = patients.addListCommand(names[i], QString::fromLatin1(captions[i]));
        const Document document = documents[i];
        Handler::on(action, &QAction::triggered, this, [this, document] { print(document); });
    }
}

void Tf_prin_tolvana::print(Document document)
{
    if (!m_rvs || !allows(QStringLiteral("pn_pac")))
        return;
    const QString printer =
        m_printers.printer(QString::fromLatin1(documentSpec(document).printerRole));
    PrintCommands::print(*m_rvs, document, m_dm->cds_pac->currentValues(), printer);
}

void Tf_prin_tolvana::openPatient(int patientNumber)
{
    if (!enter(QStringLiteral("pn_pac")))
        return;
    qobject_cast<PatientScreen *>(m_panels.value(QStringLiteral("pn_pac")))
        ->openPatient(patientNumber);
}

void Tf_prin_tolvana::printDay(const QDate &day, int professional)
{
    if (!m_rvs || !allows(QStringLiteral("pn_agenda_dia")))
        return;
    PrinterDevice::shared().selectByName(m_printers.printer(u"imp_a4"));
    DayListPrint::print(*m_rvs->rvsys_agenda_dia, m_dm->my_tolvana, day, professional);
}

void Tf_prin_tolvana::setUpdateCheck(std::unique_ptr<UpdateCheck> check)
{
    m_updateCheck = std::move(check);
}

bool Tf_prin_tolvana::allows(const QString &panel) const
{
    return ScreenAccess::allows(m_profile, panel);
}

void Tf_prin_tolvana::applyScreenAccess(Screen *screen)
{
    const bool allowed = allows(screen->objectName());
    m_frames.value(screen)->setEnabled(allowed);
    // A pop-up's commands do not follow their widget's enabled state.
    for (QAction *action : screen->findChildren<QAction *>())
        action->setEnabled(allowed);
}

bool Tf_prin_tolvana::bringToFront(const QString &panel)
{
    if (!allows(panel))
        return false;
    Screen *widget = screen(panel);
    if (!widget)
        return false;
    m_stack->setCurrentWidget(m_frames.value(widget));
    return true;
}

bool Tf_prin_tolvana::enter(const QString &panel)
{
    if (!bringToFront(panel))
        return false;
    m_panels.value(panel)->enter();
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
    m_printers = m_startPrinters;
    setWindowTitle(QStringLiteral("Tolvana ") + pegaversao());
    if (m_updateCheck && m_updateCheck->isNewerVersionAvailable(false))
        m_quitRequested = m_updateCheck->update();
    bringToFront(QStringLiteral("pn_login"));
    if (m_dm && !m_dm->cds_log->isActive())
        m_dm->cds_log->open();
    if (Screen *login = m_panels.value(QStringLiteral("pn_login")))
        login->enter();
}

void Tf_prin_tolvana::applyProfile(LoginOutcome outcome)
{
    const bool full = outcome == LoginOutcome::FullMenu;
    if (!full && outcome != LoginOutcome::AttendanceOnly)
        return;
    m_profile = outcome;
    for (Screen *screen : std::as_const(m_panels))
        applyScreenAccess(screen);
    for (const auto &[item, profile] : std::as_const(m_menus))
        showMenu(item, profile == outcome);
    const auto *login = qobject_cast<LoginScreen *>(m_panels.value(QStringLiteral("pn_login")));
    const QVariant professional = login ? login->loggedInProfessional() : QVariant();
    m_professional =
        professional.isNull() ? std::nullopt : std::optional<int>(professional.toInt());
    for (Screen *screen : std::as_const(m_panels))
        screen->setLoggedInProfessional(m_professional);
    if (!full) {
        enter(QStringLiteral("pn_atendimento"));
        return;
    }
    // The list is not read at login: the front desk starts by searching.
    if (bringToFront(QStringLiteral("pn_pac")))
        static_cast<PatientScreen *>(screen(QStringLiteral("pn_pac")))->focusSearch();
}

QList<UnsavedChanges::Screen> Tf_prin_tolvana::registryScreens()
{
    static const std::pair<const char *, const char *> registries[] = {
        {"Paciente", "pn_pac"}, {"Profissional", "pn_cad_prof"}, {"Convenio", "pn_convenio_cad"}};
    QList<UnsavedChanges::Screen> screens;
    for (const auto &[name, panel] : registries) {
        // A screen never shown holds nothing typed.
        Screen *screen = m_panels.value(QLatin1String(panel));
        if (!screen)
            continue;
        screens.append({QLatin1String(name), [screen] { return screen->hasUnsavedChanges(); },
                        [screen] { return screen->saveChanges(); },
                        [this, panel] { bringToFront(QLatin1String(panel)); }});
    }
    return screens;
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

void Tf_prin_tolvana::schedulePatient(int patientNumber)
{
    if (!bringToFront(QStringLiteral("pn_agendamento")))
        return;
    static_cast<SchedulingScreen *>(screen(QStringLiteral("pn_agendamento")))
        ->schedulePatient(patientNumber);
}
