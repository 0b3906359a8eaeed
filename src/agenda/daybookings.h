#pragma once

#include <QDate>
#include <QString>

class Connection;

// The professional's day on the attendance screen: the booked slots of one day, and the
// patient of a booking from before the agenda kept numbers, found by the name it holds.
namespace DayBookings {

// The professional's booked slots of `day` (time as "hh:mm" text, patient, procedure, the
// status's caption as situacao, then the slot, the patient's number and the status's code),
// by time. Free slots are left out: there is nobody to attend in them.
QString statement(int professional, const QDate &day);

// The numbers of the patients named exactly `name` (case and accents count), at most two:
// enough to tell none, one and several apart.
QString patientsNamed(const Connection &connection, const QString &name);

} // namespace DayBookings
