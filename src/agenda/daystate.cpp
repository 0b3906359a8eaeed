#include "daystate.h"

DayState DayStates::decide(bool inMonthList, const std::optional<DayCounts> &counts)
{
    if (!inMonthList || !counts || counts->total == 0)
        return DayState::Own;
    if (counts->booked == counts->total)
        return DayState::Full;
    if (counts->booked != 0 && counts->booked < counts->total)
        return DayState::Partial;
    if (counts->booked == 0)
        return DayState::Free;
    return DayState::Own;
}

QColor DayStates::background(DayState state)
{
    switch (state) {
    case DayState::Free:
        return QColor(0, 128, 0);
    case DayState::Partial:
        return QColor(255, 255, 0);
    case DayState::Full:
        return QColor(255, 0, 0);
    case DayState::Own:
        break;
    }
    return {};
}

QString DayStates::legend(DayState state)
{
    switch (state) {
    case DayState::Free:
        return QStringLiteral("Agenda livre");
    case DayState::Partial:
        return QStringLiteral("Tem agendamentos");
    case DayState::Full:
        return QStringLiteral("Agenda cheia");
    case DayState::Own:
        break;
    }
    return {};
}
