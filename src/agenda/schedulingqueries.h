#pragma once

#include "field.h"

#include <QDate>
#include <QString>

class Connection;

// What the booking part of the scheduling screen reads, besides the day list and the day
// counts it shares with the agenda screen.
namespace SchedulingQueries {

// The field of the time as the lists read it, "14:00" (hora): the lists show no seconds.
FieldDef hourField();

// The active professionals (status_prof '1'), by name: nobody books with one who has left.
QString professionals();

// The distinct procedure names of the insurer's price table at its latest competence, by
// name. An insurer without a table lists nothing.
QString procedures(int insurer);

// The professional's slots of `day`, by time, with the time also as "hh:mm" text (hora) for
// the list.
QString dayList(int professional, const QDate &day);

// Whose bookings: the patient's number, and the exact name (case and accents count) for
// the bookings written before the agenda kept numbers.
struct Patient
{
    int number = 0; // 0: by name alone
    QString name;
};

// The patient's bookings from `from` on, with the professional's name and the time as
// "hh:mm" text (hora), by date and time: those holding the number, and those holding no
// number and exactly the name. Both go through an index, whatever the agenda's size.
QString nextBookings(const Connection &connection, const Patient &patient, const QDate &from);

// The patient's bookings of one day with any professional (time, professional's name), by
// time, matched as above.
QString patientDay(const Connection &connection, const Patient &patient, const QDate &day);

} // namespace SchedulingQueries
