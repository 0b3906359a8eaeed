// Draws the clinic's picture used by every template; run once and commit the PNG it writes.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: tolvana-clinic-picture OUTPUT.png");
        return 2;
    }
    // 24-bit colour, the format the label printers were given.
    QImage image(876, 540, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QColor navy(0x1f, 0x3b, 0x73);
    const QColor teal(0x1c, 0x8c, 0x9c);
    const QPointF centre(438, 185);

    QPainterPath eye;
    eye.moveTo(centre.x() - 250, centre.y());
    eye.quadTo(centre.x(), centre.y() - 230, centre.x() + 250, centre.y());
    eye.quadTo(centre.x(), centre.y() + 230, centre.x() - 250, centre.y());
    painter.setPen(QPen(navy, 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(eye);

    painter.setPen(Qt::NoPen);
    painter.setBrush(teal);
    painter.drawEllipse(centre, 88, 88);
    painter.setBrush(navy);
    painter.drawEllipse(centre, 42, 42);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre + QPointF(-30, -30), 16, 16);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(92);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(navy);
    painter.drawText(QRectF(0, 350, 876, 110), Qt::AlignCenter, QStringLiteral("Clínica de Olhos"));
    font.setPixelSize(56);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(teal);
    painter.drawText(QRectF(0, 455, 876, 70), Qt::AlignCenter, QStringLiteral("Tolvana"));
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
