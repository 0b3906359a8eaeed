#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

// The rules of booking and freeing a slot that need no screen: when a slot is too late to
// book, when a patient's other bookings call for a question, and the texts of the
// questions, dates written with the weekday as the front desk reads them.
namespace BookingRules {

// "domingo", "segunda", ... "sabado" (no accents, like every text of the program).
QString weekday(const QDate &date);
// "16/12/2026 (quarta)".
QString dayText(const QDate &date);
// "14:00": slots start on whole minutes.
QString timeText(const QTime &time);

// A slot is gone once its minute has passed: 14:00 can still be booked at 14:00:40, not
// at 14:01. Any slot of an earlier day is gone.
bool isPast(const QDate &date, const QTime &time, const QDateTime &now);

// One of the patient's bookings on the day of the new one.
struct Booking
{
    QTime time;
    QString professional;
};

enum class Clash
{
    None,
    SameDay,  // another booking that day, at another time
    SameHour, // another booking at the very same time, with another professional
};

struct Conflict
{
    Clash clash = Clash::None;
    Booking booking; // the one to name: at that time, else the day's first
};

// What the patient's bookings of that day say about a new booking at `time`.
Conflict conflict(const QList<Booking> &sameDay, const QTime &time);

// "Marcar 16/12/2026 (quarta) 14:00 com PROFESSIONAL para PATIENT, PROCEDURE?"; without a
// procedure the part from the comma is left out.
QString bookQuestion(const QDate &date, const QTime &time, const QString &professional,
                     const QString &patient, const QString &procedure);
// "PATIENT ja tem horario em 16/12/2026 (quarta) 10:00 com PROFESSIONAL. Marcar outro
// horario no mesmo dia?" (or "na mesma hora?"); empty with no conflict.
QString conflictQuestion(const QString &patient, const QDate &date, const Conflict &conflict);
// "Desmarcar o horario de PATIENT com PROFESSIONAL em 16/12/2026 (quarta) 10:00?"
QString unbookQuestion(const QString &patient, const QString &professional, const QDate &date,
                       const QTime &time);

inline constexpr char pastMessage[] = "Este horario ja passou. Escolha um horario livre a partir "
                                      "de agora.";

} // namespace BookingRules
