#include "slotwalk.h"

#include "slotstatements.h"

int SlotWalk::weekdayNumber(const QDate &date)
{
    return date.dayOfWeek() % 7 + 1; // Qt counts Monday 1 ... Sunday 7
}

QList<QTime> SlotWalk::times(int startHour, int endHour, int intervalMinutes)
{
    // Whole milliseconds, so no rounding builds up and the end comparison is exact.
    constexpr qint64 hourMs = 60 * 60 * 1000;
    const qint64 endMs = endHour * hourMs;
    const qint64 stepMs = qint64(intervalMinutes) * 60 * 1000;
    QList<QTime> result;
    if (stepMs <= 0)
        return result;
    for (qint64 t = startHour * hourMs; t <= endMs; t += stepMs)
        result.append(QTime::fromMSecsSinceStartOfDay(int(t)));
    return result;
}

QList<Slot> SlotWalk::candidates(const GenerationInputs &inputs)
{
    QList<Slot> result;
    if (!inputs.refusal().isEmpty())
        return result;
    const QList<QTime> day = times(*inputs.startHour, *inputs.endHour, *inputs.intervalMinutes);
    for (QDate d = inputs.first; d <= inputs.last; d = d.addDays(1)) {
        if (!inputs.weekdays[weekdayNumber(d) - 1])
            continue;
        for (const QTime &t : day)
            result.append({d, t});
    }
    return result;
}

QString SlotWalk::line(const Slot &slot)
{
    return slot.date.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") +
           SlotStatements::timeText(slot.time);
}
