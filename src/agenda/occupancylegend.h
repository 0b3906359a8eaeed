#pragma once

class QPainter;
class QPoint;

// The three day colours with their texts, drawn below an occupancy calendar from `topLeft`
// down (75 pixels high).
void drawOccupancyLegend(QPainter &painter, const QPoint &topLeft);
