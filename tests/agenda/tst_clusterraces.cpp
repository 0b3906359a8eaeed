#include "databaseerror.h"
#include "slotbooking.h"
#include "slotgenerator.h"
#include "tdm.h"
#include "testcluster.h"
#include "testdatabase.h"

#include <QTest>
#include <latch>
#include <thread>

// Two workstations on two nodes of the cluster do the same thing at the same moment: each
// one's outcome is the one it is told, and the database keeps its rules.
namespace {

const QString changedElsewhere = QStringLiteral("Record not found or changed by another user");

// What one workstation's action ended in: nothing thrown, or the error's text.
struct Outcome
{
    QString error;
    bool ok() const { return error.isNull(); }
};

// Runs both actions at the same moment, each on a thread of its own.
template <typename A, typename B> std::pair<Outcome, Outcome> atOnce(A first, B second)
{
    std::latch start(2);
    const auto run = [&start](auto &action, Outcome &outcome) {
        start.arrive_and_wait();
        try {
            action();
        } catch (const DatabaseError &e) {
            outcome.error = e.message();
        } catch (const std::exception &e) {
            outcome.error = QString::fromUtf8(e.what());
        }
    };
    Outcome a, b;
    std::thread other([&] { run(second, b); });
    run(first, a);
    other.join();
    return {a, b};
}

int count(const QString &sql)
{
    return TestDatabase::scalar(sql).toInt();
}

} // namespace

class TestClusterRaces : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(TestCluster::nodeCount() >= 2);
        TestDatabase::reset();
    }

    // Every round both workstations save the same patient: the one whose value the database
    // holds was told it saved, the other was told the record changed elsewhere, at the first
    // press. Nothing is lost without a word.
    void patientSavedOnTwoNodes()
    {
        TestDatabase::run(QStringLiteral("insert into c_paciente (nome_pac) values ('Paciente')"));
        const QString id = TestDatabase::scalar(QStringLiteral("select max(Id_paciente) from "
                                                               "c_paciente"));
        Tdm first(TestCluster::onNode(1));
        Tdm second(TestCluster::onNode(2));
        QCOMPARE(TestCluster::nodeOf(first.my_tolvana), 1);
        QCOMPARE(TestCluster::nodeOf(second.my_tolvana), 2);
        const auto edit = [&](Tdm &dm, const QString &city) {
            dm.cds_pac->close();
            dm.sq_pac->setSql(QStringLiteral("select * from c_paciente where Id_paciente=") + id);
            dm.cds_pac->open();
            dm.cds_pac->edit();
            dm.cds_pac->setValue(QStringLiteral("cidade_pac"), city);
            dm.cds_pac->post();
        };
        int refused = 0;
        for (int round = 0; round < 30; ++round) {
            const QString firstCity = QStringLiteral("Primeira %1").arg(round);
            const QString secondCity = QStringLiteral("Segunda %1").arg(round);
            edit(first, firstCity);
            edit(second, secondCity);
            QList<ClientDataSet::Rejected> firstRefusals, secondRefusals;
            const auto [a, b] = atOnce([&] { firstRefusals = first.cds_pac->applyUpdates(); },
                                       [&] { secondRefusals = second.cds_pac->applyUpdates(); });
            QVERIFY2(a.ok(), qPrintable(a.error));
            QVERIFY2(b.ok(), qPrintable(b.error));
            const QString stored = TestDatabase::scalar(
                QStringLiteral("select cidade_pac from c_paciente where Id_paciente=") + id);
            for (const auto &[city, refusals] :
                 {std::pair{firstCity, firstRefusals}, std::pair{secondCity, secondRefusals}}) {
                if (refusals.isEmpty()) {
                    QVERIFY2(stored == city, qPrintable(QStringLiteral("round %1: %2 was saved, "
                                                                       "the database holds %3")
                                                            .arg(round)
                                                            .arg(city, stored)));
                } else {
                    QCOMPARE(refusals.size(), 1);
                    QCOMPARE(refusals.first().reason, changedElsewhere);
                    ++refused;
                }
            }
            QVERIFY2(stored == firstCity || stored == secondCity, qPrintable(stored));
        }
        qInfo("%d of 30 rounds had a refusal", refused);
    }

    // Both workstations book the same slot: one gets it, the other is told it is taken.
    // The cluster's own retry of refused statements is off, as a busy clinic may find it.
    void bookingRaceOnTwoNodes()
    {
        const QStringList noRetry{QStringLiteral("set session wsrep_retry_autocommit=0")};
        auto first = TestCluster::connect(1, noRetry);
        auto second = TestCluster::connect(2, noRetry);
        TestDatabase::run(
            QStringLiteral("insert into agenda (data_agenda,hora_agenda,id_profissional) select "
                           "'2025-03-10', sec_to_time(8*3600 + seq*900), 1 from seq_0_to_29"));
        const auto freeSlots = first->select(QStringLiteral("select id_agenda from agenda"));
        for (std::size_t i = 0; i < freeSlots->rowCount(); ++i) {
            const int slot = freeSlots->value(i, 0, FieldKind::Integer).toInt();
            bool firstBooked = false, secondBooked = false;
            const auto [a, b] = atOnce(
                [&] { firstBooked = SlotBooking::book(*first, slot, "PRIMEIRA", QString()); },
                [&] { secondBooked = SlotBooking::book(*second, slot, "SEGUNDA", QString()); });
            QVERIFY2(a.ok(), qPrintable(a.error));
            QVERIFY2(b.ok(), qPrintable(b.error));
            QVERIFY2(firstBooked != secondBooked, qPrintable(QString::number(slot)));
            QCOMPARE(TestDatabase::scalar(
                         QStringLiteral("select nome_pac_agenda from agenda where id_agenda=%1")
                             .arg(slot)),
                     firstBooked ? QStringLiteral("PRIMEIRA") : QStringLiteral("SEGUNDA"));
        }
    }

    // A slot booked on one node shows at once in the day list that another workstation reads
    // on another node.
    void readOnAnotherNodeSeesTheLastCommit()
    {
        auto first = TestCluster::connect(1);
        auto second = TestCluster::connect(2);
        TestDatabase::run(
            QStringLiteral("insert into agenda (data_agenda,hora_agenda,id_profissional) select "
                           "'2025-03-10', sec_to_time(8*3600 + seq*60), 1 from seq_0_to_199"));
        const auto freeSlots = first->select(QStringLiteral("select id_agenda from agenda"));
        for (std::size_t i = 0; i < freeSlots->rowCount(); ++i) {
            const int slot = freeSlots->value(i, 0, FieldKind::Integer).toInt();
            QVERIFY(SlotBooking::book(*first, slot, "PACIENTE", QString()));
            const auto rows = second->select(
                QStringLiteral("select nome_pac_agenda from agenda where id_agenda=%1").arg(slot));
            QCOMPARE(rows->value(0, 0, FieldKind::Text).toString(), QStringLiteral("PACIENTE"));
        }
    }

    // Both workstations generate the same month of the same professional at once.
    void slotGenerationOnTwoNodes()
    {
        GenerationInputs in;
        in.professional = 5;
        in.first = QDate(2025, 3, 1);
        in.last = QDate(2025, 3, 31);
        in.weekdays.fill(true);
        in.startHour = 8;
        in.endHour = 18;
        in.intervalMinutes = 15;
        auto first = TestCluster::connect(1);
        auto second = TestCluster::connect(2);
        SlotGeneration one(*first, in, 40);
        SlotGeneration other(*second, in, 40);
        const auto [a, b] = atOnce([&] { one.run({}); }, [&] { other.run({}); });
        QVERIFY2(a.ok(), qPrintable(a.error));
        QVERIFY2(b.ok(), qPrintable(b.error));
        QCOMPARE(count(QStringLiteral("select count(*) from agenda")), int(one.total()));
        QCOMPARE(count(QStringLiteral("select count(*) from (select 1 from agenda group by "
                                      "id_profissional, data_agenda, hora_agenda having "
                                      "count(*) > 1) twice")),
                 0);
    }
};

QTEST_GUILESS_MAIN(TestClusterRaces)
#include "tst_clusterraces.moc"
