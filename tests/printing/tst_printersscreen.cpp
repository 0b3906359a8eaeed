#include "pdfpages.h"
#include "printerdevice.h"
#include "printerroles.h"
#include "printersscreen.h"
#include "scripteddialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QStringList someQueues{"tolvana-a4", "tolvana-etiqueta", "tolvana-pulseira"};

} // namespace

// The printers screen, driven by its controls' names; the roles start as the main window
// leaves them when it is first shown.
class TestPrintersScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsInPlace_data();
    void controlsInPlace();
    void labelsWaitForTheFirstRefresh();
    void openingShowsTheStartValues();
    void defineSetsOnlyItsRole_data();
    void defineSetsOnlyItsRole();
    void onePrinterServesTwoRoles();
    void noLineSelectedChangesNothing_data();
    void noLineSelectedChangesNothing();
    void focusEnteringTheScreenListsAgain();
    void listIsTheSystemsInItsOrder();
    void roleFindsItsQueueByDescription_data();
    void roleFindsItsQueueByDescription();

private:
    template <typename T> T *control(const char *name) const
    {
        T *found = screen->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QString labelText(const char *name) const { return control<QLabel>(name)->text(); }
    QStringList lines() const;
    // Lines as if the system listed them; the define buttons read what the list shows.
    void showLines(const QStringList &names);
    void selectLine(const QString &name);
    void press(const char *button) { control<QPushButton>(button)->click(); }

    PrinterRoles roles;
    QString &imp_a4 = roles.imp_a4;
    QString &imp_etic = roles.imp_etic;
    QString &imp_pulseira = roles.imp_pulseira;
    PrintersScreen *screen = nullptr;
};

void TestPrintersScreen::init()
{
    imp_a4.clear();
    imp_etic = QStringLiteral("slp440");
    imp_pulseira = QStringLiteral("ZDesigner GC420t");
    screen = new PrintersScreen(roles);
}

void TestPrintersScreen::cleanup()
{
    delete screen;
    screen = nullptr;
}

QStringList TestPrintersScreen::lines() const
{
    QStringList texts;
    const auto *list = control<QListWidget>("ListBoxlocal");
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

void TestPrintersScreen::showLines(const QStringList &names)
{
    auto *list = control<QListWidget>("ListBoxlocal");
    list->clear();
    list->addItems(names);
}

void TestPrintersScreen::selectLine(const QString &name)
{
    auto *list = control<QListWidget>("ListBoxlocal");
    list->setCurrentRow(int(lines().indexOf(name)));
}

void TestPrintersScreen::controlsInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place"); // an empty size: the label fits its text
    QTest::addColumn<QString>("text");
    QTest::newRow("list button") << "listarimpressoras" << QRect(82, 17, 138, 25)
                                 << "Listar impressoras";
    QTest::newRow("list") << "ListBoxlocal" << QRect(24, 48, 252, 312) << "Impressoras";
    QTest::newRow("A4 button") << "bt_def_imp_a4" << QRect(288, 48, 221, 25)
                               << "Define impressora de A4";
    QTest::newRow("label button") << "bt_def_imp_etic" << QRect(288, 79, 221, 25)
                                  << "Define impressora de Etiqueta de envelope";
    QTest::newRow("wristband button")
        << "bt_def_imp_puls" << QRect(288, 110, 221, 25) << "Define impressora de pulseira";
    QTest::newRow("caption") << "Label67" << QRect(527, 29, 129, 13) << "Impressoras definidas:";
    QTest::newRow("A4 printer") << "lb_imp_a4" << QRect(527, 53, 0, 0) << ".";
    QTest::newRow("label printer") << "lb_imp_etic" << QRect(527, 82, 0, 0) << ".";
    QTest::newRow("wristband printer") << "lb_imp_pulseira" << QRect(527, 117, 0, 0) << ".";
}

void TestPrintersScreen::controlsInPlace()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QCOMPARE(screen->objectName(), QStringLiteral("pn_impressoras"));
    auto *widget = screen->findChild<QWidget *>(name);
    QVERIFY2(widget, qPrintable(name));
    if (place.isEmpty())
        QCOMPARE(widget->pos(), place.topLeft());
    else
        QCOMPARE(widget->geometry(), place);
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(widget->accessibleName(), text);
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), text);
}

void TestPrintersScreen::labelsWaitForTheFirstRefresh()
{
    // A choice made elsewhere shows only once the screen refreshes.
    imp_a4 = QStringLiteral("tolvana-a4");
    QCOMPARE(labelText("lb_imp_a4"), QStringLiteral("."));
    screen->enter();
    QCOMPARE(labelText("lb_imp_a4"), QStringLiteral("tolvana-a4"));
}

void TestPrintersScreen::openingShowsTheStartValues()
{
    screen->enter();
    QCOMPARE(labelText("lb_imp_a4"), QString());
    QCOMPARE(labelText("lb_imp_etic"), QStringLiteral("slp440"));
    QCOMPARE(labelText("lb_imp_pulseira"), QStringLiteral("ZDesigner GC420t"));
    QCOMPARE(lines(), PrinterDevice::shared().printers());
}

void TestPrintersScreen::defineSetsOnlyItsRole_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("roles"); // imp_a4, imp_etic, imp_pulseira afterwards
    QTest::newRow("A4") << "bt_def_imp_a4"
                        << "tolvana-a4" << QStringList{"tolvana-a4", "slp440", "ZDesigner GC420t"};
    QTest::newRow("envelope labels")
        << "bt_def_imp_etic"
        << "tolvana-etiqueta" << QStringList{"", "tolvana-etiqueta", "ZDesigner GC420t"};
    QTest::newRow("wristbands") << "bt_def_imp_puls"
                                << "tolvana-pulseira"
                                << QStringList{"", "slp440", "tolvana-pulseira"};
}

void TestPrintersScreen::defineSetsOnlyItsRole()
{
    QFETCH(QString, button);
    QFETCH(QString, line);
    QFETCH(QStringList, roles);
    ScriptedDialogs dialogs;
    showLines(someQueues);
    selectLine(line);
    press(qPrintable(button));
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE((QStringList{imp_a4, imp_etic, imp_pulseira}), roles);
    QCOMPARE((QStringList{labelText("lb_imp_a4"), labelText("lb_imp_etic"),
                          labelText("lb_imp_pulseira")}),
             roles);
}

void TestPrintersScreen::onePrinterServesTwoRoles()
{
    ScriptedDialogs dialogs;
    showLines(someQueues);
    selectLine("tolvana-etiqueta");
    press("bt_def_imp_etic");
    press("bt_def_imp_puls");
    press("bt_def_imp_a4");
    QCOMPARE(dialogs.texts(), QStringList());
    const QStringList all(3, QStringLiteral("tolvana-etiqueta"));
    QCOMPARE((QStringList{imp_a4, imp_etic, imp_pulseira}), all);
    QCOMPARE((QStringList{labelText("lb_imp_a4"), labelText("lb_imp_etic"),
                          labelText("lb_imp_pulseira")}),
             all);
}

void TestPrintersScreen::noLineSelectedChangesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("firstLineCurrent");
    for (const char *button : {"bt_def_imp_a4", "bt_def_imp_etic", "bt_def_imp_puls"}) {
        QTest::addRow("%s, empty list", button) << button << QStringList() << false;
        QTest::addRow("%s, nothing chosen", button) << button << someQueues << false;
        // A list box that takes the focus marks its first line without selecting it.
        QTest::addRow("%s, first line only current", button) << button << someQueues << true;
    }
}

void TestPrintersScreen::noLineSelectedChangesNothing()
{
    QFETCH(QString, button);
    QFETCH(QStringList, list);
    QFETCH(bool, firstLineCurrent);
    ScriptedDialogs dialogs;
    showLines(list);
    if (firstLineCurrent)
        control<QListWidget>("ListBoxlocal")->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    press(qPrintable(button));
    // The message ends in ")", below the full stop: the error box adds none.
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().kind, ScriptedDialogs::Shown::Error);
    QCOMPARE(dialogs.shown.first().text, QStringLiteral("List index out of bounds (-1)"));
    QCOMPARE((QStringList{imp_a4, imp_etic, imp_pulseira}),
             (QStringList{"", "slp440", "ZDesigner GC420t"}));
    QCOMPARE((QStringList{labelText("lb_imp_a4"), labelText("lb_imp_etic"),
                          labelText("lb_imp_pulseira")}),
             (QStringList{".", ".", "."}));
}

void TestPrintersScreen::focusEnteringTheScreenListsAgain()
{
    QWidget window;
    auto *outside = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(outside);
    layout->addWidget(screen);
    window.resize(700, 450);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    outside->setFocus();
    QCOMPARE(QApplication::focusWidget(), outside);

    const QStringList system = PrinterDevice::shared().printers();
    const QStringList stale{"impressora removida"};
    showLines(stale);
    control<QListWidget>("ListBoxlocal")->setFocus(Qt::MouseFocusReason);
    QCOMPARE(lines(), system);

    // Moving within the screen is not entering it.
    showLines(stale);
    control<QPushButton>("bt_def_imp_a4")->setFocus(Qt::TabFocusReason);
    QCOMPARE(lines(), stale);

    // Nor is the focus coming back from another window, such as the error box.
    QLineEdit box;
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), control<QPushButton>("bt_def_imp_a4"));
    QCOMPARE(lines(), stale);

    outside->setFocus();
    control<QPushButton>("listarimpressoras")->setFocus(Qt::TabFocusReason);
    QCOMPARE(lines(), system);
    layout->removeWidget(screen);
    screen->setParent(nullptr);
}

void TestPrintersScreen::listIsTheSystemsInItsOrder()
{
    const QString server = qEnvironmentVariable("CUPS_SERVER");
    if (server.isEmpty() || !server.startsWith(QLatin1Char('/')))
        QSKIP("CUPS_SERVER is not set to a private scheduler: run "
              "eval \"$(scripts/cups start --dir DIR)\" before the tests");
    int exitCode = -1;
    const QStringList system =
        PdfPages::run("lpstat", {"-e"}, &exitCode).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(exitCode, 0);
    showLines({"impressora removida"});
    press("listarimpressoras");
    // The scheduler's own order and its queues exactly as it names them.
    QCOMPARE(lines(), system);
    QStringList sorted = lines();
    sorted.sort();
    QCOMPARE(sorted, someQueues);
}

void TestPrintersScreen::roleFindsItsQueueByDescription_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("printer");
    QTest::newRow("model name as the description") << "ZDesigner GC420t"
                                                   << "tolvana-pulseira";
    QTest::newRow("underscores for blanks") << "zdesigner_gc420t"
                                            << "tolvana-pulseira";
    QTest::newRow("queue name") << "TOLVANA-ETIQUETA"
                                << "tolvana-etiqueta";
    QTest::newRow("unknown: the default printer") << "slp440"
                                                  << "tolvana-a4";
}

void TestPrintersScreen::roleFindsItsQueueByDescription()
{
    QFETCH(QString, role);
    QFETCH(QString, printer);
    const QString server = qEnvironmentVariable("CUPS_SERVER");
    if (server.isEmpty() || !server.startsWith(QLatin1Char('/')))
        QSKIP("CUPS_SERVER is not set to a private scheduler");
    // A queue name cannot hold the blank of the wristband printer's model name; its
    // description can.
    const auto describe = [](const QString &text) {
        int exitCode = -1;
        PdfPages::run("lpadmin", {"-p", "tolvana-pulseira", "-D", text}, &exitCode);
        return exitCode == 0;
    };
    QVERIFY(describe(QStringLiteral("ZDesigner GC420t")));
    PrinterDevice::shared().selectByName(role);
    const QString selected = PrinterDevice::shared().currentPrinter();
    QVERIFY(describe(QString()));
    QCOMPARE(selected, printer);
}

QTEST_MAIN(TestPrintersScreen)
#include "tst_printersscreen.moc"
