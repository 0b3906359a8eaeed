#include "dayslotcolour.h"

QColor daySlotBackground(bool booked, int position)
{
    if (booked)
        return QColor(255, 255, 0);
    return position % 2 == 1 ? QColor(255, 255, 255) : QColor(243, 242, 241);
}
