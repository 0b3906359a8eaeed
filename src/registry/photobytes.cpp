/*
 * Encodes a picture as JPEG no longer than a byte limit. jpegWithin first flattens any
 * transparency onto white. It then tries three qualities at full size, and after that at a scale
 * shrinking by a quarter each round. It gives up with an empty result once a size no larger than
 * 16 by 16 has failed.
 */
#include "photobytes.h"

#include <QBuffer>
#include <QPainter>

namespace {

QByteArray jpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save leaves the array empty, which jpegWithin treats as not fitting.
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

// JPEG has no transparency: transparent parts become white rather than black.
QImage opaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

} // namespace

QByteArray PhotoBytes::jpegWithin(const QImage &image, qsizetype limit)
{
    if (image.isNull())
        return {};
    const QImage original = opaque(image);
    QImage picture = original;
    double scale = 1.0;
    while (true) {
        for (int quality : {90, 75, 60}) {
            const QByteArray bytes = jpeg(picture, quality);
            if (!bytes.isEmpty() && bytes.size() <= limit)
                return bytes;
        }
        // A 64 by 64 picture that never fits is tried at 48, 36, 27, 20 and 15 pixels a side
        // before the empty result.
        if (picture.width() <= 16 && picture.height() <= 16)
            return {};
        // Each size from the original, so the proportions do not drift with rounding.
        scale *= 0.75;
        picture =
            original.scaled(original.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
}
