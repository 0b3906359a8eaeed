#include "slotbatchwriter.h"

#include "connection.h"
#include "databaseerror.h"
#include "slotstatements.h"

#include <QRandomGenerator>
#include <QThread>

bool isContention(const DatabaseError &error)
{
    switch (error.code()) {
    case 1205: // lock wait time-out
    case 1213: // deadlock
    case 1467: // failed to read the auto-increment value, under concurrent inserts
        return true;
    default:
        return false;
    }
}

void retryOnContention(const std::function<void()> &send)
{
    constexpr int attempts = 6;
    int pauseMs = 20;
    for (int attempt = 1;; ++attempt) {
        try {
            send();
            return;
        } catch (const DatabaseError &error) {
            if (!isContention(error) || attempt == attempts)
                throw;
        }
        // A random share of the pause, so that two workstations do not meet again in step.
        QThread::msleep(pauseMs / 2 + QRandomGenerator::global()->bounded(pauseMs));
        pauseMs *= 2;
    }
}

SlotBatchWriter::SlotBatchWriter(Connection &connection, int professional)
    : m_connection(connection), m_professional(professional)
{}

void SlotBatchWriter::write(const QList<Slot> &batch)
{
    m_failedAt = -1;
    if (batch.isEmpty())
        return;
    const auto send = [this](const QList<Slot> &part) {
        const QString sql = SlotStatements::insertSlots(part, m_professional);
        retryOnContention([&] { m_connection.execute(sql); });
    };
    try {
        send(batch);
        return;
    } catch (const DatabaseError &) {
        if (batch.size() == 1) {
            m_failedAt = 0;
            throw;
        }
    }
    // The statement failed as a whole; find the slot that fails.
    for (int i = 0; i < batch.size(); ++i) {
        try {
            send({batch.at(i)});
        } catch (const DatabaseError &) {
            m_failedAt = i;
            throw;
        }
    }
}
