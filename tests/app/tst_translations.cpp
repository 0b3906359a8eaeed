#include "translations.h"

#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

// Qt's own dialogs and buttons speak Brazilian Portuguese like the rest of the program.
class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(Translations::install(*qApp), "qt6-translations-l10n"); }

    void standardButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << "Cancelar";
        QTest::newRow("yes") << int(QMessageBox::Yes) << "&Sim";
        QTest::newRow("no") << int(QMessageBox::No)
                            << QStringLiteral("&N\u00e3o"); // Qt's own accent
    }
    void standardButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        QMessageBox box;
        box.setStandardButtons(QMessageBox::StandardButton(button));
        QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), text);
    }

    void printPreviewToolbar()
    {
        QPrintPreviewDialog preview;
        QStringList tips;
        for (const QToolBar *bar : preview.findChildren<QToolBar *>())
            for (const QAction *action : bar->actions())
                tips << action->text();
        QVERIFY2(tips.contains(QStringLiteral("Imprimir")), qPrintable(tips.join(u'|')));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
