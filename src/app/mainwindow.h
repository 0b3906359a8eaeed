#pragma once

#include "document.h"
#include "logindecision.h"
#include "printerroles.h"
#include "unsavedchanges.h"
#include "updatecheck.h"

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <memory>
#include <optional>
#include <span>

class Tdm;
class QDate;
class Trvs;
class QStackedWidget;
class QAction;
class PatientScreen;
class Screen;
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

    // Builds the login screen on the data module's sources; done once dm exists, before the
    // first show. The other screens are built the first time they are brought to the front.
    void attach(Tdm &dm, Trvs *rvs);
    void setUpdateCheck(std::unique_ptr<UpdateCheck> check);
    // The printer roles' start values, which FormShow gives them (the settings file's
    // [printers] keys).
    void setStartPrinters(const Settings &settings);
    const PrinterRoles &printerRoles() const { return m_printers; }

    // Brings a panel to the front and does nothing else; a panel the login may not use
    // stays behind (false).
    bool bringToFront(const QString &panel);
    // What a menu command does: brings the panel to the front, then runs its screen's entry
    // steps.
    bool enter(const QString &panel);
    QWidget *frontPanel() const;
    // The screen of a panel, built now if it was not yet; null for no such panel.
    QWidget *panel(const QString &name);

    void FormShow();
    void applyProfile(LoginOutcome outcome);
    bool quitRequested() const { return m_quitRequested; }

    // "Agendar" on the patient screen: the scheduling screen, for that patient.
    void schedulePatient(int patientNumber);
    // "Servidor do banco de dados": the settings window.
    void Servidor1Click();

    // Before the program ends: asks about registry changes not yet saved and saves them
    // when told to; false keeps the program running.
    bool mayClose();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct MenuEntry;
    static std::span<const MenuEntry> menuEntries();

    Screen *screen(const QString &panel);
    // Builds a panel's screen: its frame, the access the login gives it and its wiring.
    Screen *build(const MenuEntry &entry);
    void addPrintCommands(PatientScreen &patients);
    // The patient grid's print commands act on the current patient.
    void print(Document document);
    // The front desk's day asks for a patient or the day sheet.
    void openPatient(int patientNumber);
    // The day sheet of `professional`, 0: everyone's.
    void printDay(const QDate &day, int professional);
    // A menu the profile hides is also disabled with all its commands, so that nothing
    // (the accessibility bus included) can trigger them.
    static void showMenu(QAction *menuAction, bool shown);
    // The registry screens whose unsaved changes the way out asks about: those built.
    QList<UnsavedChanges::Screen> registryScreens();
    // The desktop session is ending: the same question as closing the window.
    void commitData(QSessionManager &manager);
    // Enables a screen when the login may use it, else disables it as a whole.
    void applyScreenAccess(Screen *screen);
    bool allows(const QString &panel) const;

    Tdm *m_dm = nullptr;
    Trvs *m_rvs = nullptr;
    QStackedWidget *m_stack;
    // The screens built so far, by panel name, and their frames.
    QMap<QString, Screen *> m_panels;
    QMap<QWidget *, ScreenFrame *> m_frames;
    // The top-level menu items and the profile each belongs to.
    QList<std::pair<QAction *, LoginOutcome>> m_menus;
    PrinterRoles m_startPrinters;
    PrinterRoles m_printers;
    std::unique_ptr<UpdateCheck> m_updateCheck;
    bool m_shown = false;
    bool m_quitRequested = false;
    bool m_closeSettled = false; // the question was answered; closing asks no more
    // Nobody has logged in until the login sets it.
    std::optional<LoginOutcome> m_profile;
    std::optional<int> m_professional; // who logged in
};
