#pragma once

#include "screen.h"

#include <QList>
#include <QPair>

class Tdm;
class DbGrid;
class DbEdit;
class DbText;
class DbComboBox;
class DbLookupComboBox;
class DbImage;
class DbNavigator;
class QLineEdit;
class QPushButton;
class QAction;
class QMenu;
class RecordCommands;
class StatusLine;
class SaveQuestions;

// The patient registry pn_pac: search, list, sort, create, correct and save patients.
class PatientScreen : public Screen
{
    Q_OBJECT
public:
    explicit PatientScreen(Tdm &dm, QWidget *parent = nullptr);

    // "Consulta / Cadastro": the list is read again, the focus in the search box.
    void enter() override;

    // Handlers.
    void bt_busca_pacClick();
    void ed_busca_pacKeyDown(int key);
    void bt_lista_pacClick();
    void dbg_pacTitleClick(int column);
    void bt_novo_pacClick();
    void bt_editar_pacClick();
    void bt_cancelar_pacClick();
    void bt_salva_pacClick();
    // "Agendar": asks for the scheduling screen with the current patient.
    void bt_agendarClick();
    // Shows the patient of that number, as a search for "#number" does; with a record being
    // edited or changes not saved, says so and shows nothing else.
    void openPatient(int number);

    bool hasUnsavedChanges() const override;
    // Saves as "Salvar" does.
    bool saveChanges() override;
    // Where the front desk starts: the search box.
    void focusSearch();
    // A command of the list's pop-up menu, acting on the current patient.
    QAction *addListCommand(const char *name, const QString &caption);

signals:
    // The patient of that number is to be booked; 0 for no current patient.
    void scheduleRequested(int patientNumber);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *ed_busca_pac;
    QPushButton *bt_busca_pac;
    QPushButton *bt_lista_pac;
    DbGrid *dbg_pac;
    QMenu *popup_pac;
    DbImage *DBImage1;
    QPushButton *Button1;
    QPushButton *bt_agendar;
    DbNavigator *DBNavigator1;
    StatusLine *lb_status_pac;

    void buildFields(class QGridLayout *grid);
    void runSearch(const QString &statement);
    void openInsurers();
    // The list as it stands, opened on the statement in force if it is closed.
    void openList();

    Tdm &m_dm;
    RecordCommands *m_commands = nullptr;
    SaveQuestions *m_questions = nullptr;
    QList<QPair<QString, QString>> m_captions; // field and caption in screen order, for messages
};
