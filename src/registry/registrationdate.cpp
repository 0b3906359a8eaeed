/*
 * Listens to the list's updateRecord signal so that, just before a typed new record is posted, an
 * empty date field gets the date read from the server.
 */
#include "registrationdate.h"

#include "clientdataset.h"
#include "connection.h"
#include "rowstore.h"

#include <QDateTime>

RegistrationDate::RegistrationDate(Connection &connection, ClientDataSet &list,
                                   const QString &field, QObject *parent)
    : QObject(parent), m_connection(connection), m_list(list), m_field(field)
{
    connect(&list, &ClientDataSet::updateRecord, this, &RegistrationDate::beforePost);
}

void RegistrationDate::beforePost()
{
    // Edited existing rows, untouched inserts and dates the user typed are all left alone.
    if (m_list.state() != ClientDataSet::State::Insert || !m_list.isModified() ||
        !m_list.value(m_field).isNull())
        return;
    const auto rows = m_connection.select(QStringLiteral("select curdate()"));
    const QDate today = rows->value(0, 0, FieldKind::Date).toDate();
    // A DateTime field gets midnight UTC of that day, so no time of day is stored.
    if (m_list.field(m_field).kind == FieldKind::DateTime)
        m_list.setValue(m_field, QDateTime(today, QTime(0, 0), Qt::UTC));
    else
        m_list.setValue(m_field, today);
}
