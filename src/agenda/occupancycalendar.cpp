#include "occupancycalendar.h"

#include "pixelfont.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <QTextCharFormat>

OccupancyCalendar::OccupancyCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    setFont(pixelFont(QStringLiteral("Segoe UI"), 20));
    QTextCharFormat weekdayNames;
    weekdayNames.setFont(pixelFont(QStringLiteral("Segoe UI"), 13));
    setHeaderTextFormat(weekdayNames);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // every weekday in the same colour, weekends included
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        setWeekdayTextFormat(Qt::DayOfWeek(day), QTextCharFormat());
    if (QWidget *area = cellArea())
        area->installEventFilter(this);
    // The day font is large for the calendar's size: the columns shrink to fit instead of
    // scrolling the first weekday out of view.
    if (auto *view = findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"))) {
        view->horizontalHeader()->setMinimumSectionSize(1);
        view->verticalHeader()->setMinimumSectionSize(1);
    }
}

QWidget *OccupancyCalendar::cellArea() const
{
    const auto *view = findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
    return view ? view->viewport() : nullptr;
}

void OccupancyCalendar::redrawCells()
{
    if (QWidget *area = cellArea())
        area->update();
}

QRect OccupancyCalendar::dayRect(QDate date) const
{
    const QWidget *area = cellArea();
    const QRect rect = m_drawn.value(date);
    if (!area || rect.isNull())
        return {};
    return rect.translated(area->mapTo(this, QPoint(0, 0)));
}

bool OccupancyCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == cellArea()) {
        m_drawn.clear();
        if (m_beforeDrawing)
            m_beforeDrawing();
    }
    return QCalendarWidget::eventFilter(watched, event);
}

void OccupancyCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    m_drawn.insert(date, rect);
    const std::optional<DayLook> look = m_dayLook ? m_dayLook(date) : std::nullopt;
    if (!look) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    painter->save();
    painter->fillRect(rect, look->background);
    painter->setPen(look->text);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    if (date == selectedDate()) {
        // the coloured day still shows that it is the selected one
        painter->setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}
