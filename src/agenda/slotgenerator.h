#pragma once

#include <QDate>
#include <QTime>

class Query;

// The two agenda writers, each one statement run through the statement query
// (dm.sq_gera_age) and committed on its own.

// Adds the professional's slot at that date and time unless it exists.
void gera_agenda(Query &sq_gera_age, const QDate &date, const QTime &time, int professional);
// Removes the professional's free slots from `first` to `last` inside the lunch interval.
void gera_almoco(Query &sq_gera_age, const QDate &first, const QDate &last, const QTime &lunchStart,
                 const QTime &lunchEnd, int professional);
