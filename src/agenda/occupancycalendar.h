#pragma once

#include <QCalendarWidget>
#include <QColor>
#include <QHash>
#include <functional>
#include <optional>

// A month calendar with a per-day drawing hook: before each drawing of its cells it calls
// beforeDrawing once, then dayLook for every day cell; a day without a look keeps the
// calendar's own.
class OccupancyCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    struct DayLook
    {
        QColor background;
        QColor text;
    };
    using DayLookHook = std::function<std::optional<DayLook>(QDate)>;

    explicit OccupancyCalendar(QWidget *parent = nullptr);

    void setBeforeDrawing(std::function<void()> hook) { m_beforeDrawing = std::move(hook); }
    void setDayLook(DayLookHook hook) { m_dayLook = std::move(hook); }

    // Draws every day cell anew.
    void redrawCells();
    // Where the day was drawn last, in the calendar's coordinates; empty when not drawn.
    QRect dayRect(QDate date) const;

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *cellArea() const;

    std::function<void()> m_beforeDrawing;
    DayLookHook m_dayLook;
    mutable QHash<QDate, QRect> m_drawn;
};
