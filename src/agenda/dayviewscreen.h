#pragma once

#include "frontdeskday.h"
#include "screen.h"

#include <QDate>
#include <optional>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class Tdm;

// The front desk's day pn_agenda_dia: every professional with slots that day side by side,
// a row per time. The receptionist marks arrivals and absences, reads a slot's history,
// opens the patient (double-click or Enter) and prints the day sheet. The grid follows the
// other workstations by itself, once a minute.
class DayViewScreen : public Screen
{
    Q_OBJECT
public:
    explicit DayViewScreen(Tdm &dm, QWidget *parent = nullptr);

    // Shows today's slots, read now.
    void enter() override;
    // Who the history names as author of a change.
    void setLoggedInProfessional(std::optional<int> professional) override;

    QDate day() const { return m_day; }
    // The slot of the chosen cell; none on an empty cell.
    const FrontDeskDay::Slot *chosenSlot() const;

signals:
    void openPatientRequested(int patientNumber);
    void printDayRequested(const QDate &day);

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
    QTimer *m_refresh;
};
