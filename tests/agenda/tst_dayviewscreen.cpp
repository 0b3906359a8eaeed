// The front desk's day on its screen, with a second connection or a second day screen as
// another workstation.
#include "bookingrules.h"
#include "bookingstatus.h"
#include "dayviewscreen.h"
#include "patientsearch.h"
#include "screeninput.h"
#include "scripteddialogs.h"
#include "slotbooking.h"
#include "slotquestions.h"
#include "tdm.h"
#include "testdatabase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

class TestDayViewScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<DayViewScreen> screen;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<Connection> other;
    const QDate today = QDate::currentDate();

    QTableWidget *table(QWidget *on = nullptr)
    {
        return control<QTableWidget>(on ? on : screen.get(), "tb_dia_recepcao");
    }
    // Every cell, row by row, its lines joined by "|"; "-" where the professional has no slot.
    QStringList cells()
    {
        QStringList all;
        for (int row = 0; row < table()->rowCount(); ++row)
            for (int column = 0; column < table()->columnCount(); ++column) {
                const QString text = table()->item(row, column)->text();
                all << (text.isEmpty() ? QStringLiteral("-") : text.split('\n').join('|'));
            }
        return all;
    }
    void chooseCell(int row, int column, QWidget *on = nullptr)
    {
        QTest::mouseClick(table(on)->viewport(), Qt::LeftButton, {},
                          table(on)->visualRect(table(on)->model()->index(row, column)).center());
    }
    // "number|name" the slot holds, "-" when free.
    QString booking(int idAgenda)
    {
        return TestDatabase::scalar(
            QStringLiteral("select if(nome_pac_agenda is null,'-',concat_ws('|',"
                           "id_paciente_agenda,nome_pac_agenda)) from agenda where id_agenda=%1")
                .arg(idAgenda));
    }
    // The slot's history, oldest first: "action|patient number|reason" ("-": none).
    QString history(int idAgenda)
    {
        return TestDatabase::scalar(
            QStringLiteral("select ifnull(group_concat(concat_ws('|',acao_historico,"
                           "id_paciente_agenda,ifnull(motivo_historico,'-')) order by "
                           "id_historico separator ','),'') from agenda_historico where "
                           "id_agenda=%1")
                .arg(idAgenda));
    }
    // A free slot of Ana Oliveira's tomorrow at 09:00 (id 6), the day shown: Ana's column
    // first, its 09:00 row second.
    void showTomorrowWithAFreeSlot()
    {
        TestDatabase::run(QStringLiteral("insert into agenda (id_agenda,id_profissional,"
                                         "data_agenda,hora_agenda) values (6,2,'%1','09:00');")
                              .arg(today.addDays(1).toString(Qt::ISODate)));
        screen->setPatientSearch(&PatientSearch::statement);
        click(screen.get(), "bt_dia_seguinte");
    }
    QString status(int idAgenda)
    {
        return TestDatabase::scalar(
            QStringLiteral("select ifnull(situacao_agenda,'-') from agenda where id_agenda=%1")
                .arg(idAgenda));
    }

private slots:
    void initTestCase()
    {
        TestDatabase::reset();
        other = TestDatabase::connect();
        TestDatabase::run(
            "insert into c_prof (id_prof,nome_prof,status_prof) values (1,'Carlos Mendes','1'),"
            "(2,'Ana Oliveira','1'),(3,'Bruno Costa','1');\n"
            "insert into c_convenio (id_convenio,nome_convenio) values (2,'UNIMED');\n"
            "insert into proced_tab (convenio_id,compet_proced,nome_proced) values "
            "(2,'2020-07-01','RETORNO'),(2,'2020-07-01','CONSULTA');\n"
            "insert into c_paciente (Id_paciente,nome_pac,cel_pac,convenio) values "
            "(7,'Maria das Dores','(31)99999-0000',null),(8,'Jose Lima',null,2);");
    }
    void init()
    {
        TestDatabase::run(
            QStringLiteral(
                "delete from agenda;\ndelete from agenda_historico;\n"
                "insert into agenda (id_agenda,id_profissional,data_agenda,hora_agenda,"
                "id_paciente_agenda,nome_pac_agenda,nome_proced_agenda,situacao_agenda) values "
                "(1,1,'%1','08:00',7,'Maria das Dores','CONSULTA',null),"
                "(2,1,'%1','08:30',null,null,null,null),"
                "(3,2,'%1','08:30',8,'Jose Lima','EXAME','C'),"
                "(4,3,'%1','09:00',null,'Nome Antigo',null,null),"
                "(5,1,'%2','08:00',8,'Jose Lima',null,null);")
                .arg(today.toString(Qt::ISODate), today.addDays(1).toString(Qt::ISODate)));
        dialogs = std::make_unique<ScriptedDialogs>();
        dm = TestDatabase::makeDm();
        screen = std::make_unique<DayViewScreen>(*dm);
        screen->setLoggedInProfessional(2);
        screen->show();
        screen->enter();
    }
    void cleanup()
    {
        screen.reset();
        dm.reset();
        dialogs.reset();
    }

    void everyProfessionalsDaySideBySide()
    {
        QStringList headers;
        for (int column = 0; column < table()->columnCount(); ++column)
            headers << table()->horizontalHeaderItem(column)->text();
        QCOMPARE(headers, (QStringList{"Ana Oliveira", "Bruno Costa", "Carlos Mendes"}));
        QStringList times;
        for (int row = 0; row < table()->rowCount(); ++row)
            times << table()->verticalHeaderItem(row)->text();
        QCOMPARE(times, (QStringList{"08:00", "08:30", "09:00"}));
        QCOMPARE(cells(), (QStringList{"-", "-",
                                       "Maria das Dores|CONSULTA|Marcado|Tel: "
                                       "(31)99999-0000",
                                       "Jose Lima|EXAME|Chegou", "-", "livre", "-",
                                       "Nome Antigo|Marcado", "-"}));
        QVERIFY(control<QLabel>(screen.get(), "lb_dia_recepcao")->text().startsWith("Agenda de "));
        click(screen.get(), "bt_dia_seguinte");
        QCOMPARE(cells(), QStringList{"Jose Lima|Marcado"});
        QCOMPARE(control<QDateEdit>(screen.get(), "dt_dia_recepcao")->date(), today.addDays(1));
        click(screen.get(), "bt_hoje");
        QCOMPARE(table()->rowCount(), 3);
        QCOMPARE(dialogs->texts(), QStringList{});
    }

    // The receptionist marks what she sees; a change made meanwhile at another workstation
    // wins, and she is told and shown it.
    void arrivalAndAbsenceFromWhatTheScreenShowed()
    {
        chooseCell(0, 2);
        QVERIFY(control<QPushButton>(screen.get(), "bt_chegou")->isEnabled());
        QVERIFY(!control<QPushButton>(screen.get(), "bt_retirar_situacao")->isEnabled());
        click(screen.get(), "bt_chegou");
        QCOMPARE(status(1), "C");
        QVERIFY(cells()[2].contains("|Chegou|"));
        QCOMPARE(screen->chosenSlot()->idAgenda, 1); // still chosen after the reload
        QVERIFY(!control<QPushButton>(screen.get(), "bt_chegou")->isEnabled());
        QCOMPARE(TestDatabase::scalar("select concat_ws('|',acao_historico,id_usuario_historico,"
                                      "id_paciente_agenda) from agenda_historico"),
                 "C|2|7");

        other->execute("update agenda set situacao_agenda='E' where id_agenda=1");
        click(screen.get(), "bt_faltou");
        QCOMPARE(dialogs->texts(), QStringList{BookingStatuses::changedMessage});
        QCOMPARE(status(1), "E");
        QVERIFY(cells()[2].contains("|Em atendimento|"));
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda_historico"), "1");
    }

    void otherWorkstationsChangesShowWithinAMinute()
    {
        other->execute("update agenda set situacao_agenda='F' where id_agenda=1");
        auto *timer = screen->findChild<QTimer *>();
        QVERIFY(timer && timer->isActive());
        QVERIFY(timer->interval() <= 60 * 1000);
        QMetaObject::invokeMethod(timer, "timeout");
        QVERIFY(cells()[2].contains("|Faltou|"));
    }

    void openingThePatientAndTheHistory()
    {
        QSignalSpy opened(screen.get(), &DayViewScreen::openPatientRequested);
        chooseCell(1, 0);
        QTest::keyClick(table(), Qt::Key_Return);
        chooseCell(0, 2);
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {},
                           table()->visualRect(table()->model()->index(0, 2)).center());
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0).at(0).toInt(), 8);
        QCOMPARE(opened.at(1).at(0).toInt(), 7);
        chooseCell(2, 1); // a booking from before numbers
        click(screen.get(), "bt_abrir_paciente");
        QCOMPARE(opened.size(), 2);
        QVERIFY(dialogs->texts().last().startsWith("Este agendamento guarda so o nome"));

        chooseCell(1, 0);
        click(screen.get(), "bt_chegou"); // already arrived: nothing to do
        click(screen.get(), "bt_faltou");
        click(screen.get(), "bt_historico_dia");
        const QString history = dialogs->texts().last();
        QVERIFY2(
            history.startsWith(QStringLiteral("Historico do horario %1 08:30 (Ana Oliveira):\n")
                                   .arg(today.toString("dd/MM/yyyy"))),
            qPrintable(history));
        QVERIFY2(history.contains(" Faltou: Jose Lima (EXAME), por Ana Oliveira em "),
                 qPrintable(history));
        QSignalSpy printed(screen.get(), &DayViewScreen::printDayRequested);
        click(screen.get(), "bt_imprimir_dia");
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.at(0).at(0).toDate(), today);
        QCOMPARE(printed.at(0).at(1).toInt(), 0); // everyone's
        QCOMPARE(items(screen.get(), "cb_imprimir_prof"),
                 (QStringList{"Todos os profissionais", "Ana Oliveira", "Bruno Costa",
                              "Carlos Mendes"}));
        choose(screen.get(), "cb_imprimir_prof", "Bruno Costa");
        click(screen.get(), "bt_atualizar_dia"); // the choice outlives a reload
        click(screen.get(), "bt_imprimir_dia");
        QCOMPARE(printed.at(1).at(1).toInt(), 3);
    }

    // A free slot is booked for a patient found as on the patient screen, with the scheduling
    // screen's questions; a booking is freed with its reason. A second workstation's day
    // screen that still shows the freed booking cannot free what was booked meanwhile.
    void bookingAndFreeingFromTheDay()
    {
        showTomorrowWithAFreeSlot();
        const QDate tomorrow = today.addDays(1);
        chooseCell(0, 1);
        QVERIFY(!control<QPushButton>(screen.get(), "bt_marcar_dia")->isEnabled());
        chooseCell(1, 0);
        QVERIFY(control<QPushButton>(screen.get(), "bt_marcar_dia")->isEnabled());
        QVERIFY(!control<QPushButton>(screen.get(), "bt_desmarcar_dia")->isEnabled());
        dialogs->typed << QStringLiteral("o"); // both patients' names
        dialogs->chosen << 1;
        dialogs->answers << Dialogs::Answer::Yes;
        click(screen.get(), "bt_marcar_dia");
        QCOMPARE(dialogs->offered,
                 (QList<QStringList>{{"Jose Lima (#8)", "Maria das Dores (#7)"}}));
        QCOMPARE(dialogs->texts(),
                 QStringList{BookingRules::bookQuestion(tomorrow, QTime(9, 0), "Ana Oliveira",
                                                        "Maria das Dores", QString())});
        QCOMPARE(booking(6), "7|Maria das Dores");
        QCOMPARE(cells()[2], "Maria das Dores|Marcado|Tel: (31)99999-0000");
        QVERIFY(control<QPushButton>(screen.get(), "bt_desmarcar_dia")->isEnabled());

        // The second workstation reads the day now, with Maria's booking.
        std::unique_ptr<Tdm> secondDm = TestDatabase::makeDm();
        DayViewScreen second(*secondDm);
        second.show();
        second.enter();
        click(&second, "bt_dia_seguinte");
        chooseCell(1, 0, &second);

        dialogs->clear();
        dialogs->answers << Dialogs::Answer::Yes;
        dialogs->typed << QStringLiteral("  pediu para remarcar ");
        click(screen.get(), "bt_desmarcar_dia");
        const QString question =
            BookingRules::unbookQuestion("Maria das Dores", "Ana Oliveira", tomorrow, QTime(9, 0));
        QCOMPARE(dialogs->texts(), QStringList{question});
        QCOMPARE(dialogs->shown.first().defaultAnswer, Dialogs::Answer::No);
        QCOMPARE(dialogs->prompts, QStringList{SlotQuestions::reasonPrompt});
        QCOMPARE(booking(6), "-");
        QCOMPARE(cells()[2], "livre");

        // Booked again at once, for Jose by number, with a procedure of his insurer; he has
        // another booking that day.
        dialogs->clear();
        dialogs->typed << QStringLiteral("#8");
        dialogs->chosen << 2;
        dialogs->answers << Dialogs::Answer::Yes << Dialogs::Answer::Yes;
        click(screen.get(), "bt_marcar_dia");
        QCOMPARE(dialogs->offered,
                 (QList<QStringList>{{"(sem procedimento)", "CONSULTA", "RETORNO"}}));
        QCOMPARE(dialogs->texts().size(), 2);
        QVERIFY2(dialogs->texts().first().startsWith("Jose Lima ja tem horario em "),
                 qPrintable(dialogs->texts().first()));
        QCOMPARE(booking(6), "8|Jose Lima");
        QCOMPARE(TestDatabase::scalar("select nome_proced_agenda from agenda where id_agenda=6"),
                 "RETORNO");

        dialogs->clear();
        dialogs->answers << Dialogs::Answer::Yes;
        click(&second, "bt_desmarcar_dia");
        QCOMPARE(dialogs->texts(), (QStringList{question, SlotBooking::changedMessage}));
        QCOMPARE(booking(6), "8|Jose Lima");
        QVERIFY(table(&second)->item(1, 0)->text().startsWith("Jose Lima\n"));
        QCOMPARE(history(6), "marcado|7|-,desmarcado|7|pediu para remarcar,marcado|8|-");
    }

    // A patient nobody has, or a question cancelled, leaves everything as it was.
    void bookingAndFreeingAskForWhatTheyNeed_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed"); // for the patient search; null: cancelled
        QTest::addColumn<QStringList>("told");
        QTest::newRow("nobody found") << "bt_marcar_dia" << 1 << 0 << "xyzw"
                                      << QStringList{"Nenhum paciente encontrado para \"xyzw\"."};
        QTest::newRow("search cancelled") << "bt_marcar_dia" << 1 << 0 << QString() << QStringList{};
        QTest::newRow("reason cancelled") << "bt_desmarcar_dia" << 0 << 1 << QString()
                                          << QStringList{BookingRules::unbookQuestion(
                                                 "Jose Lima", "Carlos Mendes",
                                                 today.addDays(1), QTime(8, 0))};
    }
    void bookingAndFreeingAskForWhatTheyNeed()
    {
        QFETCH(QString, button);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QStringList, told);
        showTomorrowWithAFreeSlot();
        chooseCell(row, column);
        dialogs->typed << (typed.isNull() ? std::nullopt : std::optional<QString>(typed));
        dialogs->answers << Dialogs::Answer::Yes;
        click(screen.get(), qPrintable(button));
        QCOMPARE(dialogs->texts(), told);
        QCOMPARE(booking(6), "-");
        QCOMPARE(booking(5), "8|Jose Lima");
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda_historico"), "0");
    }
};

QTEST_MAIN(TestDayViewScreen)
#include "tst_dayviewscreen.moc"
