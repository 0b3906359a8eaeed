#pragma once

#include <QLabel>

// A caption placed by pixels before a control: where the font in use is wider than the one
// the screen was laid out in (a stand-in for a missing Tahoma), its letters are narrowed
// until the caption ends before `right`, so that the control does not cover its end.
inline void fitCaption(QLabel *caption, int right)
{
    QFont font = caption->font();
    for (int stretch = 95; stretch >= 70 && caption->x() + caption->sizeHint().width() > right;
         stretch -= 5) {
        font.setStretch(stretch);
        caption->setFont(font);
    }
    caption->adjustSize();
}
