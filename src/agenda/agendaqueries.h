#pragma once

#include <QDate>
#include <QString>

// The statements that read the agenda back for the calendar and the day list.
namespace AgendaQueries {

// The slots of one professional's day, by time.
QString dayList(int professional, const QDate &day);
// Every slot of the professional in the month of `month`.
QString monthRows(int professional, const QDate &month);
// Per date from `first` to `last`: the number of slots (h_total) and of booked ones
// (h_agendado). One query for a whole month instead of one per day cell.
QString dayCounts(int professional, const QDate &first, const QDate &last);

} // namespace AgendaQueries
