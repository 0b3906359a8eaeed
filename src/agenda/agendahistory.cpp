/*
 * Builds the SQL that copies an agenda slot into agenda_historico with the author, workstation,
 * action and reason, and reads that history back as text. recordStatement takes the slot's own
 * columns from its current agenda row through insert ... select. describe runs slotHistory's query
 * and turns each row into one sentence, naming actions through actionCaption. report puts the
 * slot's date, time and professional before those sentences.
 */
#include "agendahistory.h"

#include "bookingstatus.h"
#include "connection.h"
#include "rowstore.h"

#include <QSysInfo>

namespace {

// Characters of estacao_historico.
constexpr int workstationSize = 64;

// Trims and then cuts to size characters before quoting. Blank or whitespace-only text becomes SQL
// NULL rather than an empty string.
QString quotedOrNull(const Connection &connection, const QString &text, int size)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("NULL") : connection.quoted(trimmed.left(size));
}

} // namespace

// A professional of 0 or less is stored as NULL. If no agenda row has that id, the select yields
// nothing and no history row is added.
QString AgendaHistory::recordStatement(const Connection &connection, int idAgenda,
                                       const QString &action, const Author &author,
                                       const QString &reason)
{
    return QStringLiteral(
               "insert into agenda_historico (quando_historico,id_usuario_historico,"
               "estacao_historico,acao_historico,id_agenda,data_agenda,hora_agenda,"
               "id_profissional,id_paciente_agenda,nome_pac_agenda,nome_proced_agenda,"
               "motivo_historico) select now(),%1,%2,%3,id_agenda,data_agenda,hora_agenda,"
               "id_profissional,id_paciente_agenda,nome_pac_agenda,nome_proced_agenda,%4 from "
               "agenda where id_agenda='%5'")
        .arg(author.professional > 0 ? QString::number(author.professional)
                                     : QStringLiteral("NULL"),
             quotedOrNull(connection, author.workstation, workstationSize),
             connection.quoted(action), quotedOrNull(connection, reason, AgendaHistory::reasonSize),
             QString::number(idAgenda));
}

// Newest first, with id_historico ordering entries that share a timestamp. The left join keeps
// entries whose author is NULL or missing from c_prof, leaving the name empty.
QString AgendaHistory::slotHistory(int idAgenda)
{
    return QStringLiteral(
               "select date_format(h.quando_historico,'%d/%m/%Y %H:%i') as quando,"
               "h.acao_historico,h.nome_pac_agenda,h.nome_proced_agenda,p.nome_prof,"
               "h.estacao_historico,h.motivo_historico from agenda_historico h left join c_prof "
               "p on p.id_prof=h.id_usuario_historico where h.id_agenda='%1' order by "
               "h.quando_historico desc,h.id_historico desc")
        .arg(QString::number(idAgenda));
}

QString AgendaHistory::thisWorkstation()
{
    return QSysInfo::machineHostName();
}

QString AgendaHistory::report(Connection &connection, int idAgenda, const QDate &date,
                              const QTime &time, const QString &professional)
{
    return QStringLiteral("Historico do horario %1 %2 (%3):\n%4")
        .arg(date.toString(QStringLiteral("dd/MM/yyyy")), time.toString(QStringLiteral("HH:mm")),
             professional, describe(connection, idAgenda));
}

QString AgendaHistory::actionCaption(const QString &action)
{
    if (action == QLatin1String(booked))
        return QStringLiteral("Marcado");
    if (action == QLatin1String(cancelled))
        return QStringLiteral("Desmarcado");
    if (action == QLatin1String(undone))
        return QStringLiteral("Desmarcacao desfeita");
    if (action == QLatin1String(statusTakenBack))
        return QStringLiteral("Situacao retirada");
    // Any other code is looked up as a booking status. A code that fromCode maps to Booked is
    // shown as the stored code, not as a caption.
    const BookingStatus status = BookingStatuses::fromCode(action);
    return status == BookingStatus::Booked ? action : BookingStatuses::caption(status);
}

QString AgendaHistory::describe(Connection &connection, int idAgenda)
{
    const auto rows = connection.select(slotHistory(idAgenda));
    QStringList lines;
    for (std::size_t r = 0; r < rows->rowCount(); ++r) {
        const auto text = [&](int column) {
            return rows->value(r, column, FieldKind::Text).toString().trimmed();
        };
        // A full row reads "WHEN ACTION: patient (procedure), por professional em workstation.
        // Motivo: reason". Each empty column drops its part, and the period is always added.
        QString line = text(0) + QLatin1Char(' ') + actionCaption(text(1));
        if (!text(2).isEmpty())
            line += QStringLiteral(": ") + text(2);
        if (!text(3).isEmpty())
            line += QStringLiteral(" (") + text(3) + QLatin1Char(')');
        if (!text(4).isEmpty())
            line += QStringLiteral(", por ") + text(4);
        if (!text(5).isEmpty())
            line += QStringLiteral(" em ") + text(5);
        line += QLatin1Char('.');
        if (!text(6).isEmpty())
            line += QStringLiteral(" Motivo: ") + text(6);
        lines << line;
    }
    return lines.isEmpty() ? QStringLiteral("Nenhuma alteracao registrada neste horario.")
                           : lines.join(QLatin1Char('\n'));
}
