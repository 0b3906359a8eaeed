#include "startup.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

// The screens ask for Tahoma bold: what the program draws must look bold.
class TestScreenFont : public QObject
{
    Q_OBJECT

    // Dark pixels of a line of text drawn in the program's font, bold or not.
    static int ink(bool bold, int pixels)
    {
        QFont font = QApplication::font();
        font.setPixelSize(pixels);
        font.setBold(bold);
        QImage image(600, 60, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(5, 40, QStringLiteral("Numero do paciente a ser agendado: 0123"));
        painter.end();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += image.pixelColor(x, y).lightness() < 128;
        return dark;
    }

private slots:
    void initTestCase() { Startup::applyLocaleAndFont(*qApp); }

    void boldTextIsHeavierThanRegular_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::newRow("11 px, the screens") << 11;
        QTest::newRow("13 px, the attendance labels") << 13;
        QTest::newRow("16 px, the attendance screen") << 16;
    }
    void boldTextIsHeavierThanRegular()
    {
        QFETCH(int, pixels);
        QCOMPARE(QApplication::font().family(), QStringLiteral("Tahoma"));
        const int regular = ink(false, pixels);
        const int bold = ink(true, pixels);
        QVERIFY2(bold > regular * 13 / 10,
                 qPrintable(QStringLiteral("bold %1, regular %2").arg(bold).arg(regular)));
    }
};

QTEST_MAIN(TestScreenFont)
#include "tst_screenfont.moc"
