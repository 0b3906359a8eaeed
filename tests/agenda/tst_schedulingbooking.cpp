#include "clientdataset.h"
#include "daystate.h"
#include "dbgrid.h"
#include "dblookupcombobox.h"
#include "occupancycalendar.h"
#include "schedulingscreen.h"
#include "screeninput.h"
#include "scripteddialogs.h"
#include "slotbooking.h"
#include "testdatabase.h"

#include <QLabel>
#include <QTest>

// Booking a patient into a slot on the scheduling screen, with a second connection playing
// the other workstation.
class TestSchedulingBooking : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<SchedulingScreen> screen;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<Connection> other;
    const QDate day = QDate::currentDate().addDays(1);

    template <typename T> T *find(const char *name) { return control<T>(screen.get(), name); }
    QString dayText(int offset = 1) const
    {
        return QDate::currentDate().addDays(offset).toString(Qt::ISODate);
    }
    void loadPatient(const QString &number)
    {
        type(screen.get(), "ed_busca_dados_agend", number);
        click(screen.get(), "bt_dados_agend");
    }
    void pickProfessional(const QString &name) { choose(screen.get(), "dbl_prof_agend", name); }
    // The patient, the professional and the day, as a receptionist opens them.
    void openDay(const QString &patient)
    {
        screen->enterScreen();
        loadPatient(patient);
        pickProfessional(QStringLiteral("ANA OLIVEIRA"));
        find<OccupancyCalendar>("cal_agend")->setSelectedDate(day);
    }
    void chooseSlot(const QString &time)
    {
        auto *grid = find<DbGrid>("dbg_dia_agend");
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, 0).data().toString().startsWith(time)) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(grid->model()->index(row, 1)).center());
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no slot at ") + time));
    }
    // Time, patient and procedure of every row a grid shows.
    static QStringList rows(DbGrid *grid)
    {
        QStringList all;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < grid->model()->columnCount(); ++column)
                cells << grid->model()->index(row, column).data().toString();
            all << cells.join(QLatin1Char('|'));
        }
        return all;
    }
    QString slotAt(const QString &time, const char *column = "nome_pac_agenda")
    {
        auto rows = other->select(
            QStringLiteral("select coalesce(%1, '<livre>') from agenda where id_profissional=1 "
                           "and data_agenda='%2' and hora_agenda='%3'")
                .arg(QLatin1String(column), dayText(), time));
        return rows->rowCount() == 1 ? rows->value(0, 0, FieldKind::Text).toString()
                                     : QStringLiteral("<nenhum>");
    }

private slots:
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
            "(2, 'BRUNO INATIVO', '0')"));
    }
    void init()
    {
        TestDatabase::run(QStringLiteral("delete from agenda"));
        TestDatabase::run(
            QStringLiteral("insert into agenda (id_profissional, data_agenda, hora_agenda, "
                           "nome_pac_agenda, nome_proced_agenda) values "
                           "(1, '%1', '09:00', NULL, NULL), (1, '%1', '09:30', NULL, NULL), "
                           "(1, '%1', '10:00', 'OUTRO PACIENTE', 'CONSULTA'), "
                           "(1, '%2', '09:00', 'MARIA DAS DORES', 'ONTEM'), "
                           "(1, '%3', '11:00', 'MARIA DAS DORES', 'RETORNO'), "
                           "(1, '%3', '11:30', 'Maria das Dores', 'OUTRA MARIA'), "
                           "(2, '%1', '08:00', NULL, NULL)")
                .arg(dayText(), dayText(-1), dayText(3)));
        dialogs = std::make_unique<ScriptedDialogs>();
        dm = TestDatabase::makeDm();
        screen = std::make_unique<SchedulingScreen>(*dm);
    }
    void cleanup()
    {
        screen.reset();
        dm.reset();
        dialogs.reset();
    }

    // Every control of the booking part is named for screen readers and fits a 1366 x 768
    // screen below the menu.
    void bookingControlsAreNamedAndFit()
    {
        for (const char *name : {"dbl_prof_agend", "cal_agend", "dbg_dia_agend", "cb_proced_agend",
                                 "bt_marcar_agend", "bt_desmarcar_agend", "dbg_proximos_agend"}) {
            QWidget *control = find<QWidget>(name);
            QVERIFY2(!control->accessibleName().isEmpty(), name);
            QVERIFY2(control->geometry().right() < 1366 && control->geometry().bottom() < 700,
                     name);
        }
        QCOMPARE(find<QPushButton>("bt_marcar_agend")->text(), "Marcar horario");
        QCOMPARE(find<QPushButton>("bt_desmarcar_agend")->text(), "Desmarcar");
    }

    void everyProfessionalIsListedByName()
    {
        screen->enterScreen();
        auto *box = find<DbLookupComboBox>("dbl_prof_agend");
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        QCOMPARE(names, (QStringList{"ANA OLIVEIRA", "BRUNO INATIVO"}));
    }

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
        loadPatient(QStringLiteral("7"));
        loadPatient(patient);
        auto *box = find<QComboBox>("cb_proced_agend");
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        QCOMPARE(names, procedures);
        QCOMPARE(box->currentText(), QString());
    }

    void calendarColoursTheProfessionalsDays()
    {
        openDay(QStringLiteral("7"));
        auto *calendar = find<OccupancyCalendar>("cal_agend");
        calendar->setCurrentPage(day.year(), day.month());
        calendar->grab(); // a drawing
        const QColor partial = DayStates::background(DayState::Partial);
        QVERIFY(!calendar->dayRect(day).isEmpty());
        const QImage image = calendar->grab().toImage();
        QCOMPARE(image.pixelColor(calendar->dayRect(day).topLeft() + QPoint(2, 2)), partial);
    }

    void bookingAFreeSlotWritesThePatientAndShowsIt()
    {
        openDay(QStringLiteral("7"));
        QCOMPARE(rows(find<DbGrid>("dbg_dia_agend")),
                 (QStringList{"09:00:00||", "09:30:00||", "10:00:00|OUTRO PACIENTE|CONSULTA"}));
        chooseSlot(QStringLiteral("09:30"));
        type(screen.get(), "cb_proced_agend", QStringLiteral("CONSULTA"));
        click(screen.get(), "bt_marcar_agend");

        QCOMPARE(dialogs->texts(), QStringList{});
        QCOMPARE(slotAt(QStringLiteral("09:30")), QStringLiteral("MARIA DAS DORES"));
        QCOMPARE(slotAt(QStringLiteral("09:30"), "nome_proced_agenda"), QStringLiteral("CONSULTA"));
        QCOMPARE(rows(find<DbGrid>("dbg_dia_agend")),
                 (QStringList{"09:00:00||", "09:30:00|MARIA DAS DORES|CONSULTA",
                              "10:00:00|OUTRO PACIENTE|CONSULTA"}));
        // The list stays on the slot just booked.
        QCOMPARE(find<DbGrid>("dbg_dia_agend")->currentIndex().row(), 1);
        // From today on, the exact name only: yesterday's and another spelling's stay out.
        const QString shortDate = QLocale().toString(day, QLocale::ShortFormat);
        const QString later = QLocale().toString(day.addDays(2), QLocale::ShortFormat);
        QCOMPARE(rows(find<DbGrid>("dbg_proximos_agend")),
                 (QStringList{shortDate + "|09:30:00|ANA OLIVEIRA|CONSULTA",
                              later + "|11:00:00|ANA OLIVEIRA|RETORNO"}));
    }

    void aBlankProcedureIsStoredEmpty()
    {
        openDay(QStringLiteral("8"));
        chooseSlot(QStringLiteral("09:00"));
        type(screen.get(), "cb_proced_agend", QStringLiteral("   "));
        click(screen.get(), "bt_marcar_agend");
        QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("JOAO SEM CONVENIO"));
        QCOMPARE(slotAt(QStringLiteral("09:00"), "nome_proced_agenda"), QStringLiteral("<livre>"));
    }

    // What the receptionist has chosen does not allow a booking: a message, nothing written.
    void bookingRefusedWithAMessage_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("message");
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
        click(screen.get(), "bt_marcar_agend");
        QCOMPARE(dialogs->texts(), QStringList{message});
        QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("<livre>"));
        QCOMPARE(slotAt(QStringLiteral("10:00")), QStringLiteral("OUTRO PACIENTE"));
    }

    void noSlotChosenAsksForOne()
    {
        screen->enterScreen();
        loadPatient(QStringLiteral("7"));
        click(screen.get(), "bt_marcar_agend");
        click(screen.get(), "bt_desmarcar_agend");
        QCOMPARE(dialogs->texts(), (QStringList{"Escolha um horario livre na lista do dia.",
                                                "Escolha um horario marcado na lista do dia."}));
    }

    // The day list was left empty by a failed read (the server was away): a press on a
    // button reads it again and asks for a choice, without booking anything yet.
    void anUnreadDayIsReadAgainOnAPress_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("Marcar horario") << "bt_marcar_agend"
                                        << "Escolha um horario livre na lista do dia.";
        QTest::newRow("Desmarcar") << "bt_desmarcar_agend"
                                   << "Escolha um horario marcado na lista do dia.";
    }
    void anUnreadDayIsReadAgainOnAPress()
    {
        QFETCH(QString, button);
        QFETCH(QString, message);
        openDay(QStringLiteral("7"));
        screen->findChild<ClientDataSet *>(QStringLiteral("cds_dia_agend"))->close();
        QCOMPARE(rows(find<DbGrid>("dbg_dia_agend")), QStringList{});
        click(screen.get(), qPrintable(button));
        QCOMPARE(dialogs->texts(), QStringList{message});
        QCOMPARE(rows(find<DbGrid>("dbg_dia_agend")).size(), 3);
        QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("<livre>"));
    }

    // Another workstation books the listed free slot first: ours is refused, the other
    // booking stays and the day shows it.
    void aSlotTakenElsewhereIsNotBookedAgain()
    {
        openDay(QStringLiteral("7"));
        chooseSlot(QStringLiteral("09:00"));
        QCOMPARE(
            other->execute(
                QStringLiteral("update agenda set nome_pac_agenda='JOSE DA OUTRA ESTACAO' where "
                               "id_profissional=1 and data_agenda='%1' and hora_agenda='09:00'")
                    .arg(dayText())),
            1);
        click(screen.get(), "bt_marcar_agend");
        QCOMPARE(dialogs->texts(), QStringList{SlotBooking::takenMessage});
        QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("JOSE DA OUTRA ESTACAO"));
        QCOMPARE(rows(find<DbGrid>("dbg_dia_agend")).first(),
                 QStringLiteral("09:00:00|JOSE DA OUTRA ESTACAO|"));
    }

    // The connection drops while booking: the outcome is unknown, so no "taken" message; the
    // day is read again on a new connection and shows what the server holds.
    void aLostConnectionWhileBookingSaysItMayNotBeStored()
    {
        openDay(QStringLiteral("7"));
        chooseSlot(QStringLiteral("09:00"));
        TestDatabase::run(QStringLiteral(
            "create trigger cai before update on agenda for each row begin "
            "if new.nome_proced_agenda = 'CAI' then kill connection connection_id(); end if; "
            "end"));
        type(screen.get(), "cb_proced_agend", QStringLiteral("CAI"));
        click(screen.get(), "bt_marcar_agend");
        TestDatabase::run(QStringLiteral("drop trigger cai"));
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown[0].kind, ScriptedDialogs::Shown::Error);
        QVERIFY2(dialogs->shown[0].text.contains(QStringLiteral("pode nao ter sido gravada")),
                 qPrintable(dialogs->shown[0].text));
        QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("<livre>"));
        QCOMPARE(rows(find<DbGrid>("dbg_dia_agend")).first(), QStringLiteral("09:00:00||"));

        click(screen.get(), "bt_marcar_agend"); // tried again, now it lands
        QCOMPARE(slotAt(QStringLiteral("09:00")), QStringLiteral("MARIA DAS DORES"));
    }

    void freeingABooking_data()
    {
        QTest::addColumn<bool>("yes");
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
        dialogs->answers << (yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        click(screen.get(), "bt_desmarcar_agend");
        QCOMPARE(dialogs->shown.first().text,
                 QStringLiteral("Desmarcar o horario das 10:00 de %1 do paciente OUTRO PACIENTE ?")
                     .arg(day.toString(QStringLiteral("dd/MM/yyyy"))));
        QCOMPARE(dialogs->texts().mid(1), messages);
        QCOMPARE(slotAt(QStringLiteral("10:00")), after);
        if (yes)
            QCOMPARE(rows(find<DbGrid>("dbg_dia_agend")).last(),
                     after == QLatin1String("<livre>")
                         ? QStringLiteral("10:00:00||")
                         : QStringLiteral("10:00:00|") + after + QStringLiteral("|CONSULTA"));
    }
};

QTEST_MAIN(TestSchedulingBooking)
#include "tst_schedulingbooking.moc"
