#pragma once

#include "bookingrules.h"
#include "daystate.h"
#include "schedulingqueries.h"
#include "screen.h"

#include <QDate>
#include <QHash>
#include <QTime>
#include <functional>
#include <optional>

class DbGrid;
class DbLookupComboBox;
class DbText;
class GridChoice;
class OccupancyCalendar;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReadList;
class ClientDataSet;
class Tdm;

// The scheduling screen pn_agendamento: a patient looked up by number, with the name, birth
// date, mother's name and CPF shown; below, the booking of that patient into a free slot of
// a professional's day, and the patient's next bookings.
class SchedulingScreen : public Screen
{
    Q_OBJECT
public:
    explicit SchedulingScreen(Tdm &dm, QWidget *parent = nullptr);

    // "Agendar" on the patient screen, once the main window has brought this screen to the
    // front: the lists are read again as on entering, then the patient's number goes into
    // the field and is looked up (the patient's bookings are read once, for that patient).
    void schedulePatient(int patientNumber);
    // Also Enter in the number field.
    void bt_dados_agendClick();

    // The screen came to the front: bookings change at other workstations meanwhile, so the
    // professionals, the month, the day and the patient's bookings are read again. The
    // patient shown and the number typed stay.
    void enter() override;
    // Who the agenda's history names as the author of a booking or cancellation.
    void setLoggedInProfessional(std::optional<int> professional) override;

    // Books the slot chosen in the day list for the patient whose number is in the field
    // (looked up first when it was typed and not looked up yet), after one question.
    void bt_marcar_agendClick();
    // Frees the booking chosen in the patient's list, or else the booked slot chosen in the
    // day list (a choice in one list clears the other's), after one question and the
    // optional reason.
    void bt_desmarcar_agendClick();
    // Books the slot freed last again for the same patient and procedure, while still free.
    void bt_desfazer_agendClick();
    // The history of the booking or slot chosen.
    void bt_historico_agendClick();
    // Double-click or Enter on the patient's list: that booking's professional and day, with
    // the slot chosen in the day list.
    void dbg_proximos_agendDblClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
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
    QPushButton *bt_desfazer_agend;
    QPushButton *bt_historico_agend;
    QLabel *lbl_desfazer_agend;
    QLabel *lbl_proximos_agend;
    DbGrid *dbg_proximos_agend;

    void buildBookingControls();
    void connectBookingHandlers();

    // The professionals, the month and the day read again, the chosen slot kept.
    void reloadAgenda();
    // Looks up the number in the field unless that patient is the one shown.
    void loadTypedPatient();

    std::optional<int> professional() const;
    // The patient shown, by name; empty with no patient.
    QString patientName() const;
    SchedulingQueries::Patient patient() const;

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
    // A slot as a list showed it: the patient it was listed with is empty when free.
    struct ListedSlot
    {
        int id;
        QString patient;
        QString procedure;
        QString professional;
        QDate date;
        QTime time;
        int patientNumber = 0; // 0: a booking from before numbers, or a free slot
    };
    enum class SlotChange
    {
        Book,   // for the slot's patient and procedure
        Free,   // from the slot's patient
        Rebook, // a freeing undone: booked again as it was
    };
    // Books or frees `slot` as one named write; `changed` runs when it went through, then a
    // freeing is offered for undoing. The lists are read again whatever happened (when the
    // connection was lost, before its error goes out), then the message when the slot was no
    // longer as listed. A freeing records `reason`. True when the slot changed.
    bool changeSlot(const ListedSlot &slot, SlotChange change,
                    const std::function<void()> &changed = {}, const QString &reason = {});
    // The slot chosen in the day list; none while none is chosen.
    // A row of a list of slots; the professional's name from the row when null.
    static std::optional<ListedSlot> listedSlot(const ClientDataSet &list, int row,
                                                const QString &professional);
    std::optional<ListedSlot> chosenSlot() const;
    // The booking chosen in the patient's list; none while none is chosen.
    std::optional<ListedSlot> chosenBooking() const;
    void offerUndo(const std::optional<ListedSlot> &freed);

    Tdm &m_dm;
    ReadList *m_professionals;
    ReadList *m_day;
    ReadList *m_nextBookings;
    GridChoice *m_dayChoice;
    GridChoice *m_nextChoice;
    // The number of the patient shown, as last looked up; none before a look-up.
    std::optional<int> m_loadedNumber;
    // The booking freed last, which Desfazer books again.
    std::optional<ListedSlot> m_undo;
    std::optional<int> m_professional;
    // The shown month's days with slots; empty while no professional is chosen or the read
    // failed.
    QHash<QDate, DayCounts> m_counts;
};
