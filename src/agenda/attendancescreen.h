#pragma once

#include "bookingstatus.h"
#include "screen.h"

#include <QDate>
#include <QVariant>
#include <optional>

class DbEdit;
class DbGrid;
class ReadList;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTimer;
class Tdm;

// The attendance screen pn_atendimento: the agenda grid lists the logged-in professional's
// bookings of today with their status, under a caption with the date, and follows the front
// desk's marks once a minute. A double-click on a booking shows, read-only, its patient; a
// double-click elsewhere shows the patient whose number is typed under "Prontuario: " (Enter
// there shows it too). "Inicar atendimento" marks the chosen booking in attendance and shows
// its patient; "Encerrar atendimento" marks it attended.
class AttendanceScreen : public Screen
{
    Q_OBJECT
public:
    explicit AttendanceScreen(Tdm &dm, QWidget *parent = nullptr);

    // The professional who logged in, whose day the grid lists; none lists nothing.
    void setLoggedInProfessional(std::optional<int> professional) override;
    // Reloads the day list: bookings change at the front desk while the screen is away.
    void enter() override;

    // Also Enter on a booking of the list.
    void DBGrid1DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *Label77;
    DbGrid *DBGrid1;
    QPushButton *Button3;
    QPushButton *bt_encerrar_atend;
    QLabel *Label66;
    QLineEdit *ed_pront_pac;

    // Loads the patient named by the booking in `row`; false when the name leaves the
    // patient undecided (a message was shown).
    bool loadBookedPatient(int row);
    // Shows the patient whose number is typed (also Enter in the number field).
    void loadTypedPatient();
    // Reads today's list again, the chosen booking kept chosen.
    void reloadDay();
    // The id_agenda of the booking chosen in the list; null for none.
    QVariant chosenBooking() const;
    // From the status the list showed; a change made elsewhere meanwhile is told.
    void changeStatus(BookingStatus to);
    void paintStatusCell(QPainter *painter, const QRect &rect, int row, int column,
                         bool selected) const;
    // The list's caption names the day it lists.
    void showDay(const QDate &day);
    // The name columns as wide as the names and procedures listed, within the grid.
    void fitColumns();

    Tdm &m_dm;
    ReadList *m_day;
    std::optional<int> m_professional;
    int m_clickedRow = -1; // the booking under the last double-click, -1 for none
    QTimer *m_refresh = nullptr;
};
