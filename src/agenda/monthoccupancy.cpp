#include "monthoccupancy.h"

#include "agendaqueries.h"
#include "databaseerror.h"
#include "tdm.h"

#include <algorithm>

MonthOccupancy::MonthOccupancy(Tdm &dm) : m_dm(dm) {}

bool MonthOccupancy::load(std::optional<int> professional, const QDate &first)
{
    retryAtNextDrawing();
    if (professional != m_professional)
        forget(); // another professional's days must not stay coloured
    m_professional = professional;
    const QVariant p = professional ? QVariant(QString::number(*professional)) : QVariant();
    try {
        m_dm.cds_calend_d->close();
        m_dm.sq_calend_d->close();
        m_dm.sq_calend_d->setParam(QStringLiteral("id_prof_agend"), p);
        m_dm.sq_calend_d->setParam(QStringLiteral("dt_agendada"),
                                   first.toString(QStringLiteral("yyyy-MM")));
        m_dm.sq_calend_d->open();
        m_dm.cds_calend_d->open();
    } catch (const DatabaseError &) {
        // the calendar stays uncoloured; that is the only sign
    }
    try {
        m_dm.cds_calend->close();
        m_dm.sq_calend->close();
        if (professional) {
            m_dm.sq_calend->setSql(AgendaQueries::monthRows(*professional, first));
            m_dm.sq_calend->open();
            m_dm.cds_calend->open();
        }
    } catch (const DatabaseError &) {
    }
    return m_dm.cds_calend->isActive() && m_dm.cds_calend->recordCount() > 0;
}

void MonthOccupancy::prepareDrawing(std::optional<int> professional)
{
    if (m_failed)
        return;
    if (professional != m_professional) {
        forget();
        m_professional = professional;
    }
    if (!m_dm.cds_calend_d->isActive()) {
        try {
            m_dm.cds_calend_d->open();
        } catch (...) {
            m_failed = true;
            throw;
        }
    }
    const QSet<QDate> listed = readMonthList();
    if (!professional || listed.isEmpty()) {
        m_listed = listed;
        m_counts.clear();
        m_countsRead = false;
        return;
    }
    try {
        const auto [first, last] = std::minmax_element(listed.cbegin(), listed.cend());
        m_counts = readCounts(m_dm.my_tolvana, *professional, *first, *last);
        m_listed = listed;
        m_countsRead = true;
    } catch (const DatabaseError &) {
        m_failed = true;
    }
}

void MonthOccupancy::forget()
{
    m_listed.clear();
    m_counts.clear();
    m_countsRead = false;
}

QSet<QDate> MonthOccupancy::readMonthList() const
{
    QSet<QDate> listed;
    const ClientDataSet &list = *m_dm.cds_calend_d;
    const int field = list.fieldIndex(QStringLiteral("data_agenda"));
    for (int row = 0; row < list.recordCount(); ++row) {
        const QDate date = list.valueAt(row, field).toDate();
        if (date.isValid())
            listed.insert(date);
    }
    return listed;
}

QHash<QDate, DayCounts> MonthOccupancy::readCounts(Connection &connection, int professional,
                                                   const QDate &first, const QDate &last)
{
    QHash<QDate, DayCounts> counts;
    const auto rows = connection.select(AgendaQueries::dayCounts(professional, first, last));
    for (std::size_t r = 0; r < rows->rowCount(); ++r) {
        counts.insert(rows->value(r, 0, FieldKind::Date).toDate(),
                      {rows->value(r, 1, FieldKind::BigInt).toLongLong(),
                       rows->value(r, 2, FieldKind::BigInt).toLongLong()});
    }
    return counts;
}

DayState MonthOccupancy::state(const QDate &date) const
{
    std::optional<DayCounts> counts;
    if (m_countsRead)
        counts = m_counts.value(date); // a listed day without slots now counts 0 of 0
    return DayStates::decide(m_listed.contains(date), counts);
}
