#pragma once

#include "slotwalk.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

// The statements that write the agenda through the statement query. Every value is typed
// (dates, times, ids), so nothing typed by a person ever reaches the text.
namespace SlotStatements {

// 'yyyy-mm-dd' and 'hh:mm:ss', as the statements write them.
QString dateText(const QDate &date);
QString timeText(const QTime &time);

// One slot, added only when the professional has none at that date and time.
QString insertSlot(const QDate &date, const QTime &time, int professional);
// Several slots in one statement; a slot that exists stays as it is. The unique key on
// professional, date and time decides what exists, so two workstations cannot both add one.
QString insertSlots(const QList<Slot> &batch, int professional);
// The professional's free slots from `first` to `last` whose time is in [lunchStart, lunchEnd).
// Booked slots stay: a re-run over a range must not drop the patients booked since.
QString removeLunch(const QDate &first, const QDate &last, const QTime &lunchStart,
                    const QTime &lunchEnd, int professional);
// One slot by its id, booked or not.
QString deleteSlot(int idAgenda);

} // namespace SlotStatements
