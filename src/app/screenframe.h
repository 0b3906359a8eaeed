#pragma once

#include <QScrollArea>

// Holds one full-window screen of the main window. The screens are laid out for a client
// area of 1284 x 741; on a smaller window (a 1366 x 768 monitor leaves 680 to 730 pixels)
// a screen whose controls would be cut off scrolls instead, and on a larger one it grows
// as before.
class ScreenFrame : public QScrollArea
{
public:
    // A screen placed by pixel positions keeps room for its lowest and rightmost control
    // (hidden ones included, as later steps reveal them) and for extent, what it paints
    // itself. A screen with a layout keeps the layout's minimum.
    explicit ScreenFrame(QWidget *screen, QSize extent = {}, QWidget *parent = nullptr);

    QWidget *screen() const { return widget(); }
};
