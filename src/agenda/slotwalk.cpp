#include "slotwalk.h"

#include "slotstatements.h"

namespace {

QList<QTime> dayOf(const GenerationInputs &inputs)
{
    if (!inputs.refusal().isEmpty())
        return {};
    return SlotWalk::times(*inputs.startHour, *inputs.endHour, *inputs.intervalMinutes);
}

bool ticked(const GenerationInputs &inputs, const QDate &date)
{
    return inputs.weekdays[SlotWalk::weekdayNumber(date) - 1];
}

} // namespace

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
    Cursor cursor(inputs);
    for (QList<Slot> part = cursor.next(4096); !part.isEmpty(); part = cursor.next(4096))
        result.append(part);
    return result;
}

qint64 SlotWalk::count(const GenerationInputs &inputs)
{
    const qint64 perDay = dayOf(inputs).size();
    if (perDay == 0)
        return 0;
    qint64 days = 0;
    for (QDate d = inputs.first; d <= inputs.last; d = d.addDays(1))
        days += ticked(inputs, d);
    return days * perDay;
}

std::optional<QDate> SlotWalk::lastCompleteDay(const GenerationInputs &inputs, qint64 done)
{
    const qint64 perDay = dayOf(inputs).size();
    if (perDay == 0)
        return std::nullopt;
    qint64 wholeDays = done / perDay;
    std::optional<QDate> last;
    for (QDate d = inputs.first; d <= inputs.last && wholeDays > 0; d = d.addDays(1)) {
        if (ticked(inputs, d)) {
            last = d;
            --wholeDays;
        }
    }
    return last;
}

QString SlotWalk::line(const Slot &slot)
{
    return slot.date.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") +
           SlotStatements::timeText(slot.time);
}

SlotWalk::Cursor::Cursor(const GenerationInputs &inputs)
    : m_inputs(inputs), m_day(dayOf(inputs)), m_date(inputs.first)
{
    if (m_day.isEmpty())
        m_date = m_inputs.last.addDays(1);
}

QList<Slot> SlotWalk::Cursor::next(int count)
{
    QList<Slot> result;
    result.reserve(count);
    while (result.size() < count && m_date <= m_inputs.last) {
        if (!ticked(m_inputs, m_date)) {
            m_date = m_date.addDays(1);
            continue;
        }
        result.append({m_date, m_day.at(m_time)});
        if (++m_time == m_day.size()) {
            m_time = 0;
            m_date = m_date.addDays(1);
        }
    }
    return result;
}
