#pragma once

#include "generationinputs.h"
#include "slotbatchwriter.h"
#include "slotwalk.h"

#include <QDate>
#include <QTime>
#include <functional>

class Connection;
class Query;

// The two agenda writers, each one statement run through the statement query
// (dm.sq_gera_age) and committed on its own.

// Adds the professional's slot at that date and time unless it exists.
void gera_agenda(Query &sq_gera_age, const QDate &date, const QTime &time, int professional);
// Removes the professional's free slots from `first` to `last` inside the lunch interval;
// sent again when it meets another workstation's locks.
void gera_almoco(Query &sq_gera_age, const QDate &first, const QDate &last, const QTime &lunchStart,
                 const QTime &lunchEnd, int professional);

// Every candidate slot of a generation, written batch by batch in their order. Only the
// batch at hand is held as statement text. Stopping anywhere (an error, the program ended)
// leaves whole batches written; running the same generation again adds only the rest.
class SlotGeneration
{
public:
    // A generation larger than this is confirmed first: a year typed wrong runs for long.
    static constexpr qint64 askAbove = 20000;

    SlotGeneration(Connection &connection, const GenerationInputs &inputs,
                   int batchSize = SlotBatchWriter::batchSize);

    qint64 total() const { return m_total; }
    // "Serao gerados N horarios de dd/mm/aaaa a dd/mm/aaaa. Continuar?"
    QString question() const;
    // done(slots) after each written batch, the slots that existed included. On a failure,
    // done() gets the slots up to and including the failing one, then the error goes out.
    void run(const std::function<void(const QList<Slot> &)> &done);
    // Candidates written so far, in order.
    qint64 written() const { return m_written; }

private:
    Connection &m_connection;
    GenerationInputs m_inputs;
    qint64 m_total;
    int m_batchSize;
    qint64 m_written = 0;
};

// What to tell the user when a generation stopped early: the days that are whole and that
// running it again completes the rest. `written` counts the candidates written.
QString stoppedNotice(const GenerationInputs &inputs, qint64 written);
