#pragma once

#include <QDate>
#include <QString>
#include <QTime>

class Connection;

// agenda_historico: who booked, cancelled, undid or changed the status of a slot, and
// when. Its rows are written in the transaction of the change they record, so a change
// refused or rolled back leaves none.
namespace AgendaHistory {

// acao_historico of the changes that are not a status (those store the status's code).
inline constexpr char booked[] = "marcado";
inline constexpr char cancelled[] = "desmarcado";
inline constexpr char undone[] = "desfeito";
// A status taken back (the booking reads as booked again).
inline constexpr char statusTakenBack[] = "B";

// Characters of motivo_historico, the reason of a cancellation.
inline constexpr int reasonSize = 200;

struct Author
{
    int professional = 0; // the logged-in professional; 0 when unknown
    QString workstation;  // the host name
};

// Copies the slot as it is now, with the action, author and reason (empty: NULL). A
// cancellation is recorded before the slot is freed, everything else after the change.
QString recordStatement(const Connection &connection, int idAgenda, const QString &action,
                        const Author &author, const QString &reason = {});

// The slot's history, newest first: when, action, patient, procedure, who, where, reason.
QString slotHistory(int idAgenda);

// The slot's history as the screens show it, newest first, a line per change:
// "13/12/2026 09:01 Marcado: Maria da Silva (CONSULTA), por Ana em recepcao-1. Motivo: ...".
QString describe(Connection &connection, int idAgenda);

// The box a screen shows for a slot: "Historico do horario 14/12/2026 08:30 (Ana):" and
// describe()'s lines.
QString report(Connection &connection, int idAgenda, const QDate &date, const QTime &time,
               const QString &professional);

// What an acao_historico value means, for the screen: "Marcado", "Desmarcado", ...
QString actionCaption(const QString &action);

// The workstation's host name, as recorded.
QString thisWorkstation();

} // namespace AgendaHistory
