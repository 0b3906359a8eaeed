#pragma once

#include "generationinputs.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

struct Slot
{
    QDate date;
    QTime time;
};

namespace SlotWalk {

// 1 = Sunday ... 7 = Saturday.
int weekdayNumber(const QDate &date);
// From startHour:00 to endHour:00, end included when the walk lands on it.
QList<QTime> times(int startHour, int endHour, int intervalMinutes);
// Every candidate slot of the inputs, date by date; empty when a check refuses them.
QList<Slot> candidates(const GenerationInputs &inputs);
// How many candidates there are, without making them.
qint64 count(const GenerationInputs &inputs);
// The last date whose candidates are all among the first `done` ones; none when no
// ticked day is whole yet.
std::optional<QDate> lastCompleteDay(const GenerationInputs &inputs, qint64 done);
// "dd/mm/yyyy - hh:mm:ss", the line of the generated-slot list.
QString line(const Slot &slot);

// The candidates in the same order, a few at a time: a year at one minute is half a
// million slots, which need not all be held at once.
class Cursor
{
public:
    explicit Cursor(const GenerationInputs &inputs);
    // The next `count` candidates, fewer at the end; empty once all were given.
    QList<Slot> next(int count);

private:
    GenerationInputs m_inputs;
    QList<QTime> m_day;
    QDate m_date;
    int m_time = 0;
};

} // namespace SlotWalk
