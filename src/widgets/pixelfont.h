#pragma once

#include <QFont>

// The screens give their fonts in pixels, as they were laid out, not in points.
inline QFont pixelFont(const QString &family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

inline QFont tahoma(int pixels, bool bold = false)
{
    return pixelFont(QStringLiteral("Tahoma"), pixels, bold);
}
