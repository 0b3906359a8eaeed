#include "dayslotcolour.h"

#include "clientdataset.h"
#include "dbgrid.h"

#include <QPainter>

QColor daySlotBackground(bool booked, int position)
{
    if (booked)
        return QColor(255, 255, 0);
    return position % 2 == 1 ? QColor(255, 255, 255) : QColor(243, 242, 241);
}

void paintDaySlotCell(QPainter *painter, const QRect &rect, const DbGrid &grid, int row, int column,
                      bool selected)
{
    const ClientDataSet *list = grid.dataSet();
    if (selected || !list)
        return;
    const bool booked =
        !list->displayTextAt(row, list->fieldIndex(QStringLiteral("nome_pac_agenda"))).isEmpty();
    painter->fillRect(rect, daySlotBackground(booked, row + 1));
    painter->setPen(Qt::black);
    const QString text = list->displayTextAt(row, list->fieldIndex(grid.columnField(column)));
    painter->drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
}
