#include "monthoccupancy.h"

#include "agendaqueries.h"
#include "databaseerror.h"
#include "tdm.h"

#include <algorithm>

MonthOccupancy::MonthOccupancy(Tdm &dm) : m_dm(dm) {}

bool MonthOccupancy::load(std::optional<int> professional, const QDate &first)
{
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
    m_listed.clear();
    m_counts.clear();
    m_countsRead = false;
    if (!m_dm.cds_calend_d->isActive())
        m_dm.cds_calend_d->open();
    readMonthList();
    if (professional && !m_listed.isEmpty())
        readCounts(*professional);
}

void MonthOccupancy::readMonthList()
{
    ClientDataSet &list = *m_dm.cds_calend_d;
    const int field = list.fieldIndex(QStringLiteral("data_agenda"));
    for (int row = 0; row < list.recordCount(); ++row) {
        const QDate date = list.valueAt(row, field).toDate();
        if (date.isValid())
            m_listed.insert(date);
    }
}

void MonthOccupancy::readCounts(int professional)
{
    const auto [first, last] = std::minmax_element(m_listed.cbegin(), m_listed.cend());
    try {
        const auto rows =
            m_dm.my_tolvana.select(AgendaQueries::dayCounts(professional, *first, *last));
        for (std::size_t r = 0; r < rows->rowCount(); ++r) {
            const char *row = rows->row(r);
            const QDate date = QDate::fromString(
                QLatin1String(RowStore::bytes(row, 0).toByteArray()), Qt::ISODate);
            m_counts.insert(date, {RowStore::bytes(row, 1).toByteArray().toLongLong(),
                                   RowStore::bytes(row, 2).toByteArray().toLongLong()});
        }
        m_countsRead = true;
    } catch (const DatabaseError &) {
        m_counts.clear();
    }
}

DayState MonthOccupancy::state(const QDate &date) const
{
    std::optional<DayCounts> counts;
    if (m_countsRead)
        counts = m_counts.value(date); // a listed day without slots now counts 0 of 0
    return DayStates::decide(m_listed.contains(date), counts);
}
