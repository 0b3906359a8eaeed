/*
 * A Qt Test suite that drives the attendance screen against a test database and checks what the
 * user would see. Patients and insurers are seeded once for the whole run. Each test then gets a
 * fresh data module and screen, adds its own bookings to agenda and acts through mouse and key
 * events. It compares the grid rows, the nine patient fields, the texts given to the scripted
 * dialogs and the agenda_historico rows. The screen is built on the data module, so init creates
 * the module first and cleanup destroys the screen first.
 */
#include "attendancescreen.h"
#include "bookingrules.h"
#include "bookingstatus.h"
#include "daybookings.h"
#include "dbedit.h"
#include "dbgrid.h"
#include "patientlookup.h"
#include "placedcontrol.h"
#include "screeninput.h"
#include "scripteddialogs.h"
#include "testdatabase.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The data edits in the order they are listed with their captions.
const char *const dataEdits[] = {"DBEdit2",  "DBEdit5",  "DBEdit10", "DBEdit27", "DBEdit30",
                                 "DBEdit24", "DBEdit28", "DBEdit29", "DBEdit38"};

} // namespace

// The attendance screen lists the logged-in professional's bookings of today and shows,
// read-only, the patient of a double-clicked booking, or else the one whose number is under
// "Prontuario: ".
class TestAttendanceScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    // Built on *dm, so it must be released before dm; cleanup keeps that order.
    std::unique_ptr<AttendanceScreen> screen;
    // Created before the screen in init and released last, so it exists for the screen's whole
    // life; its texts() are what the tests compare with the expected messages.
    std::unique_ptr<ScriptedDialogs> dialogs;

    // Looks a control up by object name among the current screen's children, so every lookup
    // reaches the screen built by the latest init.
    template <typename T> T *find(const QString &name) { return control<T>(screen.get(), name); }
    // The texts follow the order of dataEdits, so index 0 is the patient's name and index 5 the
    // insurer, as the expected lists below assume.
    QStringList shownData() { return shownTexts(screen.get(), dataEdits); }
    // Loads a patient by number the way a user would. With few bookings listed, the point (120,
    // 100) falls below every row, so the screen falls back to the typed number.
    void load(const QString &number)
    {
        retype(find<QLineEdit>("ed_pront_pac"), number);
        // Anywhere on the grid but a booking.
        QTest::mouseDClick(find<DbGrid>("DBGrid1")->viewport(), Qt::LeftButton, {},
                           QPoint(120, 100));
    }
    // The grid's rows as "time|patient|procedure".
    QStringList listed() { return shownRows(find<DbGrid>("DBGrid1")); }
    // Slots of professionals 1 and 2: today, yesterday and tomorrow, booked and free.
    static void bookDays()
    {
        // For professional 1 today, the 10:00 slot has no patient name and is left out of the list
        // by the day statement's "is not null" filter. The 08:30 row is inserted after the 09:00
        // one but must still come first, by hora_agenda. The rows for yesterday, tomorrow and
        // professional 2 test the date and professional filters.
        TestDatabase::run(QStringLiteral(
            "insert into agenda (id_profissional, data_agenda, hora_agenda, nome_pac_agenda, "
            "nome_proced_agenda) values "
            "(1, curdate(), '09:00', 'MARIA DAS DORES', 'CONSULTA OFTALMOLOGICA'),"
            "(1, curdate(), '08:30', 'JOAO LONGO', NULL),"
            "(1, curdate(), '10:00', NULL, NULL),"
            "(1, curdate() - interval 1 day, '09:00', 'ONTEM', 'CONSULTA'),"
            "(1, curdate() + interval 1 day, '09:00', 'AMANHA', 'CONSULTA'),"
            "(2, curdate(), '09:00', 'ZECA SEM CONVENIO', 'RETORNO')"));
    }

private slots:
    // Runs once per run. cleanup only empties agenda, so these patients keep their ids 7 to 11 for
    // every test.
    void initTestCase()
    {
        TestDatabase::reset();
        // Insurer 2's name is longer than 30 characters, to check the cut. Patients 10 and 11
        // share a name, to check the ambiguous lookup. Patient 9 has no insurer.
        TestDatabase::run(QStringLiteral(
            "insert into c_convenio (id_convenio, nome_convenio) values (1, 'UNIMED'),"
            "(2, 'CAIXA DE ASSISTENCIA DOS SERVIDORES DO ESTADO XX');\n"
            "insert into c_paciente (Id_paciente, nome_pac, nome_social_pac, nascimento, "
            "estado_civil, cel_pac, convenio, mae_pac, profissao, cidade_pac) values "
            "(7, 'MARIA DAS DORES', 'MARIA', '1950-03-21', 'CASADO', '(11)98765-4321', 1, "
            "'JOSEFA DAS DORES', 'PROFESSORA APOSENTADA DA REDES', 'SAO PAULO'),"
            "(8, 'JOAO LONGO', NULL, NULL, NULL, NULL, 2, NULL, NULL, NULL),"
            "(9, 'ZECA SEM CONVENIO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            "(10, 'PEDRO GEMEO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            "(11, 'PEDRO GEMEO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    }
    void init()
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        dm = TestDatabase::makeDm();
        screen = std::make_unique<AttendanceScreen>(*dm);
        screen->show();
        // Mouse clicks on the viewport and the geometry checks need a window that is actually on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    }
    // Only agenda is emptied. agenda_historico keeps its rows, and Qt Test runs the slots in
    // declaration order, so the history counts in later tests include rows written by earlier
    // ones.
    void cleanup()
    {
        TestDatabase::run(QStringLiteral("delete from agenda"));
        // Released in reverse order of creation, screen before the data module it was built on.
        screen.reset();
        dm.reset();
        dialogs.reset();
    }

    // One row per control: object name, expected geometry, visible text, spoken name and font
    // pixel size.
    void controlsAreWhereTheScreenPlacesThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry"); // empty size: a label sized to its text
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<int>("pixels");
        // The day's list runs under the patient's fields, its caption naming the day.
        const QString today =
            QStringLiteral("Atendimentos de %1:").arg(BookingRules::dayText(QDate::currentDate()));
        // The day caption is built from today's date, so the expected text changes with the day
        // the test runs.
        QTest::newRow("Label77") << "Label77" << QRect(10, 182, 0, 0) << today << today << 13;
        // The grid shows no text of its own, but its spoken name is the caption of Label77. Its 16
        // pixels match the header font checked in gridListsNothingBeforeALoginUnderItsTitleFont.
        QTest::newRow("DBGrid1") << "DBGrid1" << QRect(8, 204, 1221, 420) << "" << today << 16;
        QTest::newRow("Button3") << "Button3" << QRect(8, 634, 188, 25) << "Inicar atendimento"
                                 << "Inicar atendimento" << 16;
        QTest::newRow("Label66") << "Label66" << QRect(262, 2, 0, 0) << "Prontuario: "
                                 << "Prontuario: " << 13;
        // The number field starts at "0" and is spoken by its label's caption.
        QTest::newRow("ed_pront_pac") << "ed_pront_pac" << QRect(267, 18, 70, 24) << "0"
                                      << "Prontuario: " << 13;
        // Each patient field is a label placed at a point and sized to its text, plus a data edit
        // at a fixed box. The caption is the field name.
        const struct
        {
            const char *label, *edit, *caption;
            QPoint at;
            QRect box;
        } pairs[] = {
            {"Label68", "DBEdit2", "nome_pac", {346, 13}, {427, 6, 328, 24}},
            {"Label69", "DBEdit5", "nome_social_pac", {776, 12}, {894, 7, 335, 24}},
            {"Label70", "DBEdit10", "nascimento", {346, 44}, {426, 42, 116, 24}},
            {"Label72", "DBEdit27", "estado_civil", {346, 79}, {429, 74, 113, 24}},
            {"Label75", "DBEdit30", "cel_pac", {363, 105}, {427, 109, 115, 24}},
            {"Label71", "DBEdit24", "convenio", {352, 145}, {429, 142, 254, 24}},
            {"Label73", "DBEdit28", "mae_pac", {563, 41}, {635, 40, 299, 24}},
            {"Label74", "DBEdit29", "profissao", {557, 75}, {635, 76, 299, 24}},
            {"Label76", "DBEdit38", "cidade_pac", {559, 114}, {638, 110, 296, 24}},
        };
        // Each pair yields two rows. The label carries the caption as text and spoken name. The
        // edit has no text but is spoken by the same caption. Both are at 13 pixels.
        for (const auto &pair : pairs) {
            QTest::newRow(pair.label)
                << pair.label << QRect(pair.at, QSize()) << pair.caption << pair.caption << 13;
            QTest::newRow(pair.edit) << pair.edit << pair.box << "" << pair.caption << 13;
        }
    }
    void controlsAreWhereTheScreenPlacesThem()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, spoken);
        QFETCH(int, pixels);
        // All checks of position, size, text, spoken name and font are delegated to
        // PlacedControl::check.
        PlacedControl::check(find<QWidget>(name), geometry, text, spoken, pixels);
    }

    // No professional is set before enter, so the grid stays empty even though bookDays added
    // bookings for today.
    void gridListsNothingBeforeALoginUnderItsTitleFont()
    {
        bookDays();
        screen->enter();
        auto *grid = find<DbGrid>("DBGrid1");
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(grid->horizontalHeader()->font().pixelSize(), 16);
        QVERIFY(grid->horizontalHeader()->font().bold());
    }

    void dayListStatementIsExact()
    {
        // The id and the date go in as quoted literals, so 12 and 2026-03-05 become '12' and
        // '2026-03-05'. Status codes C, E, A and F get names, and anything else, NULL included,
        // reads "Marcado". id_agenda, id_paciente_agenda and situacao_agenda follow the four
        // listed columns.
        QCOMPARE(DayBookings::statement(12, QDate(2026, 3, 5)),
                 QStringLiteral("select time_format(hora_agenda,'%H:%i') as hora,nome_pac_agenda,"
                                "nome_proced_agenda,case situacao_agenda when 'C' then 'Chegou' "
                                "when 'E' then 'Em atendimento' when 'A' then 'Atendido' when "
                                "'F' then 'Faltou' else 'Marcado' end as situacao,id_agenda,"
                                "id_paciente_agenda,situacao_agenda from agenda where "
                                "id_profissional='12' and data_agenda='2026-03-05' and "
                                "nome_pac_agenda is not null order by hora_agenda"));
    }

    void patientLookupStatementIsExact_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "MARIA DAS DORES"
                               << "'MARIA DAS DORES'";
        QTest::newRow("quote and backslash") << "ANA D'AVILA\\"
                                             << "'ANA D\\'AVILA\\\\'";
    }
    void patientLookupStatementIsExact()
    {
        QFETCH(QString, name);
        QFETCH(QString, literal);
        // The utf8mb4_bin collation makes the name match case-sensitive. "limit 2" is enough to
        // tell one match from several.
        QCOMPARE(DayBookings::patientsNamed(dm->my_tolvana, name),
                 "select Id_paciente from c_paciente where nome_pac = " + literal +
                     " collate utf8mb4_bin limit 2");
    }

    // The bookings of today of the professional who logged in, by time; entering the screen
    // again shows a booking made meanwhile.
    void dayListShowsTheProfessionalsBookingsOfToday_data()
    {
        QTest::addColumn<int>("professional");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("professional 1")
            << 1
            << QStringList{"08:30|JOAO LONGO||Marcado",
                           "09:00|MARIA DAS DORES|CONSULTA OFTALMOLOGICA|Marcado"};
        QTest::newRow("professional 2")
            << 2 << QStringList{"09:00|ZECA SEM CONVENIO|RETORNO|Marcado"};
        // Professional 3 has no bookings at all, so the list is empty and gains only the new 07:00
        // row after the second enter.
        QTest::newRow("nothing booked") << 3 << QStringList{};
    }
    void dayListShowsTheProfessionalsBookingsOfToday()
    {
        QFETCH(int, professional);
        QFETCH(QStringList, rows);
        bookDays();
        screen->setLoggedInProfessional(professional);
        screen->enter();
        QCOMPARE(listed(), rows);

        // Added behind the screen's back, after it has already read the list.
        TestDatabase::run(QStringLiteral("insert into agenda (id_profissional, data_agenda, "
                                         "hora_agenda, nome_pac_agenda) values (%1, curdate(), "
                                         "'07:00', 'NOVO')")
                              .arg(professional));
        // The list is not re-read on its own here; only the next enter picks up the new row.
        QCOMPARE(listed(), rows);
        screen->enter();
        // 07:00 sorts ahead of the earlier rows, so the new booking comes first.
        QCOMPARE(listed(), QStringList{"07:00|NOVO||Marcado"} + rows);
    }

    // A patient shown first by number, then a double-click on today's only booking.
    void doubleClickOnABookingShowsItsPatient_data()
    {
        QTest::addColumn<QString>("booked");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("messages");
        // The expected number is the patient's id when the booked name matches exactly one
        // patient. Otherwise a message is given, and the number field keeps the 9 typed before.
        QTest::newRow("one patient with the name") << "MARIA DAS DORES"
                                                   << "7"
                                                   << "MARIA DAS DORES" << QStringList{};
        const QStringList typeIt{
            "Ha mais de um paciente com este nome. Digite o numero do paciente."};
        QTest::newRow("two patients with the name") << "PEDRO GEMEO"
                                                    << "9"
                                                    << "ZECA SEM CONVENIO" << typeIt;
        const QStringList nobody{
            "Nenhum paciente cadastrado com este nome. Digite o numero do paciente."};
        QTest::newRow("no patient with the name") << "FULANO SEM CADASTRO"
                                                  << "9"
                                                  << "ZECA SEM CONVENIO" << nobody;
        // Because the lookup is case-sensitive, a lower-case name finds nobody.
        QTest::newRow("the name in other letters") << "maria das dores"
                                                   << "9"
                                                   << "ZECA SEM CONVENIO" << nobody;
    }
    void doubleClickOnABookingShowsItsPatient()
    {
        QFETCH(QString, booked);
        QFETCH(QString, number);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);
        // The booking carries only a name and no patient id, so opening it has to go through the
        // lookup by name.
        TestDatabase::run(QStringLiteral("insert into agenda (id_profissional, data_agenda, "
                                         "hora_agenda, nome_pac_agenda) values (1, curdate(), "
                                         "'09:00', '%1')")
                              .arg(booked));
        screen->setLoggedInProfessional(1);
        screen->enter();
        load(QStringLiteral("9")); // below the booking: the typed number
        QCOMPARE(shownData().first(), QStringLiteral("ZECA SEM CONVENIO"));

        auto *grid = find<DbGrid>("DBGrid1");
        // Double-clicks the centre of row 0's patient-name cell, which is today's only booking.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                           grid->visualRect(grid->model()->index(0, 1)).center());
        QCOMPARE(dialogs->texts(), messages);
        QCOMPARE(find<QLineEdit>("ed_pront_pac")->text(), number);
        QCOMPARE(shownData().first(), shown);
        // The loaded dataset must agree with the number field, not just the shown texts.
        QCOMPARE(dm->cds_pac_atend->value(QStringLiteral("Id_paciente")).toString(), number);
    }

    void numberFieldTakesDigitsOnly()
    {
        auto *edit = find<QLineEdit>("ed_pront_pac");
        edit->selectAll();
        // The letter and the point are refused, so "4x2." leaves "42".
        QTest::keyClicks(edit, "4x2.");
        QCOMPARE(edit->text(), QStringLiteral("42"));
    }

    // A patient shown first, then a new number and a double-click on the grid.
    void doubleClickShowsThePatientOfTheNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("messages");
        // Nine empty texts stand for a cleared form.
        const QStringList empty(9, QString());
        QTest::newRow("a patient with an insurer")
            << "7"
            << QStringList{"MARIA DAS DORES",
                           "MARIA",
                           QLocale().toString(QDate(1950, 3, 21), QLocale::ShortFormat),
                           "CASADO",
                           "(11)98765-4321",
                           "UNIMED",
                           "JOSEFA DAS DORES",
                           "PROFESSORA APOSENTADA DA REDES",
                           "SAO PAULO"}
            << QStringList{};
        QStringList longInsurer = empty;
        longInsurer[0] = QStringLiteral("JOAO LONGO");
        longInsurer[5] = QStringLiteral("CAIXA DE ASSISTENCIA DOS SERVI"); // cut to 30
        QTest::newRow("an insurer name cut") << "8" << longInsurer << QStringList{};
        QStringList noInsurer = empty;
        noInsurer[0] = QStringLiteral("ZECA SEM CONVENIO");
        QTest::newRow("no insurer") << "9" << noInsurer << QStringList{};
        // An unknown number clears the form without a message, while an empty field asks for a
        // number.
        QTest::newRow("no such patient") << "12345" << empty << QStringList{};
        QTest::newRow("empty field") << "" << empty << QStringList{"Digite o numero do paciente."};
    }
    void doubleClickShowsThePatientOfTheNumber()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, messages);
        // Bundles four callables into a lookup: typing and loading a number, reading the shown
        // fields, reading the query's id_pac parameter, and whether the dataset is open.
        // checkPatientLookUp runs its shared scenario starting from patient 9.
        const PatientLookUp lookUp{
            [this](const QString &typed) { load(typed); }, [this] { return shownData(); },
            [this] { return dm->sq_pac_atend->param(QStringLiteral("id_pac")); },
            [this] { return dm->cds_pac_atend->isActive(); }};
        checkPatientLookUp(lookUp, *dialogs, QStringLiteral("9"),
                           QStringLiteral("ZECA SEM CONVENIO"), number, shown, messages);
    }

    void dataEditsAreReadOnly()
    {
        load(QStringLiteral("7"));
        // Each edit must report read-only, and then typing X and Return into it must change
        // nothing.
        for (const char *name : dataEdits) {
            auto *edit = find<DbEdit>(QLatin1String(name));
            QVERIFY2(edit->isReadOnly(), name);
            edit->setFocus();
            QTest::keyClicks(edit, "X");
            QTest::keyClick(edit, Qt::Key_Return);
        }
        // The dataset stays in Browse with no pending changes, so nothing typed reached it.
        QCOMPARE(dm->cds_pac_atend->state(), ClientDataSet::State::Browse);
        QCOMPARE(dm->cds_pac_atend->changeCount(), 0);
        QCOMPARE(shownData().first(), QStringLiteral("MARIA DAS DORES"));
    }

    // Without a booking chosen, "Inicar atendimento" says what to do and changes nothing.
    void startingAnAttendanceNeedsABooking()
    {
        // Nothing was entered or chosen in the list, so both buttons must refuse.
        load(QStringLiteral("7"));
        const QStringList before = shownData();
        QTest::mouseClick(find<QPushButton>("Button3"), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>("bt_encerrar_atend"), Qt::LeftButton);
        QCOMPARE(shownData(), before);
        // One message per click, in the order of the clicks.
        QCOMPARE(dialogs->texts(),
                 (QStringList{"Escolha na lista um agendamento marcado ou com chegada.",
                              "Escolha na lista um atendimento em andamento."}));
        // A refused start or end writes no history row.
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda_historico"), "0");
    }

    // The doctor starts and ends the attendance of the booking she chose; the list follows
    // the front desk's marks by itself, and a mark made meanwhile elsewhere wins.
    void attendanceStartsAndEndsOnTheChosenBooking()
    {
        bookDays();
        // Links Maria's booking to patient 7, so starting her attendance loads that number.
        TestDatabase::run("update agenda set id_paciente_agenda = 7 where nome_pac_agenda = "
                          "'MARIA DAS DORES'");
        screen->setLoggedInProfessional(1);
        screen->enter();
        auto *grid = find<DbGrid>("DBGrid1");
        const auto chooseRow = [&](int row) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(row, 1)).center());
        };
        // Marks her arrival behind the screen's back, as the front desk would.
        TestDatabase::run("update agenda set situacao_agenda = 'C' where nome_pac_agenda = "
                          "'MARIA DAS DORES'");
        // The screen's timer must be running and fire at most every minute. Its timeout is invoked
        // directly so the test does not wait.
        auto *timer = screen->findChild<QTimer *>();
        QVERIFY(timer && timer->isActive() && timer->interval() <= 60 * 1000);
        screen->show();
        QMetaObject::invokeMethod(timer, "timeout");
        // Row 1 is Maria's 09:00 booking, because João's 08:30 booking is row 0.
        QCOMPARE(listed()[1], "09:00|MARIA DAS DORES|CONSULTA OFTALMOLOGICA|Chegou");

        chooseRow(1);
        QTest::mouseClick(find<QPushButton>("Button3"), Qt::LeftButton);
        QCOMPARE(listed()[1], "09:00|MARIA DAS DORES|CONSULTA OFTALMOLOGICA|Em atendimento");
        QCOMPARE(shownData().first(), "MARIA DAS DORES");
        QCOMPARE(find<QLineEdit>("ed_pront_pac")->text(), "7");
        QTest::mouseClick(find<QPushButton>("bt_encerrar_atend"), Qt::LeftButton);
        QCOMPARE(listed()[1], "09:00|MARIA DAS DORES|CONSULTA OFTALMOLOGICA|Atendido");
        // Each action leaves one history row: E when started and A when ended, both by user 1 for
        // patient 7, read in id order.
        QCOMPARE(TestDatabase::scalar("select group_concat(concat_ws('|',acao_historico,"
                                      "id_usuario_historico,id_paciente_agenda) order by "
                                      "id_historico) from agenda_historico"),
                 "E|1|7,A|1|7");
        QCOMPARE(dialogs->texts(), QStringList{});

        // João's row is chosen first, and only then marked absent elsewhere, so the screen's list
        // is stale when the start is tried.
        chooseRow(0);
        TestDatabase::run("update agenda set situacao_agenda = 'F' where nome_pac_agenda = "
                          "'JOAO LONGO'");
        QTest::mouseClick(find<QPushButton>("Button3"), Qt::LeftButton);
        // The start is refused with the changed-status message, the list is reloaded to show
        // "Faltou", and no third history row is written.
        QCOMPARE(dialogs->texts(), QStringList{BookingStatuses::changedMessage});
        QCOMPARE(listed()[0], "08:30|JOAO LONGO||Faltou");
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda_historico"), "2");
    }

    // Enter on a booking of the list opens its patient, as a double-click on it does.
    void enterOnABookingOpensItsPatient_data()
    {
        QTest::addColumn<int>("down"); // presses of the down arrow before Enter
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        // João's booking has no patient id, so Enter on row 0 finds him by his unique name, id 8.
        QTest::newRow("the first booking") << 0 << "8"
                                           << "JOAO LONGO";
        QTest::newRow("the next one") << 1 << "7"
                                      << "MARIA DAS DORES";
    }
    void enterOnABookingOpensItsPatient()
    {
        QFETCH(int, down);
        QFETCH(QString, number);
        QFETCH(QString, shown);
        bookDays();
        screen->setLoggedInProfessional(1);
        screen->enter();
        auto *grid = find<DbGrid>("DBGrid1");
        grid->setFocus();
        for (int i = 0; i < down; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(find<QLineEdit>("ed_pront_pac")->text(), number);
        QCOMPARE(shownData().first(), shown);
        QCOMPARE(dialogs->texts(), QStringList{});
    }

    void enterInTheNumberFieldShowsThePatient()
    {
        // Enter in the number field loads the typed patient as the double-click does.
        retype(find<QLineEdit>("ed_pront_pac"), QStringLiteral("7"));
        QTest::keyClick(find<QLineEdit>("ed_pront_pac"), Qt::Key_Return);
        QCOMPARE(shownData().first(), QStringLiteral("MARIA DAS DORES"));
    }

    // The list is as wide as the names and procedures it holds need, and fits a 1366 x 768
    // screen below the menu.
    void dayListIsWideEnoughForWhatItHolds_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("whole"); // both texts fit beside the time and the status
        QTest::newRow("usual lengths") << "JOANA D'ARC CONCEICAO FERREIRA"
                                       << "CONSULTA OFTALMOLOGICA" << true;
        QTest::newRow("long ones") << "MARIA APARECIDA DOS SANTOS DE OLIVEIRA FERREIRA"
                                   << "MAPEAMENTO DE RETINA COM RETINOGRAFIA COLORIDA" << false;
    }
    void dayListIsWideEnoughForWhatItHolds()
    {
        QFETCH(QString, patient);
        QFETCH(QString, procedure);
        QFETCH(bool, whole);
        // The patient name is wrapped in double quotes because names such as D'ARC contain an
        // apostrophe.
        TestDatabase::run(QStringLiteral("insert into agenda (id_profissional, data_agenda, "
                                         "hora_agenda, nome_pac_agenda, nome_proced_agenda) "
                                         "values (1, curdate(), '14:00', \"%1\", '%2')")
                              .arg(patient, procedure));
        screen->setLoggedInProfessional(1);
        screen->enter();
        auto *grid = find<DbGrid>("DBGrid1");
        const QFontMetrics metrics(grid->font());
        QCOMPARE(listed(), QStringList{"14:00|" + patient + "|" + procedure + "|Marcado"});
        if (whole) {
            // When both texts fit, each column is wider than its whole text.
            QVERIFY(grid->columnWidth(1) > metrics.horizontalAdvance(patient));
            QVERIFY(grid->columnWidth(2) > metrics.horizontalAdvance(procedure));
        } else {
            // Too long for both: they share the room by their lengths, none squeezed out.
            QVERIFY(grid->columnWidth(1) > metrics.horizontalAdvance(patient) * 3 / 4);
            QVERIFY(grid->columnWidth(2) > metrics.horizontalAdvance(procedure) * 3 / 4);
        }
        // The time column fits "14:00", and the status column fits "Em atendimento", the longest
        // status name.
        QVERIFY(grid->columnWidth(0) > metrics.horizontalAdvance(QStringLiteral("14:00")));
        QVERIFY(grid->columnWidth(3) > metrics.horizontalAdvance(QStringLiteral("Em atendimento")));
        // All four columns together fit inside the viewport.
        QVERIFY(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2) +
                    grid->columnWidth(3) <=
                grid->viewport()->width());
        // The grid and the button both end within a 1366-wide window and above y = 700.
        QVERIFY(grid->geometry().right() < 1366 && grid->geometry().bottom() < 700);
        QVERIFY(find<QPushButton>("Button3")->geometry().bottom() < 700);
    }
};

// Creates the application and runs the private slots in declaration order, each between init and
// cleanup.
QTEST_MAIN(TestAttendanceScreen)
#include "tst_attendancescreen.moc"
