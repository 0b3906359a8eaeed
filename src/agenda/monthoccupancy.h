#pragma once

#include "daystate.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <optional>

class Tdm;

// The calendar's data: the month list (cds_calend_d, the dates with slots of the loaded
// month), the month rows (cds_calend) and the day counts, asked afresh for every drawing.
class MonthOccupancy
{
public:
    explicit MonthOccupancy(Tdm &dm);

    // The month load for the month of `first`. A database error leaves a list empty without
    // a message. Returns whether the month has slots.
    bool load(std::optional<int> professional, const QDate &first);

    // Before each drawing of the calendar: opens the month list when it is closed (its error
    // is thrown) and reads the counts of all its dates in one query. A failed count query
    // leaves those days uncoloured, without a message.
    void prepareDrawing(std::optional<int> professional);

    DayState state(const QDate &date) const;
    bool isListed(const QDate &date) const { return m_listed.contains(date); }

private:
    void readMonthList();
    void readCounts(int professional);

    Tdm &m_dm;
    QSet<QDate> m_listed;
    QHash<QDate, DayCounts> m_counts;
    bool m_countsRead = false;
};
