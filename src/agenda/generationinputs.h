#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

// What the agenda screen holds at the moment "Gera genda" is pressed. A choice that was
// not made is empty.
struct GenerationInputs
{
    std::optional<int> professional;
    QDate first;
    QDate last;
    // Sunday first, as the weekday numbers 1 to 7 run.
    std::array<bool, 7> weekdays{};
    std::optional<int> startHour;
    std::optional<int> endHour;
    std::optional<int> intervalMinutes;
    std::optional<QTime> lunchStart;
    std::optional<QTime> lunchEnd;

    // The message that refuses a generation, in the order the checks are made; empty when
    // the inputs can be generated.
    QString refusal() const;
    bool hasLunch() const { return lunchStart.has_value() && lunchEnd.has_value(); }
};
