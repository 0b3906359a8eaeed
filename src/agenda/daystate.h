#pragma once

#include <QColor>
#include <QString>
#include <optional>

// How full a day of the calendar is.
enum class DayState
{
    Own, // the calendar's own look
    Free,
    Partial,
    Full
};

struct DayCounts
{
    qint64 total = 0;  // h_total
    qint64 booked = 0; // h_agendado
};

namespace DayStates {

// Only days of the month list are coloured. A listed day whose slots have all been deleted
// (0 of 0) is not full, and a day whose counts could not be read is not coloured either.
DayState decide(bool inMonthList, const std::optional<DayCounts> &counts);
QColor background(DayState state);
QString legend(DayState state);

} // namespace DayStates
