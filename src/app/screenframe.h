#pragma once

#include <QScrollArea>

// Holds one full-window screen of the main window. The screens are laid out for a client
// area of 1284 x 741; on a smaller window (a 1366 x 768 monitor leaves about 680 pixels)
// the screen scrolls instead of cutting its lower controls off, and on a larger one it
// grows as before.
class ScreenFrame : public QScrollArea
{
public:
    static constexpr QSize designSize{1284, 741};

    // A screen placed by pixel positions keeps at least the design size and reaches its
    // lowest and rightmost control (hidden ones included, as later steps reveal them) plus
    // extent, for what it paints itself. A screen with a layout keeps the layout's minimum.
    explicit ScreenFrame(QWidget *screen, QSize extent = {}, QWidget *parent = nullptr);

    QWidget *screen() const { return widget(); }
};
