/*
 * Runs the agenda's slot writes. The single-slot and lunch-removal statements go through the
 * statement query and the write runner. A generation walks the candidate slots with a cursor,
 * hands each batch to a SlotBatchWriter and counts what was written, and stoppedNotice turns that
 * count into the days that are whole.
 */
#include "slotgenerator.h"

#include "databaseerror.h"
#include "query.h"
#include "slotstatements.h"
#include "writerunner.h"

namespace {

// The statement query holds the statement it last ran.
NamedWrite throughQuery(Query &query, const QString &name, const QString &statement, bool contended)
{
    query.close();
    query.setSql(statement);
    return {.name = name, .statement = query.boundSql(), .contended = contended};
}

QString shortDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

void gera_agenda(Query &sq_gera_age, const QDate &date, const QTime &time, int professional)
{
    runWrite(sq_gera_age.connection(),
             throughQuery(sq_gera_age, QStringLiteral("slot"),
                          SlotStatements::insertSlot(date, time, professional), false));
}

void gera_almoco(Query &sq_gera_age, const QDate &first, const QDate &last, const QTime &lunchStart,
                 const QTime &lunchEnd, int professional)
{
    runWrite(
        sq_gera_age.connection(),
        throughQuery(sq_gera_age, QStringLiteral("lunch removal"),
                     SlotStatements::removeLunch(first, last, lunchStart, lunchEnd, professional),
                     true));
}

// The cursor is asked for at least one slot per batch, whatever batchSize is passed.
SlotGeneration::SlotGeneration(Connection &connection, const GenerationInputs &inputs,
                               int batchSize)
    : m_connection(connection), m_inputs(inputs), m_total(SlotWalk::count(inputs)),
      m_batchSize(std::max(1, batchSize))
{}

QString SlotGeneration::question() const
{
    return QStringLiteral("Serao gerados %1 horarios de %2 a %3. Continuar?")
        .arg(m_total)
        .arg(shortDate(m_inputs.first), shortDate(m_inputs.last));
}

void SlotGeneration::run(const std::function<void(const QList<Slot> &)> &done)
{
    m_written = 0;
    // With nothing to write, no writer is built, so the key lookup never runs; otherwise the
    // inputs must hold a professional.
    if (m_total == 0)
        return;
    SlotWalk::Cursor cursor(m_inputs);
    SlotBatchWriter writer(m_connection, *m_inputs.professional);
    for (QList<Slot> batch = cursor.next(m_batchSize); !batch.isEmpty();
         batch = cursor.next(m_batchSize)) {
        try {
            writer.write(batch);
        } catch (const DatabaseError &) {
            // Example: a batch failing at its slot 3 adds 3 to written and passes slots 0 to 3 to
            // done before rethrowing; the max keeps a missing index from counting as negative.
            const int failedAt = std::max(0, writer.failedAt());
            m_written += failedAt;
            if (done)
                done(batch.first(failedAt + 1));
            throw;
        }
        m_written += batch.size();
        if (done)
            done(batch);
    }
}

QString stoppedNotice(const GenerationInputs &inputs, qint64 written)
{
    QString notice = QStringLiteral("A geracao da agenda parou antes do fim.");
    // The count reaches the total only when every batch went through, so the notice then speaks
    // only of the lunch interval.
    if (written >= SlotWalk::count(inputs)) {
        notice += QStringLiteral(" Os horarios de todos os dias foram gerados, mas o intervalo "
                                 "de almoco nao foi retirado.");
    } else if (const std::optional<QDate> last = SlotWalk::lastCompleteDay(inputs, written)) {
        notice += QStringLiteral(" Dias completos: de %1 a %2.")
                      .arg(shortDate(inputs.first), shortDate(*last));
        if (inputs.hasLunch())
            notice += QStringLiteral(" O intervalo de almoco ainda nao foi retirado.");
    } else {
        notice += QStringLiteral(" Nenhum dia ficou completo.");
    }
    return notice + QStringLiteral(" Gere a mesma agenda de novo para completar o restante.");
}
