#pragma once

#include <QImage>
#include <QWidget>

// A paint surface that keeps what was drawn on it: a frame is drawn at its own size from
// the top left, cut at the edges, and around a smaller one the earlier drawing stays.
class LivePicture : public QWidget
{
    Q_OBJECT
public:
    explicit LivePicture(QWidget *parent = nullptr);

    void draw(const QImage &frame);
    // What the surface shows now.
    const QImage &canvas() const { return m_canvas; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_canvas;
};
