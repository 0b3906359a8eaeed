#pragma once

#include "document.h"
#include "logindecision.h"
#include "unsavedchanges.h"
#include "updatecheck.h"

#include <QMainWindow>
#include <QMap>
#include <memory>
#include <optional>

class Tdm;
class Trvs;
class QStackedWidget;
class QMenu;
class QAction;
class LoginScreen;
class PatientScreen;
class InsurerScreen;
class ProfessionalScreen;
class PriceTableScreen;
class AgendaScreen;
class SchedulingScreen;
class AttendanceScreen;
class PrintersScreen;
class AccessScreen;
class ScreenFrame;
class QSessionManager;
struct Settings;

// The main window f_prin_tolvana: a stack of full-window screens and the main menu.
class Tf_prin_tolvana : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tf_prin_tolvana(QWidget *parent = nullptr);
    ~Tf_prin_tolvana() override;

    // Builds the screens on the data module's sources; done once dm exists, before the
    // first show.
    void attach(Tdm &dm, Trvs *rvs);
    void setUpdateCheck(std::unique_ptr<UpdateCheck> check);
    // The printer roles' start values, which FormShow gives them (the settings file's
    // [printers] keys).
    void setStartPrinters(const Settings &settings);

    // Brings a panel to the front and does nothing else; a panel the login may not use
    // stays behind (false).
    bool bringToFront(const QString &panel);
    QWidget *frontPanel() const;
    QWidget *panel(const QString &name) const { return m_panels.value(name); }

    void FormShow();
    void applyProfile(LoginOutcome outcome);
    bool quitRequested() const { return m_quitRequested; }

    // Menu commands.
    void ConsultaCadastro1Click();
    void Cadastro1Click();
    void abelas1Click();
    void Abriragenda1Click();
    void Agendarpaciente1Click();
    void Cadastro2Click();
    void Acesso1Click();
    void Impressoras1Click();
    void Servidor1Click();
    void Atendimento1Click();
    // "Agendar" on the patient screen.
    void bt_agendarClick();

    // Before the program ends: asks about registry changes not yet saved and saves them
    // when told to; false keeps the program running.
    bool mayClose();

    QMenu *Paciente1;
    QMenu *Convenio1;
    QMenu *Agenda1;
    QMenu *Profissional1;
    QMenu *Preferenciasdosistema1;
    QAction *Atendimento1;
    LoginScreen *login = nullptr;
    PatientScreen *patients = nullptr;
    InsurerScreen *insurers = nullptr;
    ProfessionalScreen *professionals = nullptr;
    PriceTableScreen *priceTables = nullptr;
    AgendaScreen *agenda = nullptr;
    SchedulingScreen *scheduling = nullptr;
    AttendanceScreen *attendance = nullptr;
    PrintersScreen *printers = nullptr;
    AccessScreen *access = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void addPrintCommands();
    // The patient grid's print commands act on the current patient.
    void print(Document document);
    QAction *command(QMenu *menu, const char *name, const QString &caption,
                     void (Tf_prin_tolvana::*handler)());
    QWidget *addPanel(QWidget *panel, QSize extent = {});
    // A menu the profile hides is also disabled with all its commands, so that nothing
    // (the accessibility bus included) can trigger them.
    static void showMenu(QAction *menuAction, bool shown);
    // The registry screens whose unsaved changes the way out asks about.
    QList<UnsavedChanges::Screen> registryScreens();
    // The desktop session is ending: the same question as closing the window.
    void commitData(QSessionManager &manager);
    // Enables the screens the login may use and disables the others as a whole.
    void applyScreenAccess();
    bool allows(const QString &panel) const;

    Tdm *m_dm = nullptr;
    Trvs *m_rvs = nullptr;
    QStackedWidget *m_stack;
    QMap<QString, QWidget *> m_panels;
    QMap<QWidget *, ScreenFrame *> m_frames;
    QString m_startA4;
    QString m_startEtic;
    QString m_startPulseira;
    std::unique_ptr<UpdateCheck> m_updateCheck;
    bool m_shown = false;
    bool m_quitRequested = false;
    bool m_closeSettled = false; // the question was answered; closing asks no more
    // Nobody has logged in until the login sets it.
    std::optional<LoginOutcome> m_profile;
};
