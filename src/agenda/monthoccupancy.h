#pragma once

#include "daystate.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <optional>

class Connection;
class Tdm;

// The calendar's data: the month list (cds_calend_d, the dates with slots of the loaded
// month), the month rows (cds_calend) and the day counts, asked afresh for every drawing.
//
// A read that fails is not tried again at the next drawing, only after the next user
// action (a month load, a click on a day...): a calendar drawn again and again while the
// server is gone would otherwise ask again, wait again and report again each time. Until
// then the days keep the look of the last counts read.
class MonthOccupancy
{
public:
    explicit MonthOccupancy(Tdm &dm);

    // The month load for the month of `first`. A database error leaves a list empty without
    // a message. Returns whether the month has slots. Counts as a user action.
    bool load(std::optional<int> professional, const QDate &first);

    // Before each drawing of the calendar: opens the month list when it is closed (its error
    // is thrown, once until the next user action) and reads the counts of all its dates in
    // one query. A failed count query keeps the days as they were drawn, without a message.
    void prepareDrawing(std::optional<int> professional);

    // The user acted: the next drawing reads again, even after a failure.
    void retryAtNextDrawing() { m_failed = false; }
    // A read failed and waits for the next user action.
    bool readFailed() const { return m_failed; }

    DayState state(const QDate &date) const;

    // Per date from `first` to `last` that has slots: how many, and how many are booked.
    static QHash<QDate, DayCounts> readCounts(Connection &connection, int professional,
                                              const QDate &first, const QDate &last);
    bool isListed(const QDate &date) const { return m_listed.contains(date); }

private:
    QSet<QDate> readMonthList() const;
    void forget();

    Tdm &m_dm;
    // The days as last read; kept while a read fails.
    QSet<QDate> m_listed;
    QHash<QDate, DayCounts> m_counts;
    bool m_countsRead = false;
    std::optional<int> m_professional;
    bool m_failed = false;
};
