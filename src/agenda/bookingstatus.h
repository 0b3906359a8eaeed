#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

#include "agendahistory.h"

class Connection;

// What became of a booking: the front desk marks arrival and absence, the professional
// the attendance. Stored in agenda.situacao_agenda; a free slot and a booking written
// before statuses existed read as Booked.
enum class BookingStatus
{
    Booked,
    Arrived,
    InAttendance,
    Attended,
    Missed
};

namespace BookingStatuses {

// Shown when a status change finds the booking changed by another workstation.
inline constexpr char changedMessage[] =
    "Agendamento alterado em outra estacao. A lista foi recarregada.";

// The column's value: NULL (as a null QVariant) for Booked, else one letter.
QVariant code(BookingStatus status);
// Any unknown or NULL value reads as Booked.
BookingStatus fromCode(const QVariant &value);
// "Marcado", "Chegou", "Em atendimento", "Atendido", "Faltou".
QString caption(BookingStatus status);
// The caption of the status held in `column`, as SQL, for a list that shows it.
QString captionSql(const QString &column);
// The background a list paints the booking with.
QColor colour(BookingStatus status);

// The changes a screen may offer: arrival or absence of a booked patient (and taking a
// mark back), the attendance started from a booking or an arrival, and ended.
bool allows(BookingStatus from, BookingStatus to);

// Changes the status of a booking only while it still holds that patient, byte for byte,
// in the status the screen showed: a change made meanwhile elsewhere matches no row.
QString changeStatement(const Connection &connection, int idAgenda, const QString &patientName,
                        BookingStatus from, BookingStatus to);

// Changes the status as above and records it in agenda_historico, in one transaction: true
// when stored; false, with nothing written, when the booking changed meanwhile.
bool change(Connection &connection, int idAgenda, const QString &patientName, BookingStatus from,
            BookingStatus to, const AgendaHistory::Author &author);

} // namespace BookingStatuses
