#pragma once

#include "schedulingqueries.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

class Connection;

// The questions a screen asks before booking or freeing a slot, the same on every screen
// that books: the patient's other bookings of that day, the booking itself, and before a
// freeing the confirmation (Enter answers No) and its optional reason.
namespace SlotQuestions {

inline constexpr char reasonPrompt[] = "Motivo do cancelamento (opcional):";

// Asks about the patient's other bookings of `date` (read now), then the booking: true
// when every answer was yes.
bool confirmBooking(Connection &connection, const SchedulingQueries::Patient &patient,
                    const QDate &date, const QTime &time, const QString &professional,
                    const QString &procedure);

// The freeing confirmed and its reason (empty when none was given); none when the user
// said no or cancelled the reason.
std::optional<QString> confirmFreeing(const QString &patient, const QString &professional,
                                      const QDate &date, const QTime &time);

} // namespace SlotQuestions
