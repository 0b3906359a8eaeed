#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class Connection;

// The statements that read the agenda back for the calendar and the day list, and the one
// that deletes a slot of the day list.
namespace AgendaQueries {

// The slots of one professional's day, by time.
QString dayList(int professional, const QDate &day);
// Every slot of the professional in the month of `month`.
QString monthRows(int professional, const QDate &month);
// Per date from `first` to `last`: the number of slots (h_total) and of booked ones
// (h_agendado). One query for a whole month instead of one per day cell.
QString dayCounts(int professional, const QDate &first, const QDate &last);
// The slot `idAgenda` only while it is still as the day list showed it: free (`patient`
// null) or booked for exactly that name, compared binary so that a case- or accent-only
// change made elsewhere counts too. No row deleted means another workstation changed it.
QString deleteListedSlot(const Connection &connection, int idAgenda, const QVariant &patient);

} // namespace AgendaQueries
