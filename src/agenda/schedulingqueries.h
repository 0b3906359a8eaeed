#pragma once

#include <QDate>
#include <QString>

class Connection;

// What the booking part of the scheduling screen reads, besides the day list and the day
// counts it shares with the agenda screen.
namespace SchedulingQueries {

// Every professional, active or not, by name: a booking may be made for anyone with slots.
QString professionals();

// The distinct procedure names of the insurer's price table at its latest competence, by
// name. An insurer without a table lists nothing.
QString procedures(int insurer);

// The slots booked for exactly `patientName` (case and accents count) from `from` on, with
// the professional's name, by date and time. The agenda keeps no patient number, so the
// name is all there is to match.
QString nextBookings(const Connection &connection, const QString &patientName, const QDate &from);

} // namespace SchedulingQueries
