#pragma once

#include <QColor>

// The background of a day-list row: booked slots yellow, free ones alternating white and
// light grey by their position in the list (from 1, booked rows counted too).
QColor daySlotBackground(bool booked, int position);
