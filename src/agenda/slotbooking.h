#pragma once

#include "agendahistory.h"

#include <QString>

class Connection;
class WriteRunner;

// Booking and freeing one slot of the agenda. Each is a statement that only changes the slot
// while it is as this workstation last saw it, so two workstations can never both book the
// same slot, nor free one that was booked again meanwhile; it goes with its history row in
// one transaction.
namespace SlotBooking {

// Shown when book() finds the slot taken by another workstation.
inline constexpr char takenMessage[] = "Este horario acabou de ser ocupado em outra estacao.";
// Shown when unbook() finds the booking changed by another workstation.
inline constexpr char changedMessage[] =
    "Horario alterado em outra estacao. A lista do dia foi recarregada.";
inline constexpr char noNameMessage[] = "Paciente sem nome nao pode ser agendado.";
// The size of nome_pac_agenda and nome_proced_agenda.
inline constexpr int nameColumnSize = 70;

// Names are cut to the columns' size by characters; values are escaped by the connection.
// A booking holds the patient's number (0: none) and starts with no status; freeing clears
// both.
QString bookStatement(const Connection &connection, int idAgenda, const QString &patientName,
                      const QString &procedure, int patientNumber = 0);
QString unbookStatement(const Connection &connection, int idAgenda, const QString &patientName);

struct Booking
{
    int idAgenda = 0;
    int patientNumber = 0;
    QString patientName;
    QString procedure;
};

// Books and records it as `action` (booked, or undone for a booking given back), in one
// transaction: true when stored; false, with nothing written, when the slot was taken.
bool book(const WriteRunner &writes, const Booking &booking, const AgendaHistory::Author &author,
          const char *action = AgendaHistory::booked);
// Records the cancellation with its reason (may be empty) and frees the slot, in one
// transaction: false, with nothing written, when the booking changed meanwhile.
bool unbook(const WriteRunner &writes, int idAgenda, const QString &patientName,
            const AgendaHistory::Author &author, const QString &reason = {});

// True when the slot was free and now holds the patient; false when it was taken
// meanwhile. Throws InputError (noNameMessage) for a blank patient name, before touching
// the database. Sent as the named write "book" through `writes`.
bool book(const WriteRunner &writes, int idAgenda, const QString &patientName,
          const QString &procedure);
// True when the slot still held exactly that patient (byte for byte) and is free now;
// false when it changed meanwhile. The named write "free".
bool unbook(const WriteRunner &writes, int idAgenda, const QString &patientName);
// The same without lists to read again should the outcome be unknown.
bool book(Connection &connection, int idAgenda, const QString &patientName,
          const QString &procedure);
bool unbook(Connection &connection, int idAgenda, const QString &patientName);

} // namespace SlotBooking
