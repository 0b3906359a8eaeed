#include "occupancylegend.h"

#include "daystate.h"

#include <QPainter>

void drawOccupancyLegend(QPainter &painter, const QPoint &topLeft)
{
    painter.save();
    int top = topLeft.y();
    const int left = topLeft.x();
    for (DayState state : {DayState::Free, DayState::Partial, DayState::Full}) {
        const QColor colour = DayStates::background(state);
        const QRect square(left, top, 20, 20);
        painter.fillRect(square, colour);
        painter.setPen(Qt::black);
        painter.drawRect(square.adjusted(0, 0, -1, -1));
        const QString text = DayStates::legend(state);
        const QRect textRect = painter.fontMetrics().boundingRect(
            QRect(left + 30, top + 5, 400, 40), Qt::AlignLeft, text);
        painter.fillRect(textRect, colour);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, text);
        top += 25;
    }
    painter.restore();
}
