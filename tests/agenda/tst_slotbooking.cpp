/*
 * Tests for SlotBooking against a live database. A booking or unbooking changes a slot row only
 * when the row is in the state the caller expects; otherwise it returns false and changes nothing.
 * Before each test the data is reset to one free slot, id 1. The column helper reads one column of
 * a slot and shows NULL as '<livre>'. The cases cover the history rows, the exact statement text
 * (escaping and the 70-character cut included), two threads racing for the same slots, stale
 * unbooks, resending after a lock wait through TransientRetry's pause hook, and the refusal of a
 * blank name.
 */
#include "inputerror.h"
#include "slotbooking.h"
#include "testdatabase.h"
#include "transientretry.h"
#include "writerunner.h"

#include <QScopeGuard>
#include <QTest>
#include <array>
#include <barrier>
#include <thread>
#include <vector>

namespace {

// NULL is turned into '<livre>' so that a free column stands apart from an empty string. The name
// is pasted into the SQL unquoted, so it must be a column name.
QString column(const QString &name, int idAgenda)
{
    return TestDatabase::scalar(QStringLiteral("select coalesce(%1,'<livre>') from agenda where "
                                               "id_agenda = %2")
                                    .arg(name)
                                    .arg(idAgenda));
}

} // namespace

class TestSlotBooking : public QObject
{
    Q_OBJECT

    std::unique_ptr<Connection> connection;

private slots:
    // One connection serves the whole run. init resets the data before each test, so each test
    // starts from a single free slot: id 1, 08:00 on 2024-03-04, professional 7.
    void initTestCase() { connection = TestDatabase::connect(); }
    void init()
    {
        TestDatabase::reset();
        TestDatabase::run("insert into agenda (id_agenda,data_agenda,hora_agenda,id_profissional) "
                          "values (1,'2024-03-04','08:00:00',7)");
    }

    // A booking holds the patient's number; each booking, cancellation and undo leaves its
    // history row with it, and a refused one leaves none.
    void bookingsKeepTheNumberAndTheirHistory()
    {
        const WriteRunner writes(*connection);
        const AgendaHistory::Author desk{3, QStringLiteral("recepcao")};
        QVERIFY(SlotBooking::book(writes, {1, 301, "JOSE", "CONSULTA"}, desk));
        QCOMPARE(column("id_paciente_agenda", 1), "301");
        // The second booking is refused because the slot already holds JOSE. The unbook that names
        // ANA is refused because ANA is not the booked patient.
        QVERIFY(!SlotBooking::book(writes, {1, 302, "ANA", ""}, desk));
        QVERIFY(!SlotBooking::unbook(writes, 1, "ANA", desk));
        // The reason "viagem" is stored only in the history row. The other rows have none, and
        // ifnull shows them as '-'.
        QVERIFY(SlotBooking::unbook(writes, 1, "JOSE", desk, "viagem"));
        QCOMPARE(column("id_paciente_agenda", 1), "<livre>");
        // AgendaHistory::undone makes this booking's history action "desfeito" instead of
        // "marcado".
        QVERIFY(
            SlotBooking::book(writes, {1, 301, "JOSE", "CONSULTA"}, desk, AgendaHistory::undone));
        // Ordering by id_historico lists the rows in the order they were written. Exactly three
        // rows appear, so the two refused calls wrote no history.
        QCOMPARE(TestDatabase::scalar(
                     "select group_concat(concat_ws('|',acao_historico,id_paciente_agenda,"
                     "nome_pac_agenda,id_usuario_historico,ifnull(motivo_historico,'-')) order by "
                     "id_historico separator ';') from agenda_historico"),
                 "marcado|301|JOSE|3|-;desmarcado|301|JOSE|3|viagem;desfeito|301|JOSE|3|-");
    }

    void statementsHaveTheirExactText_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        const QString seventy(70, QLatin1Char('a'));
        // The emoji at the cut, used to show that cutting at 70 characters never splits it.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        // The id is quoted as a string, an empty procedure becomes null, and with no number given
        // id_paciente_agenda is null. The clause "nome_pac_agenda is null" is what makes booking a
        // taken slot match no row.
        QTest::newRow("book")
            << SlotBooking::bookStatement(*connection, 12, "JOSE DA SILVA", "CONSULTA")
            << "update agenda set id_paciente_agenda=null, nome_pac_agenda='JOSE DA SILVA', "
               "nome_proced_agenda='CONSULTA', "
               "situacao_agenda=null where id_agenda='12' and nome_pac_agenda is null";
        QTest::newRow("with the patient's number")
            << SlotBooking::bookStatement(*connection, 12, "JOSE DA SILVA", "", 301)
            << "update agenda set id_paciente_agenda=301, nome_pac_agenda='JOSE DA SILVA', "
               "nome_proced_agenda=null, situacao_agenda=null where id_agenda='12' and "
               "nome_pac_agenda is null";
        // Each single quote and each backslash gets a backslash in front of it.
        QTest::newRow("quote and backslash escaped")
            << SlotBooking::bookStatement(*connection, 3, "JOAO D'AVILA", "A\\B")
            << "update agenda set id_paciente_agenda=null, nome_pac_agenda='JOAO D\\'AVILA', "
               "nome_proced_agenda='A\\\\B', "
               "situacao_agenda=null where id_agenda='3' and nome_pac_agenda is null";
        QTest::newRow("75 characters cut to 70")
            << SlotBooking::bookStatement(*connection, 3, seventy + "bcdef", seventy + "ghijk")
            << "update agenda set id_paciente_agenda=null, nome_pac_agenda='" + seventy +
                   "', nome_proced_agenda='" + seventy +
                   "', situacao_agenda=null where id_agenda='3' and nome_pac_agenda is null";
        // The emoji counts as one character. In the name, 69 'a' plus the emoji make 70, so only
        // "b" is cut. In the procedure the emoji is the 71st character, so it is dropped whole.
        QTest::newRow("emoji at the cut kept whole")
            << SlotBooking::bookStatement(*connection, 3, seventy.left(69) + emoji + "b",
                                          seventy.left(70) + emoji)
            << "update agenda set id_paciente_agenda=null, nome_pac_agenda='" + seventy.left(69) +
                   emoji + "', nome_proced_agenda='" + seventy +
                   "', situacao_agenda=null where id_agenda='3' and "
                   "nome_pac_agenda is null";
        // The binary collation makes the name comparison case- and accent-exact, which is why the
        // lowercase unbook further down is refused.
        QTest::newRow("unbook")
            << SlotBooking::unbookStatement(*connection, 12, "JOAO D'AVILA")
            << "update agenda set id_paciente_agenda=null, nome_pac_agenda=null, "
               "nome_proced_agenda=null, "
               "situacao_agenda=null where "
               "id_agenda='12' and nome_pac_agenda = 'JOAO D\\'AVILA' collate utf8mb4_bin";
        // The name is cut to 70 characters, as a booking stores it, so the unbook matches the
        // stored truncated name.
        QTest::newRow("unbook of a long name cut like the booking")
            << SlotBooking::unbookStatement(*connection, 12, seventy + "bcdef")
            << "update agenda set id_paciente_agenda=null, nome_pac_agenda=null, "
               "nome_proced_agenda=null, "
               "situacao_agenda=null where "
               "id_agenda='12' and nome_pac_agenda = '" +
                   seventy + "' collate utf8mb4_bin";
    }
    void statementsHaveTheirExactText()
    {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }

    void twoWorkstationsNeverBothBookASlot()
    {
        constexpr int rounds = 200;
        QString values;
        // The first value has no leading comma. For example, i=0 gives
        // "(100,'2024-03-05',sec_to_time(0),7)" and i=1 gives
        // ",(101,'2024-03-05',sec_to_time(60),7)", so the 200 slots, ids 100 to 299, are one
        // minute apart.
        for (int i = 0; i < rounds; ++i)
            values += QStringLiteral("%1(%2,'2024-03-05',sec_to_time(%3),7)")
                          .arg(i ? "," : "")
                          .arg(100 + i)
                          .arg(i * 60);
        TestDatabase::run("insert into agenda (id_agenda,data_agenda,hora_agenda,id_profissional) "
                          "values " +
                          values);

        const std::array<QString, 2> names = {QStringLiteral("ANA PEREIRA"),
                                              QStringLiteral("BRUNO LIMA")};
        // Each thread appends only to its own entry of won and failure, so the two threads share
        // no element and need no lock.
        std::array<std::vector<char>, 2> won;
        std::array<QString, 2> failure;
        // Both threads wait at the barrier at the start of every round, so each pair of bookings
        // of the same slot is sent at about the same moment.
        std::barrier start(2);
        auto station = [&](int who) {
            try {
                const std::unique_ptr<Connection> own = TestDatabase::connect();
                for (int i = 0; i < rounds; ++i) {
                    start.arrive_and_wait();
                    won[who].push_back(SlotBooking::book(*own, 100 + i, names[who], "CONSULTA"));
                }
            } catch (const std::exception &e) {
                failure[who] = QString::fromUtf8(e.what());
                // A failing thread leaves the barrier, so the other thread's arrive_and_wait does
                // not block forever waiting for it.
                start.arrive_and_drop();
            }
        };
        std::thread first(station, 0);
        std::thread second(station, 1);
        first.join();
        second.join();
        QCOMPARE(failure[0], QString());
        QCOMPARE(failure[1], QString());
        QCOMPARE(int(won[0].size()), rounds);
        QCOMPARE(int(won[1].size()), rounds);
        for (int i = 0; i < rounds; ++i) {
            // In each round exactly one thread wins, and the slot holds the winner's name.
            QVERIFY2(won[0][i] != won[1][i], qPrintable(QString::number(i)));
            QCOMPARE(column("nome_pac_agenda", 100 + i), names[won[0][i] ? 0 : 1]);
        }
    }

    void bookingATakenSlotIsRefused()
    {
        QVERIFY(SlotBooking::book(*connection, 1, "ANA PEREIRA", "CONSULTA"));
        // The refused booking leaves the first booking's name and procedure untouched.
        QVERIFY(!SlotBooking::book(*connection, 1, "BRUNO LIMA", "RETORNO"));
        QCOMPARE(column("nome_pac_agenda", 1), "ANA PEREIRA");
        QCOMPARE(column("nome_proced_agenda", 1), "CONSULTA");
    }

    void unbookFreesOnlyTheBookingItSaw()
    {
        QVERIFY(SlotBooking::book(*connection, 1, "MARIA SOUZA", "CONSULTA"));
        // Another workstation freed it and booked someone else meanwhile.
        const std::unique_ptr<Connection> other = TestDatabase::connect();
        QVERIFY(SlotBooking::unbook(*other, 1, "MARIA SOUZA"));
        QVERIFY(SlotBooking::book(*other, 1, "MARIO SOUZA", "RETORNO"));

        // This unbook is stale: the row now holds MARIO, so the name no longer matches and nothing
        // is freed.
        QVERIFY(!SlotBooking::unbook(*connection, 1, "MARIA SOUZA"));
        // The name differs only in case, and the binary comparison still refuses it.
        QVERIFY(!SlotBooking::unbook(*connection, 1, "mario souza"));
        QCOMPARE(column("nome_pac_agenda", 1), "MARIO SOUZA");
        QCOMPARE(column("nome_proced_agenda", 1), "RETORNO");

        QVERIFY(SlotBooking::unbook(*connection, 1, "MARIO SOUZA"));
        QCOMPARE(column("nome_pac_agenda", 1), "<livre>");
        QCOMPARE(column("nome_proced_agenda", 1), "<livre>");
        // The slot is already free, so a second unbook matches no row.
        QVERIFY(!SlotBooking::unbook(*connection, 1, "MARIO SOUZA"));
    }

    // The server refuses the booking for the moment (here a lock wait on the slot another
    // workstation holds): the booking did not take effect and is sent again after a pause.
    // When the slot was taken meanwhile it matches no row and the screen says so.
    void aBookingRefusedForTheMomentIsSentAgain_data()
    {
        QTest::addColumn<bool>("takenMeanwhile");
        QTest::newRow("slot still free") << false;
        QTest::newRow("slot taken meanwhile") << true;
    }
    void aBookingRefusedForTheMomentIsSentAgain()
    {
        QFETCH(bool, takenMeanwhile);
        const std::unique_ptr<Connection> own = TestDatabase::connect();
        const std::unique_ptr<Connection> other = TestDatabase::connect();
        // A one-second lock wait makes our blocked update fail quickly, while the other connection
        // holds the row lock of slot 1 in its open transaction.
        own->execute(QStringLiteral("set session innodb_lock_wait_timeout=1"));
        other->execute(QStringLiteral("START TRANSACTION"));
        other->select(QStringLiteral("select * from agenda where id_agenda=1 for update"));
        int pauses = 0;
        // Only the first pause acts. It books the slot through the still-open transaction when the
        // case asks for that, then commits and so releases the lock before the resend. The pause
        // number passed in is ignored.
        const TransientRetry::Pause previous = TransientRetry::setPause([&](int) {
            if (++pauses > 1)
                return;
            if (takenMeanwhile)
                SlotBooking::book(*other, 1, "BRUNO LIMA", "RETORNO");
            other->execute(QStringLiteral("COMMIT"));
        });
        // The previous pause is restored even when a QCOMPARE returns early, so later tests keep
        // the normal pause.
        const auto restore = qScopeGuard([&] { TransientRetry::setPause(previous); });
        // When the slot was taken meanwhile, the resent update matches no row and book returns
        // false.
        QCOMPARE(SlotBooking::book(*own, 1, "ANA PEREIRA", "CONSULTA"), !takenMeanwhile);
        // Exactly one pause means one refusal followed by one resend.
        QCOMPARE(pauses, 1);
        QCOMPARE(column("nome_pac_agenda", 1), takenMeanwhile ? "BRUNO LIMA" : "ANA PEREIRA");
    }

    void blankNameIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << QStringLiteral("   ");
        QTest::newRow("tab") << QStringLiteral("\t");
    }
    void blankNameIsRefused()
    {
        QFETCH(QString, name);
        try {
            // A blank name, whether empty, spaces only or a tab, throws InputError. QFAIL is
            // reached only if nothing was thrown.
            SlotBooking::book(*connection, 1, name, "CONSULTA");
            QFAIL("booked a patient without a name");
        } catch (const InputError &e) {
            QCOMPARE(e.message(), "Paciente sem nome nao pode ser agendado.");
        }
        // The slot is still free, so the refusal came before any write.
        QCOMPARE(column("nome_pac_agenda", 1), "<livre>");
    }
};

QTEST_GUILESS_MAIN(TestSlotBooking)
#include "tst_slotbooking.moc"
