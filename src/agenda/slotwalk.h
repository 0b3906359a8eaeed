#pragma once

#include "generationinputs.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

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
// "dd/mm/yyyy - hh:mm:ss", the line of the generated-slot list.
QString line(const Slot &slot);

} // namespace SlotWalk
