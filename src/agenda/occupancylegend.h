#pragma once

class QPainter;

// The three day colours with their texts, drawn on the agenda screen below the calendar.
void drawOccupancyLegend(QPainter &painter);
