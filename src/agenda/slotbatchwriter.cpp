/*
 * Writes one batch of a professional's slots, as a single multi-row statement when the table has
 * the unique slot key, and slot by slot otherwise or when that statement fails. Writing slot by
 * slot pins a failure to one slot, whose index failedAt() then gives. Whether the key exists is
 * read once, when the writer is built.
 */
#include "slotbatchwriter.h"

#include "connection.h"
#include "databaseerror.h"
#include "slotstatements.h"
#include "writerunner.h"

namespace {

bool hasUniqueSlotKey(Connection &connection)
{
    const auto rows = connection.select(QStringLiteral(
        "select count(*) from information_schema.statistics where table_schema = database() "
        "and table_name = 'agenda' and index_name = 'agenda_prof_data_hora' and non_unique = 0"));
    // The query gives one row holding the count of the index's unique entries; any nonzero count
    // means the key is there.
    return rows->rowCount() == 1 && rows->value(0, 0, FieldKind::BigInt).toLongLong() != 0;
}

} // namespace

SlotBatchWriter::SlotBatchWriter(Connection &connection, int professional)
    : m_connection(connection), m_professional(professional),
      m_uniqueKey(hasUniqueSlotKey(connection))
{}

void SlotBatchWriter::write(const QList<Slot> &batch)
{
    m_failedAt = -1;
    const auto send = [this](const QString &sql) {
        runWrite(m_connection,
                 {.name = QStringLiteral("slot generation"), .statement = sql, .contended = true});
    };
    if (m_uniqueKey && batch.size() > 1) {
        try {
            send(SlotStatements::insertSlots(batch, m_professional));
            return;
        } catch (const DatabaseError &) {
            // failed as a whole: the slots one by one find the one that fails
        }
    }
    for (int i = 0; i < batch.size(); ++i) {
        const Slot &slot = batch.at(i);
        try {
            send(m_uniqueKey ? SlotStatements::insertSlots({slot}, m_professional)
                             : SlotStatements::insertSlot(slot.date, slot.time, m_professional));
        } catch (const DatabaseError &) {
            m_failedAt = i;
            throw;
        }
    }
}
