// Arrival, absence and attendance marks of a booking, and the history row of each change.
#include "agendahistory.h"
#include "bookingstatus.h"
#include "databaseerror.h"
#include "testdatabase.h"

#include <QTest>

// Declaring the metatype lets BookingStatus be used as a column type in QTest::addColumn and read
// back with QFETCH.
Q_DECLARE_METATYPE(BookingStatus)

namespace {

using S = BookingStatus;

// Reads one slot's `situacao_agenda` directly from the database and turns NULL into "-", so a
// cleared status can be compared as the string "-".
QString status(int idAgenda)
{
    return TestDatabase::scalar(
        QStringLiteral("select ifnull(situacao_agenda,'-') from agenda where id_agenda=%1")
            .arg(idAgenda));
}

} // namespace

// Tests booking status codes, the allowed changes, guarded updates and history rows. Two separate
// connections stand for two workstations, so a change from one can be refused after the other has
// already changed the row.
class TestBookingStatus : public QObject
{
    Q_OBJECT
    std::unique_ptr<Connection> front;
    // Both connections are opened once in initTestCase and kept for the whole run; each test's
    // data is reset in init.
    std::unique_ptr<Connection> other;

private slots:
    void initTestCase()
    {
        front = TestDatabase::connect();
        other = TestDatabase::connect();
    }
    // Runs before every test: the database is reset and seeded with professional 3, who is used as
    // the history author. Slot 1 is booked for Maria da Silva with a NULL status, and slot 2 has
    // no patient.
    void init()
    {
        TestDatabase::reset();
        TestDatabase::run(
            "insert into c_prof (id_prof,nome_prof) values (3,'Ana Recepcao');\n"
            "insert into agenda (id_agenda,data_agenda,hora_agenda,id_profissional,"
            "id_paciente_agenda,nome_pac_agenda,nome_proced_agenda,situacao_agenda) values "
            "(1,'2026-12-14','08:00',7,21,'Maria da Silva','CONSULTA',null),"
            "(2,'2026-12-14','08:30',7,null,null,null,null);");
    }

    // A NULL, an empty string, an unknown letter or a lowercase code all read as Booked, so codes
    // are matched case-sensitively and anything unrecognised falls back to Booked.
    void codesReadBackAndUnknownValuesReadAsBooked_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<BookingStatus>("read");
        QTest::addColumn<QString>("caption");
        QTest::newRow("null") << QVariant() << S::Booked << "Marcado";
        QTest::newRow("arrived") << QVariant("C") << S::Arrived << "Chegou";
        QTest::newRow("in attendance") << QVariant("E") << S::InAttendance << "Em atendimento";
        QTest::newRow("attended") << QVariant("A") << S::Attended << "Atendido";
        QTest::newRow("missed") << QVariant("F") << S::Missed << "Faltou";
        QTest::newRow("unknown letter") << QVariant("X") << S::Booked << "Marcado";
        QTest::newRow("lower case") << QVariant("c") << S::Booked << "Marcado";
        QTest::newRow("empty") << QVariant("") << S::Booked << "Marcado";
    }
    void codesReadBackAndUnknownValuesReadAsBooked()
    {
        QFETCH(QVariant, stored);
        QFETCH(BookingStatus, read);
        QFETCH(QString, caption);
        QCOMPARE(BookingStatuses::fromCode(stored), read);
        QCOMPARE(BookingStatuses::caption(read), caption);
        // The code of Booked is a null QVariant. The round trip is therefore checked only for
        // known codes and for the null row; for "X", "c" or "" it would give null instead of the
        // stored value.
        if (read != S::Booked || stored.isNull())
            QCOMPARE(BookingStatuses::code(read), stored);
    }

    // Attended is final, and InAttendance can only move on to Attended. Missed can go back to
    // Booked or to Arrived, but not straight into attendance. A change to the same status is
    // refused.
    void changesTheScreensMayOffer_data()
    {
        QTest::addColumn<BookingStatus>("from");
        QTest::addColumn<BookingStatus>("to");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("arrives") << S::Booked << S::Arrived << true;
        QTest::newRow("misses") << S::Booked << S::Missed << true;
        QTest::newRow("arrives late") << S::Missed << S::Arrived << true;
        QTest::newRow("arrival taken back") << S::Arrived << S::Booked << true;
        QTest::newRow("absence taken back") << S::Missed << S::Booked << true;
        QTest::newRow("attendance from booking") << S::Booked << S::InAttendance << true;
        QTest::newRow("attendance from arrival") << S::Arrived << S::InAttendance << true;
        QTest::newRow("attendance ends") << S::InAttendance << S::Attended << true;
        QTest::newRow("same status") << S::Arrived << S::Arrived << false;
        QTest::newRow("booked to booked") << S::Booked << S::Booked << false;
        QTest::newRow("attended without attendance") << S::Arrived << S::Attended << false;
        QTest::newRow("missed into attendance") << S::Missed << S::InAttendance << false;
        QTest::newRow("attendance marked missed") << S::InAttendance << S::Missed << false;
        QTest::newRow("attended reopened") << S::Attended << S::InAttendance << false;
        QTest::newRow("attended taken back") << S::Attended << S::Booked << false;
    }
    void changesTheScreensMayOffer()
    {
        QFETCH(BookingStatus, from);
        QFETCH(BookingStatus, to);
        QFETCH(bool, allowed);
        QCOMPARE(BookingStatuses::allows(from, to), allowed);
    }

    // Two workstations mark the same booking from what each showed: only the first lands.
    void aChangeLandsOnlyFromTheStatusTheScreenShowed()
    {
        const QString name = QStringLiteral("Maria da Silva");
        // The statement updates the row only when the slot, the exact patient name and the
        // expected current status all match. `execute` returns the number of affected rows, so 1
        // means the change landed. The second connection still expects Booked, but the row now
        // holds C, so it gets 0.
        QCOMPARE(front->execute(
                     BookingStatuses::changeStatement(*front, 1, name, S::Booked, S::Arrived)),
                 1u);
        QCOMPARE(status(1), "C");
        QCOMPARE(
            other->execute(BookingStatuses::changeStatement(*other, 1, name, S::Booked, S::Missed)),
            0u);
        QCOMPARE(status(1), "C");
        // Another patient's name, a case-only difference or a free slot match nothing.
        for (const auto &[slot, patient] : {std::pair{1, QStringLiteral("MARIA DA SILVA")},
                                            std::pair{1, QStringLiteral("Maria de Souza")},
                                            std::pair{2, QStringLiteral("Maria da Silva")}})
            QCOMPARE(front->execute(BookingStatuses::changeStatement(*front, slot, patient,
                                                                     S::Arrived, S::InAttendance)),
                     0u);
        // Taking back an arrival stores NULL, which `status` shows as "-".
        QCOMPARE(front->execute(
                     BookingStatuses::changeStatement(*front, 1, name, S::Arrived, S::Booked)),
                 1u);
        QCOMPARE(status(1), "-");
    }

    // The status and its history row are stored together; a refused change writes neither.
    void aChangeAndItsHistoryRowAreOne()
    {
        const QString name = QStringLiteral("Maria da Silva");
        const AgendaHistory::Author desk{3, QStringLiteral("recepcao-1")};
        // `change` returns false when the guarded update matches no row. Trace: Booked to Arrived
        // lands (C); the other workstation's Booked to Missed is refused; Arrived to Booked lands
        // (B); slot 2 has no patient, so it is refused. Only the two changes that landed leave
        // history rows.
        QVERIFY(BookingStatuses::change(*front, 1, name, S::Booked, S::Arrived, desk));
        QVERIFY(!BookingStatuses::change(*other, 1, name, S::Booked, S::Missed, desk));
        QVERIFY(BookingStatuses::change(*front, 1, name, S::Arrived, S::Booked, desk));
        QVERIFY(!BookingStatuses::change(*front, 2, name, S::Booked, S::Arrived, desk));
        QCOMPARE(status(1), "-");
        QCOMPARE(TestDatabase::scalar("select group_concat(concat(acao_historico,'@',id_agenda) "
                                      "order by id_historico) from agenda_historico"),
                 "C@1,B@1");
        // `slotHistory` lists the newest row first and holds the action code in column 1, so "B"
        // comes out as "Situacao retirada" before "C" as "Chegou".
        const auto rows = front->select(AgendaHistory::slotHistory(1));
        QStringList captions;
        for (std::size_t r = 0; r < rows->rowCount(); ++r)
            captions << AgendaHistory::actionCaption(rows->value(r, 1, FieldKind::Text).toString());
        QCOMPARE(captions, (QStringList{"Situacao retirada", "Chegou"}));
        // The history row goes with the change: when it cannot be written, the change is
        // rolled back.
        TestDatabase::run("alter table agenda_historico modify estacao_historico varchar(64) "
                          "not null check (estacao_historico <> 'x')");
        // The new check rejects station "x", so inserting the history row throws. The status stays
        // NULL and the history still has two rows, which shows that the status update is rolled
        // back with it.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 BookingStatuses::change(*front, 1, name, S::Booked, S::Missed,
                                                         {3, QStringLiteral("x")}));
        QCOMPARE(status(1), "-");
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda_historico"), "2");
    }

    void theHistoryCopiesTheSlotWithItsAuthor()
    {
        // Each history row copies the slot's date, time, professional, patient and procedure as
        // they are when written, together with the author's id, the station and an optional
        // reason. The reason's surrounding spaces are trimmed.
        front->execute(AgendaHistory::recordStatement(
            *front, 1, AgendaHistory::cancelled, {3, QStringLiteral("recepcao-1")},
            QStringLiteral("  paciente ligou: viagem  ")));
        // An author of {0, empty} and no reason are stored as NULL user, station and reason, shown
        // as "-" by the query below.
        front->execute(AgendaHistory::recordStatement(*front, 1, QStringLiteral("C"), {0, {}}));
        front->execute(AgendaHistory::recordStatement(*front, 1, AgendaHistory::booked,
                                                      {3, QString(300, QLatin1Char('x'))},
                                                      QString(250, QLatin1Char('y'))));
        // The final field of each row is 1 when `quando_historico` lies within 60 seconds of now,
        // so the time of the change is set by the database when the row is written.
        QCOMPARE(TestDatabase::scalar(
                     "select group_concat(concat_ws('|',acao_historico,id_agenda,data_agenda,"
                     "hora_agenda,id_profissional,id_paciente_agenda,nome_pac_agenda,"
                     "nome_proced_agenda,ifnull(id_usuario_historico,'-'),"
                     "ifnull(estacao_historico,'-'),ifnull(motivo_historico,'-'),"
                     "timestampdiff(second,quando_historico,now()) < 60) order by id_historico "
                     "separator ';') from agenda_historico where id_historico < 3"),
                 "desmarcado|1|2026-12-14|08:00:00|7|21|Maria da Silva|CONSULTA|3|recepcao-1|"
                 "paciente ligou: viagem|1;"
                 "C|1|2026-12-14|08:00:00|7|21|Maria da Silva|CONSULTA|-|-|-|1");
        // A 300-character station and a 250-character reason are stored cut to 64 and 200
        // characters.
        QCOMPARE(TestDatabase::scalar("select concat(char_length(estacao_historico),' ',"
                                      "char_length(motivo_historico)) from agenda_historico "
                                      "where id_historico = 3"),
                 "64 200");
        const auto rows = front->select(AgendaHistory::slotHistory(1));
        QCOMPARE(rows->rowCount(), std::size_t(3));
        QCOMPARE(RowStore::bytes(rows->row(0), 1).toByteArray(), "marcado"); // newest first
        // Column 4 of the oldest row holds the author's name from `c_prof`, found through author
        // id 3.
        QCOMPARE(RowStore::bytes(rows->row(2), 4).toByteArray(), "Ana Recepcao");
    }
};

// QTEST_GUILESS_MAIN runs the tests with a core application only, since nothing here needs a
// screen.
QTEST_GUILESS_MAIN(TestBookingStatus)
#include "tst_bookingstatus.moc"
