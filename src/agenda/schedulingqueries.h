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

// The slots booked for exactly `patientName` (case and accents count) from `from` on, with
// the professional's name and the time as "hh:mm" text (hora), by date and time. The agenda
// keeps no patient number, so the name is all there is to match.
QString nextBookings(const Connection &connection, const QString &patientName, const QDate &from);

// The patient's bookings of one day with any professional (time, professional's name), by
// time, matched by the exact name as above.
QString patientDay(const Connection &connection, const QString &patientName, const QDate &day);

} // namespace SchedulingQueries
