#pragma once

#include <QColor>

class DbGrid;
class QPainter;
class QRect;

// The background of a day-list row: booked slots yellow, free ones alternating white and
// light grey by their position in the list (from 1, booked rows counted too).
QColor daySlotBackground(bool booked, int position);

// Draws one data cell of a grid over a day's slots (a list with nome_pac_agenda) in that
// colour; a selected cell keeps the grid's own look.
void paintDaySlotCell(QPainter *painter, const QRect &rect, const DbGrid &grid, int row, int column,
                      bool selected);
