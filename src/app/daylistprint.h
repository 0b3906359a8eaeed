#pragma once

#include "daylistlayout.h"
#include "reportengine.h"

#include <QDate>

class Connection;

// "Agenda do dia" from the database: the front desk's day read once and laid out per
// professional.
namespace DayListPrint {

// Every professional's slots of the day, or only `professional`'s (0: all).
QList<DayListLayout::Line> lines(Connection &connection, const QDate &day, int professional = 0);

// The sheet through the engine: its output dialog, preview, printer or file.
ReportEngine::Outcome print(ReportEngine &engine, Connection &connection, const QDate &day,
                            int professional = 0);

} // namespace DayListPrint
