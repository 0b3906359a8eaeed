#include "databaseerror.h"
#include "tdm.h"
#include "testdatabase.h"
#include "transientretry.h"
#include "writerunner.h"

#include <QScopeGuard>
#include <QTest>

// The server refuses a save for the moment (a deadlock, a lock wait, a cluster's
// certification failure): the whole save runs again, so a change that lost the race is
// refused by name on the first press of Salvar, and nothing is ever half stored.
namespace {

const QString changedElsewhere = QStringLiteral("Record not found or changed by another user");
const QString busy = QStringLiteral("O banco de dados esta ocupado com gravacoes de outra estacao "
                                    "e nada foi gravado. Tente novamente.");

// Refuses `times` updates that write mae_pac = 'B' with a deadlock, as a cluster refuses
// the statement after a conflicting commit elsewhere. The count sits in a table outside
// transactions, so the refusal's rollback does not undo it.
void refuseUpdates(int times)
{
    TestDatabase::run(
        QStringLiteral(
            "create table recusa (n int) engine=MyISAM;\n"
            "insert into recusa values (%1);\n"
            "create trigger recusa before update on c_paciente for each row begin "
            "if new.mae_pac = 'B' and (select n from recusa) > 0 then "
            "update recusa set n = n - 1; "
            "signal sqlstate '40001' set mysql_errno = 1213, message_text = 'Deadlock found "
            "when trying to get lock; try restarting transaction'; end if; end")
            .arg(times));
}

QString patients(const QString &column)
{
    return TestDatabase::scalar(
        QStringLiteral("select group_concat(concat(Id_paciente, '=', coalesce(%1, '-')) order by "
                       "Id_paciente) from c_paciente")
            .arg(column));
}

} // namespace

class TestTransientSave : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<Connection> other; // a second workstation
    // What the second workstation does while the save waits to run again (once).
    std::function<void()> meanwhile;
    int pauses = 0;
    TransientRetry::Pause previousPause;

    void searchAll() const
    {
        dm->cds_pac->close();
        dm->sq_pac->setSql(QStringLiteral("select * from c_paciente order by id_paciente"));
        dm->cds_pac->open();
    }

    // Maria (1) gets mother 'A', Bruno (3) mother 'B', in that order.
    void editTwoPatients() const
    {
        searchAll();
        dm->cds_pac->edit();
        dm->cds_pac->setValue("mae_pac", QStringLiteral("A"));
        dm->cds_pac->moveTo(2);
        dm->cds_pac->edit();
        dm->cds_pac->setValue("mae_pac", QStringLiteral("B"));
        dm->cds_pac->post();
    }

private slots:
    void init()
    {
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral(
            "insert into c_paciente (Id_paciente, nome_pac, cpf) values "
            "(1, 'Maria da Silva', '111'), (2, 'ana Souza', '222'), (3, 'Bruno Lima', '333')"));
        dm = TestDatabase::makeDm();
        other = TestDatabase::connect();
        meanwhile = nullptr;
        pauses = 0;
        previousPause = TransientRetry::setPause([this](int) {
            ++pauses;
            if (meanwhile)
                std::exchange(meanwhile, nullptr)();
        });
    }
    void cleanup()
    {
        TransientRetry::setPause(previousPause);
        TestDatabase::run(QStringLiteral("drop trigger if exists recusa;\n"
                                         "drop table if exists recusa"));
        other.reset();
        dm.reset();
    }

    void transientCodes_data()
    {
        QTest::addColumn<unsigned>("code");
        QTest::addColumn<bool>("transient");
        QTest::newRow("deadlock or certification failure") << 1213u << true;
        QTest::newRow("lock wait time-out") << 1205u << true;
        QTest::newRow("node not ready") << 1047u << true;
        QTest::newRow("error during COMMIT") << 1180u << true;
        QTest::newRow("server gone away: outcome unknown") << 2006u << false;
        QTest::newRow("duplicate key") << 1062u << false;
        QTest::newRow("no code") << 0u << false;
    }
    void transientCodes()
    {
        QFETCH(unsigned, code);
        QFETCH(bool, transient);
        QCOMPARE(DatabaseError::isTransientCode(code), transient);
        QCOMPARE(DatabaseError("E", "x", "m", code).isTransient(), transient);
    }

    // Meanwhile the second workstation changes Maria: the save's second run finds her row
    // changed and refuses her change by name; Bruno's is stored; nothing of the first run
    // counts.
    void aRefusalForTheMomentRunsTheWholeSaveAgain_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::newRow("deadlock on the statement after a write") << "deadlock";
        QTest::newRow("lock wait on a row another workstation holds") << "lock wait";
    }
    void aRefusalForTheMomentRunsTheWholeSaveAgain()
    {
        QFETCH(QString, refusal);
        editTwoPatients();
        if (refusal == QLatin1String("deadlock")) {
            refuseUpdates(1);
            meanwhile = [this] {
                other->execute(QStringLiteral("update c_paciente set cpf='999' where "
                                              "Id_paciente=1"));
            };
        } else {
            other->execute(QStringLiteral("START TRANSACTION"));
            other->select(
                QStringLiteral("select * from c_paciente where Id_paciente=3 for update"));
            dm->my_tolvana.execute(QStringLiteral("set session innodb_lock_wait_timeout=1"));
            meanwhile = [this] {
                other->execute(QStringLiteral("update c_paciente set cpf='999' where "
                                              "Id_paciente=1"));
                other->execute(QStringLiteral("COMMIT"));
            };
        }

        const QList<ClientDataSet::Rejected> rejected = dm->cds_pac->applyUpdates();
        QCOMPARE(pauses, 1);
        QCOMPARE(rejected.size(), 1);
        QCOMPARE(rejected[0].reason, changedElsewhere);
        QCOMPARE(rejected[0].values.value("Id_paciente").toInt(), 1);
        QCOMPARE(rejected[0].values.value("mae_pac").toString(), QStringLiteral("A"));
        QCOMPARE(dm->cds_pac->changeCount(), 1);
        QCOMPARE(patients("mae_pac"), QStringLiteral("1=-,2=-,3=B"));
        QCOMPARE(patients("cpf"), QStringLiteral("1=999,2=222,3=333"));
    }

    // The rows stored by a save are read back to be kept as fetched; when that fails the
    // save fails whole instead of counting unread rows as stored.
    void aFailingReadBackFailsTheWholeSave()
    {
        dm->cds_pac->close();
        dm->sq_pac->setSql(
            QStringLiteral("select c_paciente.*, 1 as extra from c_paciente order by id_paciente"));
        dm->cds_pac->open();
        dm->cds_pac->edit();
        dm->cds_pac->setValue("mae_pac", QStringLiteral("A"));
        dm->cds_pac->append();
        dm->cds_pac->setValue("nome_pac", QStringLiteral("Zeca Novo"));
        dm->cds_pac->post();
        try {
            dm->cds_pac->applyUpdates();
            QFAIL("the save should have failed with its read-back");
        } catch (const DatabaseError &e) {
            QVERIFY2(!e.isConnectionLost() && !e.isTransient(), qPrintable(e.message()));
        }
        QCOMPARE(pauses, 0);
        QCOMPARE(dm->cds_pac->changeCount(), 2);
        QCOMPARE(patients("mae_pac"), QStringLiteral("1=-,2=-,3=-"));
    }

    // Refused on every run: the user reads a plain message, nothing is stored, every change
    // stays pending.
    void refusalsThatGoOnEndInAPlainMessage_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("save") << true;
        QTest::newRow("statement in autocommit") << false;
    }
    void refusalsThatGoOnEndInAPlainMessage()
    {
        QFETCH(bool, inTransaction);
        refuseUpdates(100);
        editTwoPatients();
        try {
            if (inTransaction)
                dm->cds_pac->applyUpdates();
            else
                runWrite(dm->my_tolvana,
                         {.name = QStringLiteral("mother"),
                          .statement = QStringLiteral(
                              "update c_paciente set mae_pac='B' where Id_paciente=2")});
            QFAIL("the refusals should have gone out");
        } catch (const DatabaseError &e) {
            QCOMPARE(e.message(), busy);
            QVERIFY(!e.isConnectionLost());
        }
        QCOMPARE(pauses, TransientRetry::maxRuns - 1);
        QCOMPARE(TestDatabase::scalar("select n from recusa"),
                 QString::number(100 - TransientRetry::maxRuns));
        QCOMPARE(dm->cds_pac->changeCount(), 2);
        QCOMPARE(patients("mae_pac"), QStringLiteral("1=-,2=-,3=-"));
    }

    // Pauses grow and stay short: tens of milliseconds to a couple of hundred.
    void pausesGrowAndStayShort()
    {
        for (int run = 2; run <= TransientRetry::maxRuns; ++run) {
            const int base = 20 << (run - 2);
            for (int i = 0; i < 50; ++i) {
                const int ms = TransientRetry::pauseBefore(run);
                QVERIFY(ms >= base / 2 && ms < base * 3 / 2);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTransientSave)
#include "tst_transientsave.moc"
