#pragma once

#include "daystate.h"

#include <QDate>
#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

class DbGrid;
class DbLookupComboBox;
class DbText;
class OccupancyCalendar;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReadList;
class Tdm;

// The scheduling screen pn_agendamento: a patient looked up by number, with the name, birth
// date, mother's name and CPF shown; below, the booking of that patient into a free slot of
// a professional's day, and the patient's next bookings.
class SchedulingScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SchedulingScreen(Tdm &dm, QWidget *parent = nullptr);

    // "Agendar" on the patient screen, once the main window has brought this screen to the
    // front: the current patient's number goes into the field and is looked up.
    void bt_agendarClick();
    void bt_dados_agendClick();

    // The screen came to the front: bookings change at other workstations meanwhile, so the
    // professionals, the month, the day and the patient's bookings are read again. The
    // patient shown and the number typed stay.
    void enterScreen();

    void bt_marcar_agendClick();
    void bt_desmarcar_agendClick();

    QLabel *Label78;
    QLineEdit *ed_busca_dados_agend;
    QPushButton *bt_dados_agend;
    DbText *DBText1;
    DbText *DBText2;
    DbText *DBText3;
    DbText *DBText4;

    QLabel *lbl_prof_agend;
    DbLookupComboBox *dbl_prof_agend;
    QLabel *lbl_cal_agend;
    OccupancyCalendar *cal_agend;
    QLabel *lbl_dia_agend;
    DbGrid *dbg_dia_agend;
    QLabel *lbl_proced_agend;
    QComboBox *cb_proced_agend;
    QPushButton *bt_marcar_agend;
    QPushButton *bt_desmarcar_agend;
    QLabel *lbl_proximos_agend;
    DbGrid *dbg_proximos_agend;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildBookingControls();
    void connectBookingHandlers();

    std::optional<int> professional() const;
    // The patient shown, by name; empty with no patient.
    QString patientName() const;

    // Each reload leaves its list empty (closed) when the read fails, and throws.
    void reloadMonth();
    void reloadDay(std::optional<int> keepSlot = std::nullopt);
    void reloadProcedures();
    void reloadNextBookings();
    // After a booking or a freeing, whatever happened: the day, its month and the patient's
    // bookings as they are now.
    void reloadAfterChange(int slot);
    // The same, then the message, if any, over the lists.
    void reloadThenTell(int slot, const QString &message);
    // After a failed read the day list is empty; a press on a button reads it again.
    void rereadUnreadDay();
    // Runs a booking or a freeing of `slot`; its error is thrown after the lists were read
    // again when the connection was lost (whether it changed is then unknown).
    bool changeSlot(int slot, const std::function<bool()> &change);

    // The slot chosen in the day list: its id and the patient it was listed with (empty
    // when free); none when the list has no current row.
    struct ListedSlot
    {
        int id;
        QString patient;
        QString time;
    };
    std::optional<ListedSlot> chosenSlot() const;

    Tdm &m_dm;
    ReadList *m_professionals;
    ReadList *m_day;
    ReadList *m_nextBookings;
    // The shown month's days with slots; empty while no professional is chosen or the read
    // failed.
    QHash<QDate, DayCounts> m_counts;
};
