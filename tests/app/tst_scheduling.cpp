/*
 * Drives the patient, scheduling and attendance panels of a running workstation by clicks and
 * typing, then checks what they show. Two patients, one convenio and two professionals are seeded
 * once for the whole case. Before each test, init restores the patient names that tests change and
 * starts a new workstation, which cleanup stops. Controls are reached by object name, and every
 * test ends by requiring that no dialog was shown.
 */
#include "attendancescreen.h"
#include "clientdataset.h"
#include "dbedit.h"
#include "dbgrid.h"
#include "dblookupcombobox.h"
#include "dbtext.h"
#include "mainwindow.h"
#include "patientscreen.h"
#include "rvs.h"
#include "schedulingscreen.h"
#include "screeninput.h"
#include "scripteddialogs.h"
#include "testdatabase.h"
#include "workstation.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The scheduling and attendance screens inside the main window: "Agendar" on the patient
// screen, the menu entries and the attendance screen after a profile-2 login.
class TestScheduling : public WorkstationTest
{
    Q_OBJECT

    template <typename T> T *find(const QString &name) { return control<T>(window.get(), name); }
    // Replaces the text of the line edit with this object name with the number.
    void typeNumber(const QString &field, const QString &number)
    {
        retype(find<QLineEdit>(field), number);
    }
    void doubleClickAgendaGrid()
    {
        // Double-clicks at (20, 20) in the grid's viewport, near its top-left corner.
        QTest::mouseDClick(find<DbGrid>("DBGrid1")->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    }

private slots:
    void initTestCase()
    {
        TestDatabase::reset();
        // Patient 8 has no birth date, mother, CPF or convenio, so screens show empty text for
        // them. Ana and Bia differ in their profile column, '1' and '2'.
        TestDatabase::run(QStringLiteral(
            "insert into c_convenio (id_convenio, nome_convenio) values (1, 'UNIMED');\n"
            "insert into c_paciente (Id_paciente, nome_pac, nascimento, mae_pac, cpf, "
            "convenio) values "
            "(7, 'MARIA DAS DORES', '1950-03-21', 'JOSEFA DAS DORES', '123.456.789-09', 1),"
            "(8, 'JOAO SEM MAE', NULL, NULL, NULL, NULL);\n"
            "insert into c_prof (id_prof, nome_prof, senha_prof, status_prof, tipo_prof) "
            "values (1, 'Ana Medica', 'Abc123', '1', '1'), (2, 'Bia Recepcao', 'rec', '1', '2')"));
    }
    void init()
    {
        // Each test renames patients; every one starts from the same names.
        TestDatabase::run(QStringLiteral(
            "update c_paciente set nome_pac = if(Id_paciente = 7, 'MARIA DAS DORES', "
            "'JOAO SEM MAE')"));
        // Each test gets a workstation started after the names are restored.
        QVERIFY(startWorkstation());
    }
    void cleanup() { stopWorkstation(); }

    void agendarSchedulesTheCurrentPatient_data()
    {
        QTest::addColumn<int>("row"); // -1: the list not loaded
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("shown");
        // The birth date uses the running locale's short format, so the expectation holds in any
        // locale.
        QTest::newRow("first patient of the list")
            << 0 << "7"
            << QStringList{"MARIA DAS DORES",
                           QLocale().toString(QDate(1950, 3, 21), QLocale::ShortFormat),
                           "JOSEFA DAS DORES", "123.456.789-09"};
        // The null columns of patient 8 show as empty texts.
        QTest::newRow("second patient, chosen in the grid")
            << 1 << "8" << QStringList{"JOAO SEM MAE", "", "", ""};
        // With no list loaded, the search field holds 0 and all four texts are empty.
        QTest::newRow("no list loaded") << -1 << "0" << QStringList{"", "", "", ""};
    }
    void agendarSchedulesTheCurrentPatient()
    {
        QFETCH(int, row);
        QFETCH(QString, number);
        QFETCH(QStringList, shown);
        window->applyProfile(LoginOutcome::FullMenu);
        // The full-menu profile must leave the patient panel in front before Agendar is pressed.
        QCOMPARE(window->frontPanel(), window->panel(QStringLiteral("pn_pac")));
        if (row >= 0) {
            QTest::mouseClick(find<QPushButton>("bt_lista_pac"), Qt::LeftButton);
            clickCell(find<DbGrid>("dbg_pac"), row);
            // The click must move the patients dataset to the chosen row, counted from 0, before
            // Agendar reads it.
            QCOMPARE(dm->cds_pac->recNo(), row);
        }
        QTest::mouseClick(find<QPushButton>("bt_agendar"), Qt::LeftButton);

        QVERIFY(qobject_cast<SchedulingScreen *>(window->frontPanel()));
        // Agendar puts the current patient's id into the scheduling search field, and the four
        // texts show name, birth date, mother and CPF in that order.
        QCOMPARE(find<QLineEdit>("ed_busca_dados_agend")->text(), number);
        QCOMPARE(shownTexts(window.get(), {"DBText1", "DBText2", "DBText3", "DBText4"}), shown);
        QVERIFY(dialogs->shown.isEmpty());
    }

    // A screen brought back by its menu entry shows what it showed, without a new search:
    // a name changed in the database meanwhile is not shown.
    void menuBringsTheScreenBackAsItWasLeft_data()
    {
        QTest::addColumn<bool>("fullMenu");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("nameControl");
        QTest::newRow("scheduling") << true << "Agendarpaciente1"
                                    << "ed_busca_dados_agend"
                                    << "DBText1";
        QTest::newRow("attendance") << false << "Atendimento1"
                                    << "ed_pront_pac"
                                    << "DBEdit2";
    }
    void menuBringsTheScreenBackAsItWasLeft()
    {
        QFETCH(bool, fullMenu);
        QFETCH(QString, command);
        QFETCH(QString, field);
        QFETCH(QString, nameControl);
        // The full menu reaches the scheduling screen and searches with its button. The
        // attendance-only profile reaches the attendance screen and loads by double-clicking its
        // grid.
        window->applyProfile(fullMenu ? LoginOutcome::FullMenu : LoginOutcome::AttendanceOnly);
        find<QAction>(command)->trigger();
        typeNumber(field, QStringLiteral("7"));
        if (fullMenu)
            QTest::mouseClick(find<QPushButton>("bt_dados_agend"), Qt::LeftButton);
        else
            doubleClickAgendaGrid();
        QCOMPARE(find<QWidget>(nameControl)->property("text").toString(),
                 QStringLiteral("MARIA DAS DORES"));

        // The database now differs from the screen, and the field will hold 8 unsearched. A screen
        // that searched again on return would show another name than MARIA DAS DORES.
        TestDatabase::run(QStringLiteral(
            "update c_paciente set nome_pac = 'MARIA RENOMEADA' where Id_paciente = 7"));
        typeNumber(field, QStringLiteral("8")); // typed, not searched
        // Another panel goes in front, so the menu entry below has to bring this one back.
        window->bringToFront(QStringLiteral("pn_pac"));
        find<QAction>(command)->trigger();

        QCOMPARE(window->frontPanel()->objectName(),
                 fullMenu ? QStringLiteral("pn_agendamento") : QStringLiteral("pn_atendimento"));
        // The typed 8 is kept, and the name stays the one loaded before the rename.
        QCOMPARE(find<QLineEdit>(field)->text(), QStringLiteral("8"));
        QCOMPARE(find<QWidget>(nameControl)->property("text").toString(),
                 QStringLiteral("MARIA DAS DORES"));
        QVERIFY(dialogs->shown.isEmpty());
    }

    void profileTwoLoginLandsOnTheAttendanceScreen()
    {
        logIn(window.get(), QStringLiteral("Bia Recepcao"), QStringLiteral("rec"));
        QVERIFY(qobject_cast<AttendanceScreen *>(window->frontPanel()));
        // A profile-2 login opens the attendance screen with 0 in the record field.
        QCOMPARE(find<QLineEdit>("ed_pront_pac")->text(), QStringLiteral("0"));

        typeNumber(QStringLiteral("ed_pront_pac"), QStringLiteral("7"));
        doubleClickAgendaGrid();
        QCOMPARE(find<DbEdit>("DBEdit2")->text(), QStringLiteral("MARIA DAS DORES"));
        // DBEdit24 shows UNIMED, the name of convenio 1, which patient 7 carries.
        QCOMPARE(find<DbEdit>("DBEdit24")->text(), QStringLiteral("UNIMED"));
        QVERIFY(dialogs->shown.isEmpty());
    }

    // "Agendar" for another patient reads that patient's bookings once, never the previous
    // patient's on the way; one workstation books the first patient meanwhile.
    void agendarReadsTheNewPatientsBookingsOnce_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("read"); // the names in each read of the list
        QTest::newRow("another patient") << 1 << QStringList{"JOAO SEM MAE"};
        QTest::newRow("the same patient again") << 0 << QStringList{"MARIA DAS DORES"};
    }
    void agendarReadsTheNewPatientsBookingsOnce()
    {
        QFETCH(int, row);
        QFETCH(QStringList, read);
        // Replaces any bookings left by earlier tests with two for tomorrow under professional 1,
        // one for each patient.
        TestDatabase::run(QStringLiteral(
            "delete from agenda;\n"
            "insert into agenda (id_profissional, data_agenda, hora_agenda, nome_pac_agenda) "
            "values (1, curdate() + interval 1 day, '09:00', 'MARIA DAS DORES'), "
            "(1, curdate() + interval 1 day, '10:00', 'JOAO SEM MAE')"));
        window->applyProfile(LoginOutcome::FullMenu);
        QTest::mouseClick(find<QPushButton>("bt_lista_pac"), Qt::LeftButton);
        auto *grid = find<DbGrid>("dbg_pac");
        clickCell(grid, 0);
        // The first Agendar, for row 0, runs before the listener is connected, so its read is not
        // counted.
        QTest::mouseClick(find<QPushButton>("bt_agendar"), Qt::LeftButton);

        auto *next = window->findChild<ClientDataSet *>(QStringLiteral("cds_proximos_agend"));
        QVERIFY(next);
        QStringList reads;
        // Each reset of the bookings dataset while it is active records one read, its names joined
        // by commas; resets while it is closed are skipped.
        connect(next, &ClientDataSet::reset, this, [&] {
            if (!next->isActive())
                return;
            QStringList names;
            for (int r = 0; r < next->recordCount(); ++r)
                names << next->valueAt(r, next->fieldIndex(QStringLiteral("nome_pac_agenda")))
                             .toString();
            reads << names.join(QLatin1Char(','));
        });
        window->bringToFront(QStringLiteral("pn_pac"));
        // The second Agendar must produce exactly one read, holding only the chosen patient's
        // booking, whether or not the patient changed.
        clickCell(grid, row);
        QTest::mouseClick(find<QPushButton>("bt_agendar"), Qt::LeftButton);
        QCOMPARE(reads, read);
        QVERIFY(dialogs->shown.isEmpty());
    }
};

QTEST_MAIN(TestScheduling)
#include "tst_scheduling.moc"
