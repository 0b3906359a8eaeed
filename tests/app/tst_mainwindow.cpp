/*
 * Tests the main window built straight from a fresh data module, report object and settings,
 * without the login screen. Each test opens its own window, and cleanup destroys it before the
 * objects it was built on. Profiles are applied directly, and panels are brought forward or
 * reached through their menu commands. The checks cover scrolling at several client sizes, printer
 * roles read from a settings file, panels built on first showing, the front desk's day leading to
 * patients and bookings, and what a screen reader learns about a pop-up menu. Tests that insert
 * rows reset the database at their end.
 */
#include "mainwindow.h"
#include "rvs.h"
#include "settings.h"
#include "testdatabase.h"
#include "workstation.h"

#include <QAccessible>
#include <QFile>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Climbs the accessible parent chain and reports whether any ancestor wraps the target object;
// reaching a null parent without a match gives false.
bool leadsTo(QAccessibleInterface *from, QObject *target)
{
    for (QAccessibleInterface *up = from; up; up = up->parent())
        if (up->object() == target)
            return true;
    return false;
}

} // namespace

// The main window as a whole: its screens on small and large monitors, the printer roles'
// start values and the pop-up menus as screen readers meet them.
class TestMainWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<Trvs> rvs;
    std::unique_ptr<Tf_prin_tolvana> window;

    // Each call replaces the data module and report object; if the window cannot be shown, QVERIFY
    // fails the test and returns from this helper at once.
    void openWindow(const Settings &settings = Settings())
    {
        dm = TestDatabase::makeDm();
        rvs = std::make_unique<Trvs>();
        QVERIFY(showMainWindow(window, *dm, rvs.get(), &settings));
    }

    QScrollArea *frameOf(const QString &panel) const
    {
        QWidget *screen = window->panel(panel);
        // A panel sits in a container whose parent is the scroll area, hence two steps up; an
        // unknown panel gives null, and so does a grandparent that is not a scroll area, through
        // qobject_cast.
        return screen ? qobject_cast<QScrollArea *>(screen->parentWidget()->parentWidget())
                      : nullptr;
    }

private slots:
    void initTestCase()
    {
        // Set once, before any window exists, for every test in the class.
        qputenv("TOLVANA_A11Y_IDS", "1");
        TestDatabase::reset();
    }

    void cleanup()
    {
        // The window is reset first because it was built on the report object and data module,
        // which go after it.
        window.reset();
        rvs.reset();
        dm.reset();
    }

    // A maximised window on a 1366 x 768 monitor leaves about 680 pixels of client height;
    // the screens are laid out for 1284 x 741, and the agenda's colour legend is painted
    // below the calendar down to 770 pixels.
    void screensScrollOnlyWhenTheWindowIsSmaller_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("lowest"); // a control that must be reachable
        QTest::addColumn<int>("bottom");     // what must be reachable below it
        QTest::addColumn<bool>("scrolls");
        // 680 pixels of client height is less than the 770 the legend needs, so the agenda must
        // scroll.
        QTest::newRow("agenda, 1366 x 768 monitor") << QSize(1366, 680) << "pn_abrir_agenda"
                                                    << "dbg_abre_agenda" << 770 << true;
        // 1050 is more than 770, so no scroll bar may show.
        QTest::newRow("agenda, 1920 x 1080 monitor") << QSize(1920, 1050) << "pn_abrir_agenda"
                                                     << "dbg_abre_agenda" << 770 << false;
        // Even the design height of 741 is under 770, so the agenda scrolls there too.
        QTest::newRow("agenda, design size") << QSize(1284, 741) << "pn_abrir_agenda"
                                             << "dbg_abre_agenda" << 770 << true;
        // Its controls end at 360 pixels: nothing to scroll to.
        QTest::newRow("printers, 1366 x 768 monitor") << QSize(1366, 680) << "pn_impressoras"
                                                      << "ListBoxlocal" << 0 << false;
        // A bottom of 0 means that only the named control itself is checked.
        QTest::newRow("patients, 1920 x 1080 monitor") << QSize(1920, 1050) << "pn_pac"
                                                       << "bt_salva_pac" << 0 << false;
    }
    void screensScrollOnlyWhenTheWindowIsSmaller()
    {
        QFETCH(QSize, client);
        QFETCH(QString, panel);
        QFETCH(QString, lowest);
        QFETCH(int, bottom);
        QFETCH(bool, scrolls);
        openWindow();
        window->applyProfile(LoginOutcome::FullMenu);
        window->bringToFront(panel);
        // Adds the frame, menu bar and other space around the central widget to the wanted client
        // size; for a 1400 x 800 window with a 1380 x 740 central widget, a 1366 x 680 client asks
        // for 1386 x 740.
        window->resize(client + window->size() - window->centralWidget()->size());
        // The resize settles through events, so the sizes are polled until they match.
        QTRY_COMPARE(window->centralWidget()->size(), client);
        QScrollArea *frame = frameOf(panel);
        QVERIFY(frame);
        QTRY_COMPARE(frame->verticalScrollBar()->isVisible(), scrolls);
        // Every control is still found by its name from the main window.
        auto *control = window->findChild<QWidget *>(lowest);
        QVERIFY2(control, qPrintable(lowest));

        // Scrolled to the bottom, the lowest control and what is painted below it are in view.
        frame->verticalScrollBar()->setValue(frame->verticalScrollBar()->maximum());
        QWidget *screen = window->panel(panel);
        // The viewport's top left mapped into panel coordinates, so with the bar at its maximum
        // this rectangle is the panel's lowest visible part.
        const QRect visible(screen->mapFrom(frame->viewport(), QPoint(0, 0)),
                            frame->viewport()->size());
        const QRect place(control->mapTo(screen, QPoint(0, 0)), control->size());
        QVERIFY2(visible.bottom() >= place.bottom(), qPrintable(lowest));
        // The bottom is in panel coordinates, for example 770 for the agenda's colour legend.
        QVERIFY(visible.bottom() >= bottom);
        // Without scrolling the panel fills the viewport exactly, neither larger nor smaller.
        if (!scrolls)
            QCOMPARE(screen->size(), frame->viewport()->size());
    }

    void startPrintersComeFromTheSettingsFile_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("roles"); // imp_a4, imp_etic, imp_pulseira
        // Without a section, the A4 role stays empty and the other two keep their defaults.
        QTest::newRow("no [printers]") << "" << QStringList{"", "slp440", "ZDesigner GC420t"};
        QTest::newRow("each workstation's queues")
            << "[printers]\na4=Laser_recepcao\netiqueta=Argox OS-214\npulseira=zebra_gc420t\n"
            << QStringList{"Laser_recepcao", "Argox OS-214", "zebra_gc420t"};
        // A partial section overrides only the role it names; the others keep their defaults.
        QTest::newRow("only the wristbands") << "[printers]\npulseira=ZDesigner_GC420t\n"
                                             << QStringList{"", "slp440", "ZDesigner_GC420t"};
    }
    void startPrintersComeFromTheSettingsFile()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, roles);
        // The settings file named by the environment is the base; the section is appended after a
        // newline so that it starts on its own line.
        QFile base(qEnvironmentVariable("TOLVANA_CONFIG"));
        QVERIFY(base.open(QIODevice::ReadOnly));
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("tolvana.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(base.readAll() + "\n" + section.toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const Settings settings = Settings::loadFrom(file.fileName());
        openWindow(settings);
        const PrinterRoles &printers = window->printerRoles();
        QCOMPARE((QStringList{printers.imp_a4, printers.imp_etic, printers.imp_pulseira}), roles);
    }

    // Only the login is built before the window is painted; a screen is built the first
    // time it comes to the front, with its menu's command.
    void screensAreBuiltWhenFirstShown()
    {
        openWindow();
        const auto built = [this](const char *panel) {
            // findChild finds a panel only once it exists, so this tells whether it has been built
            // yet.
            return window->findChild<QWidget *>(QLatin1String(panel)) != nullptr;
        };
        QVERIFY(built("pn_login"));
        for (const char *panel :
             {"pn_pac", "pn_convenio_cad", "pn_tabela", "pn_abrir_agenda", "pn_agendamento",
              "pn_cad_prof", "pn_acesso", "pn_impressoras", "pn_atendimento", "pn_agenda_dia"})
            QVERIFY2(!built(panel), panel);
        // Applying the full profile brings the patient panel forward, which builds it, but no
        // other panel.
        window->applyProfile(LoginOutcome::FullMenu);
        QVERIFY(built("pn_pac"));
        QVERIFY(!built("pn_abrir_agenda"));
        window->findChild<QAction *>(QStringLiteral("Abriragenda1"))->trigger();
        QVERIFY(built("pn_abrir_agenda"));
        QCOMPARE(window->frontPanel()->objectName(), QStringLiteral("pn_abrir_agenda"));
        QVERIFY(window->frontPanel()->isEnabledTo(window.get()));
    }

    // "Agenda" > "Agenda do dia" shows the front desk's day; opening a booking's patient from
    // it brings the patient screen with that patient.
    void theFrontDesksDayOpensItsPatients()
    {
        // One booking today, for patient 42; patient 41 has none, so only one patient can be
        // opened from the day.
        TestDatabase::run(QStringLiteral(
            "insert into c_prof (id_prof,nome_prof,status_prof) values (1,'Ana Oliveira','1');\n"
            "insert into c_paciente (Id_paciente,nome_pac) values (41,'Rita Teste'),"
            "(42,'Rui Teste');\n"
            "insert into agenda (id_profissional,data_agenda,hora_agenda,id_paciente_agenda,"
            "nome_pac_agenda) values (1,curdate(),'10:00',42,'Rui Teste');"));
        openWindow();
        window->applyProfile(LoginOutcome::FullMenu);
        window->findChild<QAction *>(QStringLiteral("Agendadodia1"))->trigger();
        QCOMPARE(window->frontPanel()->objectName(), QStringLiteral("pn_agenda_dia"));
        auto *day = window->frontPanel()->findChild<QTableWidget *>("tb_dia_recepcao");
        QCOMPARE(day->item(0, 0)->text().section('\n', 0, 0), QStringLiteral("Rui Teste"));
        const QPoint cell = day->visualRect(day->model()->index(0, 0)).center();
        // Clicked, then double-clicked, on the centre of the booking's cell.
        QTest::mouseClick(day->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(day->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(window->frontPanel()->objectName(), QStringLiteral("pn_pac"));
        // The patient dataset holds only the booked patient, not the whole list.
        QCOMPARE(dm->cds_pac->recordCount(), 1);
        QCOMPARE(dm->cds_pac->value(QStringLiteral("nome_pac")).toString(),
                 QStringLiteral("Rui Teste"));
        // Resets at the end so later tests start again from the empty database that initTestCase
        // made.
        TestDatabase::reset();
    }

    // "Marcar" on the front desk's day finds the patient through the patient search the main
    // window hands it.
    void theFrontDesksDayBooksAPatientItFinds()
    {
        // Local scripted dialogs: the typed text answers the search and the Yes answers the
        // confirmation.
        ScriptedDialogs dialogs;
        TestDatabase::run(
            QStringLiteral("insert into c_prof (id_prof,nome_prof,status_prof) values "
                           "(1,'Ana Oliveira','1');\n"
                           "insert into c_paciente (Id_paciente,nome_pac) values (41,'Rita Teste');\n"
                           "insert into agenda (id_profissional,data_agenda,hora_agenda) values "
                           "(1,curdate() + interval 1 day,'10:00');"));
        openWindow();
        window->applyProfile(LoginOutcome::FullMenu);
        window->findChild<QAction *>(QStringLiteral("Agendadodia1"))->trigger();
        QWidget *screen = window->frontPanel();
        // The free slot is tomorrow, so the day is moved forward before its first row is picked.
        click(screen, "bt_dia_seguinte");
        auto *day = screen->findChild<QTableWidget *>("tb_dia_recepcao");
        QTest::mouseClick(day->viewport(), Qt::LeftButton, {},
                          day->visualRect(day->model()->index(0, 0)).center());
        dialogs.typed << QStringLiteral("rita");
        dialogs.answers << Dialogs::Answer::Yes;
        click(screen, "bt_marcar_dia");
        // Only one agenda row exists, so the scalar reads that slot: patient 41 and the name found
        // by the search.
        QCOMPARE(TestDatabase::scalar("select concat_ws('|',id_paciente_agenda,nome_pac_agenda) "
                                      "from agenda"),
                 QStringLiteral("41|Rita Teste"));
        TestDatabase::reset();
    }

    void dayListMenuIsNamedForScreenReaders()
    {
        openWindow();
        auto *menu =
            window->panel(QStringLiteral("pn_abrir_agenda"))->findChild<QMenu *>("pop_del_agenda");
        QVERIFY(menu);
        // Popped up so that the menu becomes a shown window, which the ancestor check below needs.
        menu->popup(window->mapToGlobal(QPoint(300, 400)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(menu);
        QVERIFY(reader);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Horario do dia"));
        QCOMPARE(reader->text(QAccessible::Description), QStringLiteral("pop_del_agenda"));
        // A shown pop-up menu is a window of the application, announced on its own.
        QVERIFY(leadsTo(reader, qApp));
        // The menu has one command, exposed as a single menu item.
        QCOMPARE(reader->childCount(), 1);
        QCOMPARE(reader->child(0)->role(), QAccessible::MenuItem);
        QCOMPARE(reader->child(0)->text(QAccessible::Name), QStringLiteral("Deletar horario"));
        QCOMPARE(reader->child(0)->object()->objectName(), QStringLiteral("Deletarhorario1"));
        // Hidden again so that no pop-up stays open when cleanup destroys the window.
        menu->hide();
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
