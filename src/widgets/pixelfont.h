#pragma once

#include <QFont>
#include <optional>

// The screens give their fonts in pixels, as they were laid out, not in points. Without
// `bold` the weight is left open, so the widget takes the weight of its parent's font.
inline QFont pixelFont(const QString &family, int pixels, std::optional<bool> bold = std::nullopt)
{
    QFont font(family);
    font.setPixelSize(pixels);
    if (bold)
        font.setBold(*bold);
    return font;
}

inline QFont tahoma(int pixels, bool bold = false)
{
    return pixelFont(QStringLiteral("Tahoma"), pixels, bold);
}
