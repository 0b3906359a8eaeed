// Draws tolvana.svg's shapes as PNG files (the build has no SVG renderer). Not part of the
// build: the PNGs are committed. Run: tolvana-icon OUT_FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

// Paints the same icon into a transparent image at 48 and 256 pixels and saves each as
// tolvana-SIZE.png in the folder given as the first argument, or the current folder without one.
// Every shape is drawn in 256-unit coordinates and scaled, so both sizes show the same picture. A
// failed save ends the program with 1.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    for (int size : {48, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // At 48 pixels the factor is 48/256 = 0.1875, so the 240-unit rounded square covers 45
        // pixels.
        p.scale(size / 256.0, size / 256.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x5f, 0xa8));
        p.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);
        QPainterPath eye;
        eye.moveTo(28, 128);
        eye.quadTo(128, 36, 228, 128);
        eye.quadTo(128, 220, 28, 128);
        p.setBrush(Qt::white);
        p.drawPath(eye);
        p.setBrush(QColor(0x3a, 0x9a, 0xd9));
        p.drawEllipse(QPointF(128, 128), 44, 44);
        p.setBrush(QColor(0x0b, 0x1f, 0x3a));
        p.drawEllipse(QPointF(128, 128), 20, 20);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(140, 114), 8, 8);
        p.end();
        if (!image.save(QStringLiteral("%1/tolvana-%2.png").arg(folder).arg(size)))
            return 1;
    }
    return 0;
}
