/*
 * Drives the scheduling screen through its named controls to book, free and restore a
 * professional's slots for a patient, then checks both the dialogs shown and what the agenda table
 * holds. Each test starts from the fixed slots written by init, with a fresh data module and
 * screen, and queues the answers the scripted dialogs will give before pressing a button. A second
 * connection, opened once in initTestCase, reads rows back through slotAt and plays another
 * workstation that changes a row between the screen's read and its write. Helpers such as openDay,
 * chooseSlot, clickRow and highlighted wrap the typing, clicking and grid lookups the tests
 * repeat.
 */
#include "bookingrules.h"
#include "clientdataset.h"
#include "daystate.h"
#include "dbgrid.h"
#include "dblookupcombobox.h"
#include "dbtext.h"
#include "occupancycalendar.h"
#include "schedulingscreen.h"
#include "screeninput.h"
#include "scripteddialogs.h"
#include "slotbooking.h"
#include "slotquestions.h"
#include "testdatabase.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Expected text when Desmarcar is pressed with no booked row chosen; kept as a plain char array so
// the same text serves QString::fromLatin1 and a QTest data row of a QString column.
const char chooseBooked[] =
    "Escolha um horario marcado na lista do dia ou nos proximos horarios do paciente.";

} // namespace

// Booking a patient into a slot on the scheduling screen, with a second connection playing
// the other workstation.
class TestSchedulingBooking : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    // Built on *dm, so it must be destroyed before dm; cleanup resets it first for that reason.
    std::unique_ptr<SchedulingScreen> screen;
    // Tests queue replies in answers and typed, then read back what appeared through texts(),
    // shown and prompts; clear() empties the record so later checks count only new dialogs.
    std::unique_ptr<ScriptedDialogs> dialogs;
    // A connection apart from the screen's data module, opened once for the whole run; slotAt
    // reads through it, and tests write through it to act as the other workstation.
    std::unique_ptr<Connection> other;
    // Tomorrow, taken when the test object is built; init gives professional 1 three slots on this
    // day.
    const QDate day = QDate::currentDate().addDays(1);

    // Looks up a child control of the screen by object name, typed as T.
    template <typename T> T *find(const char *name) { return control<T>(screen.get(), name); }
    QString dayText(int offset = 1) const
    {
        // ISO form of today plus offset, the form the SQL in init and slotAt compares data_agenda
        // with; offset 1 gives the same day as day, -1 gives yesterday.
        return QDate::currentDate().addDays(offset).toString(Qt::ISODate);
    }
    void loadPatient(const QString &number)
    {
        // Types the number and presses the lookup button; tests read the loaded patient back from
        // DBText1 and the procedure box.
        type(screen.get(), "ed_busca_dados_agend", number);
        click(screen.get(), "bt_dados_agend");
    }
    void pickProfessional(const QString &name) { choose(screen.get(), "dbl_prof_agend", name); }
    // The patient, the professional and the day, as a receptionist opens them.
    void openDay(const QString &patient)
    {
        // enter comes first so the professional list is filled before it is chosen; the date is
        // set last, once patient and professional are in place, so the day list shows professional
        // 1's slots for day.
        screen->enter();
        loadPatient(patient);
        pickProfessional(QStringLiteral("ANA OLIVEIRA"));
        find<OccupancyCalendar>("cal_agend")->setSelectedDate(day);
    }
    // Clicks the row of a grid whose time (first column for the day, second for the
    // patient's list) starts with `time`.
    void clickRow(const char *gridName, int timeColumn, const QString &time)
    {
        // Scans every model row and clicks the first whose time cell starts with time, so a cell
        // holding more than hh:mm still matches "09:30".
        auto *grid = find<DbGrid>(gridName);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, timeColumn).data().toString().startsWith(time)) {
                clickCell(grid, row);
                return;
            }
        }
        // No matching row fails the test with the time that was sought.
        QFAIL(qPrintable(QStringLiteral("no row at ") + time));
    }
    // In the day list the time is column 0; in the patient's list column 0 holds the date, so the
    // time is column 1.
    void chooseSlot(const QString &time) { clickRow("dbg_dia_agend", 0, time); }
    void chooseBooking(const QString &time) { clickRow("dbg_proximos_agend", 1, time); }
    // The row a grid highlights; -1 for none.
    int highlighted(const char *gridName)
    {
        // Returns -1 unless the grid has both a valid current index and a non-empty selection, so
        // a grid whose selection was cleared counts as having no choice even if its current index
        // stays.
        auto *grid = find<DbGrid>(gridName);
        const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
        return grid->currentIndex().isValid() && !selected.isEmpty() ? selected.first().row() : -1;
    }
    // Time, patient and procedure of every row a grid shows.
    QStringList rows(const char *gridName) { return shownRows(find<DbGrid>(gridName)); }
    QString slotAt(const QString &time, const char *column = "nome_pac_agenda", int offset = 1)
    {
        // Reads through other, so the result is what the server holds, not the screen's rows.
        // coalesce turns a NULL column into "<livre>", and "<nenhum>" means no row, or more than
        // one, matched; column is pasted into the SQL as given. Example: after booking 09:30 with
        // CONSULTA, slotAt("09:30", "nome_proced_agenda") returns "CONSULTA".
        auto rows = other->select(
            QStringLiteral("select coalesce(%1, '<livre>') from agenda where id_profissional=1 "
                           "and data_agenda='%2' and hora_agenda='%3'")
                .arg(QLatin1String(column), dayText(offset), time));
        return rows->rowCount() == 1 ? rows->value(0, 0, FieldKind::Text).toString()
                                     : QStringLiteral("<nenhum>");
    }

private slots:
    // Runs once before all tests and writes the reference data the data rows depend on: insurer 2
    // has an older competence plus a newer one with CONSULTA twice, insurer 3 only a NULL
    // competence, patient 8 no insurer, patient 10 an empty name, and professional 2 status '0'.
    void initTestCase()
    {
        TestDatabase::reset();
        other = TestDatabase::connect();
        TestDatabase::run(QStringLiteral(
            "insert into c_convenio (id_convenio, nome_convenio) values (2, 'UNIMED'), "
            "(3, 'SEM TABELA');\n"
            "insert into proced_tab (convenio_id, compet_proced, nome_proced) values "
            "(2, '2019-01-01', 'PROCEDIMENTO ANTIGO'), (2, '2020-07-01', 'RETORNO'), "
            "(2, '2020-07-01', 'CONSULTA'), (2, '2020-07-01', 'CONSULTA'), "
            "(3, NULL, 'SEM COMPETENCIA');\n"
            "insert into c_paciente (Id_paciente, nome_pac, convenio) values "
            "(7, 'MARIA DAS DORES', 2), (8, 'JOAO SEM CONVENIO', NULL), (9, 'ZECA', 3), "
            "(10, '', 2);\n"
            "insert into c_prof (id_prof, nome_prof, status_prof) values (1, 'ANA OLIVEIRA', '1'), "
            "(2, 'BRUNO INATIVO', '0'), (4, 'CARLOS EDUARDO MENDES', '1')"));
    }
    // Runs before each test and data row. For professional 1 it writes tomorrow 09:00 and 09:30
    // free and 10:00 taken, a booking under patient 7's name yesterday, and on today plus 3 a free
    // 10:30, an 11:00 under the exact name and an 11:30 under another spelling; professional 2
    // gets a free slot tomorrow.
    void init()
    {
        TestDatabase::run(QStringLiteral("delete from agenda"));
        TestDatabase::run(
            QStringLiteral("insert into agenda (id_profissional, data_agenda, hora_agenda, "
                           "nome_pac_agenda, nome_proced_agenda) values "
                           "(1, '%1', '09:00', NULL, NULL), (1, '%1', '09:30', NULL, NULL), "
                           "(1, '%1', '10:00', 'OUTRO PACIENTE', 'CONSULTA'), "
                           "(1, '%2', '09:00', 'MARIA DAS DORES', 'ONTEM'), "
                           "(1, '%3', '10:30', NULL, NULL), "
                           "(1, '%3', '11:00', 'MARIA DAS DORES', 'RETORNO'), "
                           "(1, '%3', '11:30', 'Maria das Dores', 'OUTRA MARIA'), "
                           "(2, '%1', '08:00', NULL, NULL)")
                .arg(dayText(), dayText(-1), dayText(3)));
        // Fresh dialogs, data module and screen for every test, so no choice, undo state or read
        // rows carry over from the previous one.
        dialogs = std::make_unique<ScriptedDialogs>();
        dm = TestDatabase::makeDm();
        screen = std::make_unique<SchedulingScreen>(*dm);
    }
    void cleanup()
    {
        // Reverse order of init: the screen goes before the data module it was built on.
        screen.reset();
        dm.reset();
        dialogs.reset();
    }

    // Every control of the booking part is named for screen readers and fits the screen's
    // design size below the menu.
    void bookingControlsAreNamedAndFit()
    {
        // Every control the booking part exposes; the loop names each one in the failure message
        // so a failing control is identified.
        for (const char *name : {"dbl_prof_agend", "cal_agend", "dbg_dia_agend", "cb_proced_agend",
                                 "bt_marcar_agend", "bt_desmarcar_agend", "bt_desfazer_agend",
                                 "lbl_desfazer_agend", "dbg_proximos_agend"}) {
            QWidget *control = find<QWidget>(name);
            QVERIFY2(!control->accessibleName().isEmpty(), name);
            // The screen's design size, 1284 x 741 with the menu, so no scrolling at 1366 x 768.
            QVERIFY2(control->geometry().right() < 1284 && control->geometry().bottom() < 700,
                     name);
        }
        // The captions are checked exactly, since tests and users find the buttons by them.
        QCOMPARE(find<QPushButton>("bt_marcar_agend")->text(), "Marcar horario");
        QCOMPARE(find<QPushButton>("bt_desmarcar_agend")->text(), "Desmarcar");
    }

    // Professional 2 has status '0' and stays out; the two with status '1' come in name order.
    void activeProfessionalsAreListedByName()
    {
        screen->enter();
        auto *box = find<DbLookupComboBox>("dbl_prof_agend");
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        QCOMPARE(names, (QStringList{"ANA OLIVEIRA", "CARLOS EDUARDO MENDES"}));
    }

    // Patient 7's insurer 2 has tables dated 2019 and 2020-07-01: only the newer is listed, its
    // duplicated CONSULTA once, sorted, giving CONSULTA then RETORNO. Patients 8 and 9 and the
    // unknown 999 each give an empty list.
    void procedureListFollowsThePatientsInsurer_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QStringList>("procedures");
        QTest::newRow("latest competence, once each, by name")
            << "7" << QStringList{"CONSULTA", "RETORNO"};
        QTest::newRow("no insurer") << "8" << QStringList{};
        QTest::newRow("insurer without a dated table") << "9" << QStringList{};
        QTest::newRow("no patient") << "999" << QStringList{};
    }
    void procedureListFollowsThePatientsInsurer()
    {
        QFETCH(QString, patient);
        QFETCH(QStringList, procedures);
        // Patient 7 is loaded first so the box holds items, proving each later row replaces the
        // list rather than leaving the previous patient's.
        loadPatient(QStringLiteral("7"));
        loadPatient(patient);
        auto *box = find<QComboBox>("cb_proced_agend");
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        QCOMPARE(names, procedures);
        // Loading a patient never preselects a procedure.
        QCOMPARE(box->currentText(), QString());
    }

    void calendarColoursTheProfessionalsDays()
    {
        // The day has two free slots and one taken, so its cell should draw in the Partial colour.
        openDay(QStringLiteral("7"));
        auto *calendar = find<OccupancyCalendar>("cal_agend");
        // The calendar must show day's month for dayRect to give a cell of that date.
        calendar->setCurrentPage(day.year(), day.month());
        calendar->grab(); // a drawing
        const QColor partial = DayStates::background(DayState::Partial);
        // An empty rect would make the pixel read below land outside the cell.
        QVERIFY(!calendar->dayRect(day).isEmpty());
        const QImage image = calendar->grab().toImage();
        // Two pixels in from the cell's corner keeps the sample inside the background, off any
        // border.
        QCOMPARE(image.pixelColor(calendar->dayRect(day).topLeft() + QPoint(2, 2)), partial);
    }

    void bookingAFreeSlotWritesThePatientAndShowsIt()
    {
        openDay(QStringLiteral("7"));
        QCOMPARE(find<QLabel>("lbl_dia_agend")->text(),
                 QStringLiteral("Horarios do dia %1:").arg(BookingRules::dayText(day)));
        // Each row reads time|patient|procedure, with empty fields for a free slot.
        QCOMPARE(rows("dbg_dia_agend"),
                 (QStringList{"09:00||", "09:30||", "10:00|OUTRO PACIENTE|CONSULTA"}));
        chooseSlot(QStringLiteral("09:30"));
        type(screen.get(), "cb_proced_agend", QStringLiteral("CONSULTA"));
        // One Yes for the single confirmation question; texts() below proves no other dialog
        // appeared.
        dialogs->answers << Dialogs::Answer::Yes;
        click(screen.get(), "bt_marcar_agend");

        QCOMPARE(
            dialogs->texts(),
            QStringList{QStringLiteral("Marcar %1 09:30 com ANA OLIVEIRA para MARIA DAS DORES, "
                                       "CONSULTA?")
                            .arg(BookingRules::dayText(day))});
        // A booking empties the procedure box for the next one.
        QCOMPARE(find<QComboBox>("cb_proced_agend")->currentText(), QString());
        // Both the name and the procedure reached the server, read back through the other
        // connection.
        QCOMPARE(slotAt(QStringLiteral("09:30")), QStringLiteral("MARIA DAS DORES"));
        QCOMPARE(slotAt(QStringLiteral("09:30"), "nome_proced_agenda"), QStringLiteral("CONSULTA"));
        QCOMPARE(rows("dbg_dia_agend"), (QStringList{"09:00||", "09:30|MARIA DAS DORES|CONSULTA",
                                                     "10:00|OUTRO PACIENTE|CONSULTA"}));
        // The list stays on the slot just booked.
        QCOMPARE(find<DbGrid>("dbg_dia_agend")->currentIndex().row(), 1);
        // From today on, the exact name only: yesterday's and another spelling's stay out.
        const QString shortDate = QLocale().toString(day, QLocale::ShortFormat);
        // The patient's list shows dates in the locale's short format, so the expected rows are
        // built the same way.
        const QString later = QLocale().toString(day.addDays(2), QLocale::ShortFormat);
        // Ordered by date then time: tomorrow's new 09:30 comes before today plus 3's 11:00.
        QCOMPARE(rows("dbg_proximos_agend"),
                 (QStringList{shortDate + "|09:30|ANA OLIVEIRA|CONSULTA",
                              later + "|11:00|ANA OLIVEIRA|RETORNO"}));
    }

    void aBlankProcedureIsStoredEmpty()
    {
        // Patient 8 has no insurer, so the procedure box has no list and takes free text.
        openDay(QStringLiteral("8"));
        chooseSlot(QStringLiteral("09:00"));
        type(screen.get(), "cb_proced_agend", QStringLiteral("   "));
        dialogs->answers << Dialogs::Answer::Yes;
        click(screen.get(), "bt_marcar_agend");
        QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("JOAO SEM CONVENIO"));
        // A procedure of spaces only is stored as NULL, which slotAt reports as "<livre>".
        QCOMPARE(slotAt(QStringLiteral("09:00"), "nome_proced_agenda"), QStringLiteral("<livre>"));
    }

    // The procedure box is no field control and keeps the same rules: no control character
    // reaches the slot, and a text longer than the column is cut with a word.
    void aProcedureTypedOrPastedKeepsTheColumnsRules_data()
    {
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("text");
        // The existing comment covers the empty case; told holds every dialog expected for a
        // refusal, or the first dialog when the text is stored.
        QTest::addColumn<QString>("stored"); // empty: refused, the slot stays free
        QTest::addColumn<QStringList>("told");
        const QString refused = QStringLiteral(
            "O campo Procedimento contem caracteres de controle; apague-os e digite de novo.");
        const QString cut = QStringLiteral("Texto cortado em 70 caracteres (tamanho do campo).");
        // "CONSULTA 1" is 10 characters, so the repeat is 10000 characters and left(70) is what
        // should be stored after the cut.
        const QString tens = QStringLiteral("CONSULTA 1").repeated(1000);
        QTest::newRow("pasted NUL") << true << QStringLiteral("CONSULTA") + QChar(0) + "X"
                                    << QString() << QStringList{refused};
        QTest::newRow("pasted escape")
            << true << QStringLiteral("CONSULTA\x1bX") << QString() << QStringList{refused};
        QTest::newRow("pasted line break")
            << true << QStringLiteral("CONSULTA\nRETORNO") << QString() << QStringList{refused};
        QTest::newRow("pasted 10000") << true << tens << tens.left(70) << QStringList{cut};
        // Typing key by key, 71 characters still end as 70, so the limit holds for typed text too.
        QTest::newRow("typed 71") << false << tens.left(71) << tens.left(70) << QStringList{cut};
    }
    void aProcedureTypedOrPastedKeepsTheColumnsRules()
    {
        QFETCH(bool, pasted);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QStringList, told);
        openDay(QStringLiteral("8"));
        chooseSlot(QStringLiteral("09:00"));
        auto *box = find<QComboBox>("cb_proced_agend");
        // Focus and select-all make the paste or the keys replace whatever the box held.
        box->lineEdit()->setFocus();
        box->lineEdit()->selectAll();
        // Drops dialogs from opening the day so texts() counts only those caused by the entry and
        // the press.
        dialogs->clear();
        if (pasted) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(box->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(box->lineEdit(), text);
        }
        dialogs->answers << Dialogs::Answer::Yes;
        click(screen.get(), "bt_marcar_agend");
        // A refused entry shows only the refusal, asks nothing and leaves both columns free.
        if (stored.isEmpty()) {
            QCOMPARE(dialogs->texts(), told);
            QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("<livre>"));
            QCOMPARE(slotAt(QStringLiteral("09:00"), "nome_proced_agenda"),
                     QStringLiteral("<livre>"));
        } else {
            // A cut text first gets a notice, then the booking question, and is stored cut to 70.
            QCOMPARE(dialogs->shown.first().kind, ScriptedDialogs::Shown::Notice);
            QCOMPARE(dialogs->texts().first(), told.first());
            QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("JOAO SEM CONVENIO"));
            QCOMPARE(slotAt(QStringLiteral("09:00"), "nome_proced_agenda"), stored);
        }
    }

    // What the receptionist has chosen does not allow a booking: a message, nothing written.
    void bookingRefusedWithAMessage_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("message");
        // Patient 999 does not exist, 10:00 is already taken, and patient 10 has an empty name.
        QTest::newRow("no patient")
            << "999"
            << "09:00"
            << "Busque o paciente a ser agendado antes de marcar o horario.";
        QTest::newRow("booked slot")
            << "7"
            << "10:00"
            << "Este horario ja esta ocupado. Escolha um horario livre na lista do dia.";
        QTest::newRow("patient without a name") << "10"
                                                << "09:00" << SlotBooking::noNameMessage;
    }
    void bookingRefusedWithAMessage()
    {
        QFETCH(QString, patient);
        QFETCH(QString, time);
        QFETCH(QString, message);
        openDay(patient);
        chooseSlot(time);
        // No answer is queued: each refusal comes before any question, which texts() confirms by
        // holding only the message.
        click(screen.get(), "bt_marcar_agend");
        QCOMPARE(dialogs->texts(), QStringList{message});
        // Both the free 09:00 and the taken 10:00 are checked, so neither refusal wrote anything.
        QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("<livre>"));
        QCOMPARE(slotAt(QStringLiteral("10:00")), QStringLiteral("OUTRO PACIENTE"));
    }

    void noSlotChosenAsksForOne()
    {
        // No professional or day is chosen, only a patient: each button shows its own request and
        // nothing is written.
        screen->enter();
        loadPatient(QStringLiteral("7"));
        click(screen.get(), "bt_marcar_agend");
        click(screen.get(), "bt_desmarcar_agend");
        QCOMPARE(dialogs->texts(), (QStringList{"Escolha um horario livre na lista do dia.",
                                                QString::fromLatin1(chooseBooked)}));
    }

    // The day list was left empty by a failed read (the server was away): a press on a
    // button reads it again and asks for a choice, without booking anything yet.
    void anUnreadDayIsReadAgainOnAPress_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("Marcar horario") << "bt_marcar_agend"
                                        << "Escolha um horario livre na lista do dia.";
        QTest::newRow("Desmarcar") << "bt_desmarcar_agend" << chooseBooked;
    }
    void anUnreadDayIsReadAgainOnAPress()
    {
        QFETCH(QString, button);
        QFETCH(QString, message);
        openDay(QStringLiteral("7"));
        // Closing the day's dataset leaves the list empty, as a failed read would.
        screen->findChild<ClientDataSet *>(QStringLiteral("cds_dia_agend"))->close();
        QCOMPARE(rows("dbg_dia_agend"), QStringList{});
        click(screen.get(), qPrintable(button));
        QCOMPARE(dialogs->texts(), QStringList{message});
        // The press read the day again: its three rows are back, yet nothing was booked.
        QCOMPARE(rows("dbg_dia_agend").size(), 3);
        QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("<livre>"));
    }

    // Another workstation books the listed free slot first: ours is refused, the other
    // booking stays and the day shows it.
    void aSlotTakenElsewhereIsNotBookedAgain()
    {
        openDay(QStringLiteral("7"));
        chooseSlot(QStringLiteral("09:00"));
        // The other workstation writes after the screen listed 09:00 as free; execute returning 1
        // proves exactly one row changed.
        QCOMPARE(
            other->execute(
                QStringLiteral("update agenda set nome_pac_agenda='JOSE DA OUTRA ESTACAO' where "
                               "id_profissional=1 and data_agenda='%1' and hora_agenda='09:00'")
                    .arg(dayText())),
            1);
        dialogs->answers << Dialogs::Answer::Yes;
        click(screen.get(), "bt_marcar_agend");
        // mid(1) skips the confirmation question; after Yes the write finds the slot taken and
        // reports it.
        QCOMPARE(dialogs->texts().mid(1), QStringList{SlotBooking::takenMessage});
        QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("JOSE DA OUTRA ESTACAO"));
        // The day is read again, showing the other name with an empty procedure.
        QCOMPARE(rows("dbg_dia_agend").first(), QStringLiteral("09:00|JOSE DA OUTRA ESTACAO|"));
    }

    // The connection drops while booking: the outcome is unknown, so no "taken" message; the
    // day is read again on a new connection and shows what the server holds.
    void aLostConnectionWhileBookingSaysItMayNotBeStored()
    {
        openDay(QStringLiteral("7"));
        chooseSlot(QStringLiteral("09:00"));
        // A before-update trigger that kills its own connection when the procedure is 'CAI', so
        // the booking's update fails with the connection lost and the row unchanged.
        TestDatabase::run(QStringLiteral(
            "create trigger cai before update on agenda for each row begin "
            "if new.nome_proced_agenda = 'CAI' then kill connection connection_id(); end if; "
            "end"));
        type(screen.get(), "cb_proced_agend", QStringLiteral("CAI"));
        dialogs->answers << Dialogs::Answer::Yes;
        click(screen.get(), "bt_marcar_agend");
        // Dropped at once so the retry below, and later tests, are not killed too.
        TestDatabase::run(QStringLiteral("drop trigger cai"));
        // Only the question and an error: no taken message, since the outcome is unknown.
        QCOMPARE(dialogs->shown.size(), 2);
        QCOMPARE(dialogs->shown[0].kind, ScriptedDialogs::Shown::Ask);
        QCOMPARE(dialogs->shown[1].kind, ScriptedDialogs::Shown::Error);
        QVERIFY2(dialogs->shown[1].text.contains(QStringLiteral("pode nao ter sido gravada")),
                 qPrintable(dialogs->shown[1].text));
        // The server still holds the slot free, and the reread day list shows it free.
        QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("<livre>"));
        QCOMPARE(rows("dbg_dia_agend").first(), QStringLiteral("09:00||"));

        dialogs->answers << Dialogs::Answer::Yes;
        // Same press with the same procedure; the trigger is gone, so the screen must now work on
        // a connection that was not killed.
        click(screen.get(), "bt_marcar_agend"); // tried again, now it lands
        QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("MARIA DAS DORES"));
    }

    void freeingABooking_data()
    {
        QTest::addColumn<bool>("yes");
        // elsewhere is written after the choice and before the press; the row with another case
        // shows the name comparison is case-sensitive, so a different case counts as changed.
        QTest::addColumn<QString>("elsewhere"); // a name written by the other workstation
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("after");
        QTest::newRow("yes") << true << QString() << QStringList{} << "<livre>";
        QTest::newRow("no") << false << QString() << QStringList{} << "OUTRO PACIENTE";
        QTest::newRow("booked again for another")
            << true << "OUTRA PESSOA" << QStringList{SlotBooking::changedMessage} << "OUTRA PESSOA";
        QTest::newRow("same name in other case")
            << true << "Outro Paciente" << QStringList{SlotBooking::changedMessage}
            << "Outro Paciente";
    }
    void freeingABooking()
    {
        QFETCH(bool, yes);
        QFETCH(QString, elsewhere);
        QFETCH(QStringList, messages);
        QFETCH(QString, after);
        openDay(QStringLiteral("7"));
        chooseSlot(QStringLiteral("10:00"));
        if (!elsewhere.isEmpty())
            other->execute(QStringLiteral("update agenda set nome_pac_agenda='%1' where "
                                          "id_profissional=1 and data_agenda='%2' and "
                                          "hora_agenda='10:00'")
                               .arg(elsewhere, dayText()));
        // One answer for the Desmarcar question; no second answer is queued, and the
        // existing-reason prompt uses typed, which is left empty here.
        dialogs->answers << (yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        click(screen.get(), "bt_desmarcar_agend");
        // The question names the booking as the list showed it, even when another workstation has
        // since renamed it.
        QCOMPARE(
            dialogs->shown.first().text,
            QStringLiteral("Desmarcar o horario de OUTRO PACIENTE com ANA OLIVEIRA em %1 10:00?")
                .arg(BookingRules::dayText(day)));
        // The question defaults to No, so a stray Enter cannot free a booking.
        QCOMPARE(dialogs->shown.first().defaultAnswer, Dialogs::Answer::No);
        QCOMPARE(dialogs->texts().mid(1), messages);
        QCOMPARE(slotAt(QStringLiteral("10:00")), after);
        // After Yes the day list is read again: a freed slot shows empty fields, a changed one
        // shows the other name with its procedure.
        if (yes)
            QCOMPARE(rows("dbg_dia_agend").last(),
                     after == QLatin1String("<livre>")
                         ? QStringLiteral("10:00||")
                         : QStringLiteral("10:00|") + after + QStringLiteral("|CONSULTA"));
    }

    // Desmarcar asks for an optional reason after its question; the cancellation's history
    // row keeps it. Cancelling the reason keeps the booking.
    void freeingRecordsItsReason_data()
    {
        // Spaces around a reason are trimmed: " paciente viajou  " is recorded as "paciente
        // viajou"; an empty reason is stored NULL, shown as '-' by the query below.
        QTest::addColumn<QString>("typed"); // null: the reason box cancelled
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("a reason") << " paciente viajou  " << "<livre>"
                                  << "desmarcado|OUTRO PACIENTE|paciente viajou";
        QTest::newRow("none") << "" << "<livre>" << "desmarcado|OUTRO PACIENTE|-";
        QTest::newRow("cancelled") << QString() << "OUTRO PACIENTE" << "";
    }
    void freeingRecordsItsReason()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, recorded);
        // History is cleared so the check below sees only this test's row.
        TestDatabase::run(QStringLiteral("delete from agenda_historico"));
        openDay(QStringLiteral("7"));
        chooseSlot(QStringLiteral("10:00"));
        dialogs->answers << Dialogs::Answer::Yes;
        // std::nullopt makes the reason box report a cancel, which must leave the booking in place
        // and record nothing.
        dialogs->typed << (typed.isNull() ? std::nullopt : std::optional<QString>(typed));
        click(screen.get(), "bt_desmarcar_agend");
        QCOMPARE(dialogs->prompts, QStringList{SlotQuestions::reasonPrompt});
        QCOMPARE(slotAt(QStringLiteral("10:00")), after);
        // Joins action|name|reason for every history row; with no rows group_concat gives NULL,
        // which ifnull turns into '', the value expected for a cancel.
        QCOMPARE(TestDatabase::scalar(
                     "select ifnull(group_concat(concat_ws('|',acao_historico,nome_pac_agenda,"
                     "ifnull(motivo_historico,'-'))),'') from agenda_historico"),
                 recorded);
    }

    // After a day is chosen no slot is: Marcar horario asks for one instead of booking the
    // first row.
    void noSlotIsChosenUntilPicked_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("the day opened") << "";
        QTest::newRow("another day and back, after a pick") << "day";
        QTest::newRow("the professional picked again, after a pick") << "professional";
    }
    void noSlotIsChosenUntilPicked()
    {
        QFETCH(QString, after);
        openDay(QStringLiteral("7"));
        // A slot is chosen first in two rows, so the test proves reselecting clears an actual
        // choice, not just an initial state.
        if (!after.isEmpty()) {
            chooseSlot(QStringLiteral("09:30"));
            QCOMPARE(highlighted("dbg_dia_agend"), 1);
        }
        auto *calendar = find<OccupancyCalendar>("cal_agend");
        // Moving to another day and back, or choosing the same professional again, rereads the day
        // and must drop the chosen slot.
        if (after == QLatin1String("day")) {
            calendar->setSelectedDate(day.addDays(2));
            calendar->setSelectedDate(day);
        } else if (after == QLatin1String("professional")) {
            pickProfessional(QStringLiteral("ANA OLIVEIRA"));
        }
        QCOMPARE(rows("dbg_dia_agend").size(), 3);
        QCOMPARE(highlighted("dbg_dia_agend"), -1);
        // Two Yes answers are queued, so any question would be answered and a booking written,
        // which the slotAt checks would catch.
        dialogs->answers << Dialogs::Answer::Yes << Dialogs::Answer::Yes;
        click(screen.get(), "bt_marcar_agend");
        QCOMPARE(dialogs->texts(), QStringList{"Escolha um horario livre na lista do dia."});
        QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("<livre>"));
        QCOMPARE(slotAt(QStringLiteral("09:30")), QStringLiteral("<livre>"));
    }

    // One question names the day, the time, the professional, the patient and the
    // procedure; only Yes books.
    void bookingAsksOnceNamingEverything_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question"); // %1: the day with its weekday
        QTest::addColumn<QString>("stored");
        const QString named =
            QStringLiteral("Marcar %1 09:30 com ANA OLIVEIRA para MARIA DAS DORES, RETORNO?");
        QTest::newRow("yes") << "RETORNO" << true << named << "MARIA DAS DORES";
        QTest::newRow("no") << "RETORNO" << false << named << "<livre>";
        // With no procedure the question ends after the patient, with no ", procedure" part.
        QTest::newRow("no procedure")
            << "" << true << "Marcar %1 09:30 com ANA OLIVEIRA para MARIA DAS DORES?"
            << "MARIA DAS DORES";
    }
    void bookingAsksOnceNamingEverything()
    {
        QFETCH(QString, procedure);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        QFETCH(QString, stored);
        openDay(QStringLiteral("7"));
        chooseSlot(QStringLiteral("09:30"));
        if (!procedure.isEmpty())
            type(screen.get(), "cb_proced_agend", procedure);
        dialogs->answers << (yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        click(screen.get(), "bt_marcar_agend");
        QCOMPARE(dialogs->texts(), QStringList{question.arg(BookingRules::dayText(day))});
        // The question offers Yes and No only.
        QCOMPARE(dialogs->shown.first().buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(slotAt(QStringLiteral("09:30")), stored);
        // A booking leaves the procedure box empty for the next one; a refusal keeps it.
        QCOMPARE(find<QComboBox>("cb_proced_agend")->currentText(), yes ? QString() : procedure);
    }

    // The patient booked is the one whose number is in the box, looked up first when it was
    // typed after the last look-up.
    void theNumberInTheBoxIsThePatientBooked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("booked");
        QTest::newRow("typed, not looked up") << "8"
                                              << "JOAO SEM CONVENIO";
        // "007" must look up patient 7, so leading zeros do not change the patient.
        QTest::newRow("the same number with zeros") << "007"
                                                    << "MARIA DAS DORES";
    }
    void theNumberInTheBoxIsThePatientBooked()
    {
        QFETCH(QString, typed);
        QFETCH(QString, booked);
        openDay(QStringLiteral("7"));
        // The number is typed after openDay's lookup, without pressing lookup; the booking must
        // look it up before asking.
        type(screen.get(), "ed_busca_dados_agend", typed);
        chooseSlot(QStringLiteral("09:30"));
        dialogs->answers << Dialogs::Answer::Yes;
        click(screen.get(), "bt_marcar_agend");
        QCOMPARE(dialogs->texts(),
                 QStringList{QStringLiteral("Marcar %1 09:30 com ANA OLIVEIRA para %2?")
                                 .arg(BookingRules::dayText(day), booked)});
        QCOMPARE(slotAt(QStringLiteral("09:30")), booked);
        // The looked-up name is also shown, so screen and stored row agree.
        QCOMPARE(find<DbText>("DBText1")->text(), booked);
    }

    void enterInTheNumberBoxLooksThePatientUp()
    {
        loadPatient(QStringLiteral("7"));
        // Typing alone does not look the patient up: the shown name stays the previous one.
        type(screen.get(), "ed_busca_dados_agend", QStringLiteral("8"));
        QCOMPARE(find<DbText>("DBText1")->text(), QStringLiteral("MARIA DAS DORES"));
        // Return in the number box runs the lookup, with no dialog.
        QTest::keyClick(find<QLineEdit>("ed_busca_dados_agend"), Qt::Key_Return);
        QCOMPARE(find<DbText>("DBText1")->text(), QStringLiteral("JOAO SEM CONVENIO"));
        QCOMPARE(dialogs->texts(), QStringList{});
    }

    // A slot whose time has gone is refused; nothing is asked nor written.
    void aSlotInThePastIsRefused_data()
    {
        QTest::addColumn<int>("offset"); // days from today
        QTest::addColumn<QString>("time");
        QTest::newRow("yesterday") << -1 << "10:00";
        // Midnight today has passed by the time the test runs.
        QTest::newRow("today, at midnight") << 0 << "00:00";
    }
    void aSlotInThePastIsRefused()
    {
        QFETCH(int, offset);
        QFETCH(QString, time);
        // A free slot for professional 1 at that day and time, added on top of init's rows.
        TestDatabase::run(QStringLiteral("insert into agenda (id_profissional, data_agenda, "
                                         "hora_agenda) values (1, '%1', '%2')")
                              .arg(dayText(offset), time));
        openDay(QStringLiteral("7"));
        // Moves the calendar from tomorrow to the day under test, so the day list holds the
        // inserted slot.
        find<OccupancyCalendar>("cal_agend")->setSelectedDate(QDate::currentDate().addDays(offset));
        chooseSlot(time);
        // Two Yes answers, so any question would let the booking through, which the stored-value
        // check would catch.
        dialogs->answers << Dialogs::Answer::Yes << Dialogs::Answer::Yes;
        click(screen.get(), "bt_marcar_agend");
        QCOMPARE(dialogs->texts(), QStringList{BookingRules::pastMessage});
        QCOMPARE(slotAt(time, "nome_pac_agenda", offset), QStringLiteral("<livre>"));
    }

    // Another workstation has booked the patient that day with another professional: the
    // receptionist is asked before a second booking.
    void anotherBookingOfThePatientThatDayIsNamed_data()
    {
        // Professional 4 gets the booking; the row with another spelling expects no question, so
        // names are matched exactly.
        QTest::addColumn<QString>("elsewhere"); // the name and time booked elsewhere
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("question"); // %1: the day; empty: none
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("stored");
        const QString sameDay =
            QStringLiteral("MARIA DAS DORES ja tem horario em %1 08:00 com CARLOS EDUARDO MENDES. "
                           "Marcar outro horario no mesmo dia?");
        QTest::newRow("same day, no") << "MARIA DAS DORES"
                                      << "08:00" << sameDay << false << "<livre>";
        QTest::newRow("same day, yes") << "MARIA DAS DORES"
                                       << "08:00" << sameDay << true << "MARIA DAS DORES";
        QTest::newRow("same hour, no")
            << "MARIA DAS DORES"
            << "09:30"
            << "MARIA DAS DORES ja tem horario em %1 09:30 com CARLOS EDUARDO MENDES. Marcar "
               "outro horario na mesma hora?"
            << false << "<livre>";
        QTest::newRow("another spelling is another patient")
            << "Maria das Dores"
            << "08:00" << QString() << true << "MARIA DAS DORES";
    }
    void anotherBookingOfThePatientThatDayIsNamed()
    {
        QFETCH(QString, elsewhere);
        QFETCH(QString, at);
        QFETCH(QString, question);
        QFETCH(bool, yes);
        QFETCH(QString, stored);
        openDay(QStringLiteral("7"));
        chooseSlot(QStringLiteral("09:30"));
        // Written by the other workstation after the slot is chosen, so the screen learns of it
        // only when booking.
        other->execute(QStringLiteral("insert into agenda (id_profissional, data_agenda, "
                                      "hora_agenda, nome_pac_agenda) values (4, '%1', '%2', '%3')")
                           .arg(dayText(), at, elsewhere));
        // The first answer goes to the warning about the other booking, the second to the booking
        // question; with no warning the first Yes answers the booking question.
        dialogs->answers << (yes ? Dialogs::Answer::Yes : Dialogs::Answer::No)
                         << Dialogs::Answer::Yes;
        click(screen.get(), "bt_marcar_agend");
        const QString booking =
            QStringLiteral("Marcar %1 09:30 com ANA OLIVEIRA para MARIA DAS DORES?")
                .arg(BookingRules::dayText(day));
        // Expected dialogs: the warning when one applies, then the booking question only when the
        // warning was answered Yes.
        QStringList asked;
        if (!question.isEmpty())
            asked << question.arg(BookingRules::dayText(day));
        if (yes)
            asked << booking;
        QCOMPARE(dialogs->texts(), asked);
        QCOMPARE(slotAt(QStringLiteral("09:30")), stored);
    }

    // A booking chosen in the patient's list is the one freed; choosing in one list clears
    // the choice of the other, so the one highlighted is the one Desmarcar frees.
    void freeingActsOnTheChoiceMadeLast_data()
    {
        QTest::addColumn<bool>("patientsListLast");
        QTest::addColumn<QString>("question"); // %1: the day of the booking freed
        QTest::addColumn<int>("offset");       // that day, from today
        // Offset 3 is init's 11:00 booking of patient 7; offset 1 is tomorrow's 10:00 booked for
        // another patient.
        QTest::newRow("patient's list chosen last")
            << true << "Desmarcar o horario de MARIA DAS DORES com ANA OLIVEIRA em %1 11:00?" << 3;
        QTest::newRow("day list chosen last")
            << false << "Desmarcar o horario de OUTRO PACIENTE com ANA OLIVEIRA em %1 10:00?" << 1;
    }
    void freeingActsOnTheChoiceMadeLast()
    {
        QFETCH(bool, patientsListLast);
        QFETCH(QString, question);
        QFETCH(int, offset);
        openDay(QStringLiteral("7"));
        // Row 0 of the patient's list is the 11:00 on today plus 3, the only row from today on
        // under patient 7's exact name; row 2 of the day list is 10:00.
        if (patientsListLast) {
            chooseSlot(QStringLiteral("10:00"));
            chooseBooking(QStringLiteral("11:00"));
            QCOMPARE(highlighted("dbg_dia_agend"), -1);
            QCOMPARE(highlighted("dbg_proximos_agend"), 0);
        } else {
            chooseBooking(QStringLiteral("11:00"));
            chooseSlot(QStringLiteral("10:00"));
            QCOMPARE(highlighted("dbg_proximos_agend"), -1);
            QCOMPARE(highlighted("dbg_dia_agend"), 2);
        }
        dialogs->answers << Dialogs::Answer::Yes;
        click(screen.get(), "bt_desmarcar_agend");
        QCOMPARE(
            dialogs->texts(),
            QStringList{question.arg(BookingRules::dayText(QDate::currentDate().addDays(offset)))});
        QCOMPARE(dialogs->shown.first().defaultAnswer, Dialogs::Answer::No);
        // Only the booking chosen last is freed; the other one must still hold its patient.
        const bool dayFreed = offset == 1;
        QCOMPARE(slotAt(QStringLiteral("10:00")),
                 dayFreed ? QStringLiteral("<livre>") : QStringLiteral("OUTRO PACIENTE"));
        QCOMPARE(slotAt(QStringLiteral("11:00"), "nome_pac_agenda", 3),
                 dayFreed ? QStringLiteral("MARIA DAS DORES") : QStringLiteral("<livre>"));
    }

    // A double-click or Enter on one of the patient's bookings shows its professional and
    // day, with its slot chosen in the day list.
    void aBookingOfThePatientsListShowsItsDay_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("professional");
        QTest::addColumn<int>("row");
        // Professional 4's day has a free 08:00 before the 15:00, and professional 1's today plus
        // 3 has a free 10:30 before the 11:00, so the shown slot is row 1 in both.
        QTest::newRow("double-click, another professional")
            << false << "15:00" << 2 << "CARLOS EDUARDO MENDES" << 1;
        QTest::newRow("Enter") << true << "11:00" << 3 << "ANA OLIVEIRA" << 1;
    }
    void aBookingOfThePatientsListShowsItsDay()
    {
        QFETCH(bool, enter);
        QFETCH(QString, time);
        QFETCH(int, offset);
        QFETCH(QString, professional);
        QFETCH(int, row);
        // Professional 4 gets a free slot and a booking of patient 7 on today plus 2, so the list
        // holds a booking with another professional.
        other->execute(QStringLiteral("insert into agenda (id_profissional, data_agenda, "
                                      "hora_agenda, nome_pac_agenda, nome_proced_agenda) values "
                                      "(4, '%1', '08:00', NULL, NULL), "
                                      "(4, '%1', '15:00', 'MARIA DAS DORES', 'EXAME')")
                           .arg(dayText(2)));
        openDay(QStringLiteral("7"));
        auto *list = find<DbGrid>("dbg_proximos_agend");
        chooseBooking(time);
        if (enter) {
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            // The double-click lands at the centre of the time cell of the row chosen just before.
            const int at = highlighted("dbg_proximos_agend");
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(at, 1)).center());
        }
        const QDate shown = QDate::currentDate().addDays(offset);
        // The calendar, professional and heading all move to the booking's day.
        QCOMPARE(find<OccupancyCalendar>("cal_agend")->selectedDate(), shown);
        QCOMPARE(find<DbLookupComboBox>("dbl_prof_agend")->text(), professional);
        QCOMPARE(find<QLabel>("lbl_dia_agend")->text(),
                 QStringLiteral("Horarios do dia %1:").arg(BookingRules::dayText(shown)));
        QCOMPARE(highlighted("dbg_dia_agend"), row);
        // The chosen day row is the booking itself, time followed by the patient's name.
        QVERIFY(rows("dbg_dia_agend")[row].startsWith(time + "|MARIA DAS DORES"));
        QCOMPARE(dialogs->texts(), QStringList{});
    }

    // A patient's bookings are hers by number: a renamed patient keeps them, and another
    // patient of the same name does not see them. Bookings from before numbers (none stored)
    // are still found by the exact name.
    void thePatientsBookingsFollowHerNumber()
    {
        // Patient 11 has the same name as patient 7.
        other->execute(QStringLiteral("insert into c_paciente (Id_paciente, nome_pac, convenio) "
                                      "values (11, 'MARIA DAS DORES', 2)"));
        // Professional 4's rows, on today plus 2: 08:00 for number 7 under another spelling, 08:30
        // for number 11, and a free 09:00 carrying number 7; a row for number 7 yesterday is in
        // the past.
        other->execute(QStringLiteral("insert into agenda (id_profissional, data_agenda, "
                                      "hora_agenda, id_paciente_agenda, nome_pac_agenda, "
                                      "nome_proced_agenda) values "
                                      "(4, '%1', '08:00', 7, 'MARIA D. DORES', 'EXAME'), "
                                      "(4, '%1', '08:30', 11, 'MARIA DAS DORES', 'DA OUTRA'), "
                                      "(4, '%2', '09:00', 7, 'MARIA DAS DORES', 'ONTEM'), "
                                      "(4, '%1', '09:00', 7, NULL, NULL)")
                           .arg(dayText(2), dayText(-1)));
        // Reduces each row of the patient's list to its last field, the procedure.
        const auto procedures = [this] {
            QStringList shown;
            for (const QString &row : rows("dbg_proximos_agend"))
                shown << row.section(QLatin1Char('|'), -1);
            return shown;
        };
        screen->enter();
        loadPatient(QStringLiteral("7"));
        // Number 7 sees the respelled EXAME and init's unnumbered 11:00 RETORNO, found by exact
        // name; not DA OUTRA, yesterday's row or the free slot.
        QCOMPARE(procedures(), (QStringList{"EXAME", "RETORNO"}));
        loadPatient(QStringLiteral("11"));
        // Number 11 sees its own DA OUTRA and the same unnumbered RETORNO, which matches its name
        // too.
        QCOMPARE(procedures(), (QStringList{"DA OUTRA", "RETORNO"}));
        QCOMPARE(dialogs->texts(), QStringList{});
    }

    // Right after a booking is freed, Desfazer books the same slot again for the same patient
    // and procedure, unless another workstation took it meanwhile.
    void freeingCanBeUndone_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("after");
        QTest::newRow("still free") << QString() << QStringList{} << "OUTRO PACIENTE";
        QTest::newRow("taken meanwhile")
            << "JOSE DA OUTRA ESTACAO" << QStringList{SlotBooking::takenMessage}
            << "JOSE DA OUTRA ESTACAO";
    }
    void freeingCanBeUndone()
    {
        QFETCH(QString, elsewhere);
        QFETCH(QStringList, messages);
        QFETCH(QString, after);
        openDay(QStringLiteral("7"));
        // Desfazer is disabled until something has been freed.
        auto *undo = find<QPushButton>("bt_desfazer_agend");
        QCOMPARE(undo->accessibleName(), QStringLiteral("Desfazer"));
        QVERIFY(!undo->isEnabled());
        chooseSlot(QStringLiteral("10:00"));
        dialogs->answers << Dialogs::Answer::Yes;
        click(screen.get(), "bt_desmarcar_agend");
        QCOMPARE(slotAt(QStringLiteral("10:00")), QStringLiteral("<livre>"));
        QVERIFY(undo->isEnabled());
        // The label describes what was freed, so the user knows what Desfazer will restore.
        QCOMPARE(find<QLabel>("lbl_desfazer_agend")->text(),
                 QStringLiteral("Desmarcado: %1 10:00 com ANA OLIVEIRA para OUTRO PACIENTE, "
                                "CONSULTA.")
                     .arg(BookingRules::dayText(day)));
        // The other workstation books the freed slot before Desfazer is pressed.
        if (!elsewhere.isEmpty())
            other->execute(QStringLiteral("update agenda set nome_pac_agenda='%1' where "
                                          "id_profissional=1 and data_agenda='%2' and "
                                          "hora_agenda='10:00'")
                               .arg(elsewhere, dayText()));
        // Clears the freeing question so texts() holds only what Desfazer shows.
        dialogs->clear();
        click(screen.get(), "bt_desfazer_agend");
        QCOMPARE(dialogs->texts(), messages);
        QCOMPARE(slotAt(QStringLiteral("10:00")), after);
        // Restoring also puts back the freed booking's procedure.
        if (elsewhere.isEmpty())
            QCOMPARE(slotAt(QStringLiteral("10:00"), "nome_proced_agenda"),
                     QStringLiteral("CONSULTA"));
        // Whether it succeeded or was refused, Desfazer is used up: the button is disabled and the
        // label hidden.
        QVERIFY(!undo->isEnabled());
        QVERIFY(find<QLabel>("lbl_desfazer_agend")->isHidden());
        // Row 2 is 10:00; its patient field shows what the server now holds.
        QCOMPARE(rows("dbg_dia_agend")[2].section(QLatin1Char('|'), 1, 1), after);
    }
};

// Runs every private slot in order, calling init before and cleanup after each test function and
// each data row.
QTEST_MAIN(TestSchedulingBooking)
#include "tst_schedulingbooking.moc"
