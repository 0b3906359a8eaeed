#pragma once

#include "bookingstatus.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>

class RowStore;

// The front desk's day: every professional who has slots that day side by side, a row per
// time, each booking with what a confirmation call needs.
namespace FrontDeskDay {

// The slots of `day` of every professional, by professional's name and time. A booking's
// patient comes from the patient record when the booking holds a number (so a renamed
// patient shows her name today), else the name the booking holds. Driven from c_prof, so
// each professional's day is read through the slot key whatever the agenda's size.
QString statement(const QDate &day);

struct Slot
{
    int idAgenda = 0;
    int professional = 0;
    QString professionalName;
    QTime time;
    int patientNumber = 0; // 0: free, or a booking from before numbers
    QString patient;       // empty: free
    QString bookedName;    // nome_pac_agenda as stored: the guard of every change
    QString procedure;
    BookingStatus status = BookingStatus::Booked;
    QString phones; // "cel / fixo", the ones present
    QString insurer;
    QDate birth;

    bool isFree() const { return bookedName.isEmpty(); }
};

struct Column
{
    int professional = 0;
    QString name;
};

// The day as a grid: columns by professional's name, rows by time (every time any of them
// has a slot at), and the slot of each cell that has one.
struct Grid
{
    QList<Column> columns;
    QList<QTime> times;
    QHash<quint64, Slot> cells; // key: row << 32 | column

    const Slot *at(int row, int column) const;
};

QList<Slot> read(const RowStore &rows);
Grid arrange(const QList<Slot> &daySlots);

// The patient, the procedure, the status and the phones, one per line (the row says the
// time); a free slot reads "livre".
QString cellText(const Slot &slot);

// Age in whole years on `day`; -1 without a birth date.
int age(const QDate &birth, const QDate &day);

} // namespace FrontDeskDay
