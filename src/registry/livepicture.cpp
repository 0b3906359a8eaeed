/*
 * Keeps a backing image the size of the widget. draw() paints frames into it and repaints only the
 * frame's rectangle, and paintEvent copies the exposed part to the screen. resizeEvent makes a new
 * canvas filled with the button colour and carries the old drawing over.
 */
#include "livepicture.h"

#include <QPainter>
#include <QResizeEvent>

LivePicture::LivePicture(QWidget *parent) : QWidget(parent)
{
    // Opaque because every paint fills its rectangle from the canvas.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LivePicture::draw(const QImage &frame)
{
    // There is no canvas before the first resize, so frames that arrive earlier are dropped.
    if (frame.isNull() || m_canvas.isNull())
        return;
    QPainter painter(&m_canvas);
    painter.drawImage(0, 0, frame);
    update(QRect(QPoint(0, 0), frame.size()));
}

void LivePicture::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_canvas, event->rect());
}

void LivePicture::resizeEvent(QResizeEvent *event)
{
    QImage grown(event->size(), QImage::Format_RGB32);
    grown.fill(palette().color(QPalette::Button));
    if (!m_canvas.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_canvas);
    }
    m_canvas = grown;
    QWidget::resizeEvent(event);
}
