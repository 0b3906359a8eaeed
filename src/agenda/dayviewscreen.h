#pragma once

#include "frontdeskday.h"
#include "screen.h"

#include <QDate>
#include <QVariant>
#include <functional>
#include <optional>

class Connection;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class Tdm;

// The front desk's day pn_agenda_dia: every professional with slots that day side by side,
// a row per time. The receptionist marks arrivals and absences, reads a slot's history,
// opens the patient (double-click or Enter), books a free slot for a patient found as on
// the patient screen, frees a booking with the scheduling screen's questions, and prints
// the day sheet of everyone or of one professional. The grid follows the other
// workstations by itself, once a minute.
class DayViewScreen : public Screen
{
    Q_OBJECT
public:
    explicit DayViewScreen(Tdm &dm, QWidget *parent = nullptr);

    // Shows today's slots, read now.
    void enter() override;
    // Who the history names as author of a change.
    void setLoggedInProfessional(std::optional<int> professional) override;

    // The patient search's statement for what the receptionist types (a name, digits, a
    // birth date or "#N"); the main window hands it in, as the patient screen owns it.
    using PatientSearch = std::function<QString(const Connection &, const QString &)>;
    void setPatientSearch(PatientSearch search) { m_patientSearch = std::move(search); }

    QDate day() const { return m_day; }
    // The slot of the chosen cell; none on an empty cell.
    const FrontDeskDay::Slot *chosenSlot() const;

signals:
    void openPatientRequested(int patientNumber);
    // `professional` 0: everyone's.
    void printDayRequested(const QDate &day, int professional);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showDay(const QDate &day);
    // Reads the day again, keeping the chosen slot chosen when it is still there.
    void reload();
    void fillGrid();
    void updateButtons();
    void changeStatus(BookingStatus to);
    void openChosenPatient();
    void showHistory();
    void bookChosen();
    void freeChosen();
    // The patient to book, asked for and found; none when cancelled or not found (told).
    struct Found
    {
        int number = 0;
        QString name;
        QVariant insurer;
    };
    std::optional<Found> askPatient();
    // The procedure for the patient's insurer (empty: none); none when cancelled.
    std::optional<QString> askProcedure(const Found &patient);
    // Reads the day again, then tells why the change did not go through, if it did not.
    void reloadThenTell(bool done, const char *refused);
    // The professionals of the day offered for printing, the one chosen kept.
    void fillPrintChoice();

    Tdm &m_dm;
    QDate m_day;
    FrontDeskDay::Grid m_grid;
    std::optional<int> m_professional;
    QLabel *m_caption;
    QDateEdit *m_dateEdit;
    QTableWidget *m_table;
    QPushButton *m_arrived;
    QPushButton *m_missed;
    QPushButton *m_takeBack;
    QPushButton *m_open;
    QPushButton *m_history;
    QPushButton *m_book;
    QPushButton *m_free;
    QComboBox *m_printWho;
    QTimer *m_refresh;
    PatientSearch m_patientSearch;
};
