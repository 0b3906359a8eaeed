#include "scripteddialogs.h"
#include "settings.h"
#include "startup.h"

#include <QApplication>
#include <QTest>

// The warning for a settings file that others can read reaches the window, once, when the
// event loop runs (after the main window is shown).
class TestSettingsWarning : public QObject
{
    Q_OBJECT

private slots:
    void shownOnceInWindow_data()
    {
        QTest::addColumn<bool>("readableByOthers");
        QTest::addColumn<int>("boxes");
        QTest::newRow("readable by others") << true << 1;
        QTest::newRow("private") << false << 0;
    }
    void shownOnceInWindow()
    {
        QFETCH(bool, readableByOthers);
        QFETCH(int, boxes);
        qunsetenv("TOLVANA_UNATTENDED");
        ScriptedDialogs dialogs;
        Settings settings;
        settings.path = QStringLiteral("/etc/tolvana/tolvana.conf");
        settings.password = QStringLiteral("segredo");
        settings.readableByOthers = readableByOthers;
        Startup::warnAboutSettings(settings);
        QVERIFY2(dialogs.shown.isEmpty(), "not before the event loop shows the window");
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(dialogs.shown.size(), boxes);
        if (boxes) {
            const QString text = dialogs.shown.first().text;
            QCOMPARE(dialogs.shown.first().kind, ScriptedDialogs::Shown::Inform);
            QVERIFY2(text.contains(settings.path), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("chmod 600")), qPrintable(text));
            QVERIFY2(!text.contains(settings.password), "the password never shows");
        }
    }
};

QTEST_MAIN(TestSettingsWarning)
#include "tst_settingswarning.moc"
