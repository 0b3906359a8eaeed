// db/migrations/001-agenda-unique-slot.sql on an older database whose agenda index is not
// unique and already holds duplicate slots.
#include "databaseerror.h"
#include "slotgenerator.h"
#include "testdatabase.h"

#include <QTest>

namespace {

// Runs the query and joins the first column of every row with commas, writing NULL for null cells,
// so rows 1, null, 3 read "1,NULL,3" and an empty result reads as an empty string.
QString column(Connection &c, const QString &sql)
{
    QStringList values;
    const auto rows = c.select(sql);
    for (std::size_t i = 0; i < rows->rowCount(); ++i)
        values.append(RowStore::isNull(rows->row(i), 0)
                          ? QStringLiteral("NULL")
                          : RowStore::bytes(rows->row(i), 0).toByteArray());
    return values.join(QLatin1Char(','));
}

// Gives "1" while the slot index is not unique and "0" once it is. The distinct folds the
// per-column rows of a multi-column index into one value, and a missing index gives an empty
// string.
QString keyState(Connection &c)
{
    return column(c, "select distinct non_unique from information_schema.statistics where "
                     "table_schema=database() and table_name='agenda' and "
                     "index_name='agenda_prof_data_hora'");
}

// The agenda as older databases made it: its slot index not unique.
const TestDatabase::SchemaChange nonUniqueKey{QStringLiteral("UNIQUE KEY `agenda_prof_data_hora`"),
                                              QStringLiteral("KEY `agenda_prof_data_hora`")};

} // namespace

class TestSlotMigration : public QObject
{
    Q_OBJECT
    std::unique_ptr<Connection> c;

    // Applies the migration script to the test's own connection. Tests may call it more than once
    // to show that a repeat is harmless.
    void migrate() { TestDatabase::migrate(*c, "001-agenda-unique-slot.sql"); }

private slots:
    // Each test gets a new connection and starts with neither table, so nothing a previous test
    // built affects the migration.
    void init()
    {
        c = TestDatabase::connect();
        c->execute("set session sql_mode = ''"); // zero dates, as old databases hold them
        c->execute("drop table if exists agenda_duplicados");
        c->execute("drop table if exists agenda");
    }
    // The duplicates table is dropped on this connection before the shared reset, and only then is
    // the connection released.
    void cleanup()
    {
        c->execute("drop table if exists agenda_duplicados");
        TestDatabase::reset();
        c.reset();
    }

    // Each group of rows sharing date, hour and professional keeps one row: the booked one, or
    // else the lowest id. So 1,2,3 keeps 3; 4,5 keeps 4; 6,7, both booked, keeps 6; 11,12 keeps
    // 11. Row 8 is alone for professional 8. Rows 9 and 10 both stay because their hour is NULL,
    // and NULLs never collide in a unique key. Each removed row is moved to agenda_duplicados.
    void duplicatesGoKeepingTheBookedOrTheFirstAndTheKeyBecomesUnique()
    {
        // An empty result means the older tables were created without error.
        QCOMPARE(TestDatabase::createOlderTables(*c, {nonUniqueKey}), QString());
        // Confirms the starting point really is the non-unique index, so the test is not passing
        // against an already migrated table.
        QCOMPARE(keyState(*c), "1");
        c->execute("insert into agenda (id_agenda,data_agenda,hora_agenda,id_profissional,"
                   "nome_pac_agenda) values "
                   "(1,'2024-03-04','08:00',7,null),(2,'2024-03-04','08:00',7,null),"
                   "(3,'2024-03-04','08:00',7,'MARIA')," // the booked one stays
                   "(4,'2024-03-04','09:00',7,null),(5,'2024-03-04','09:00',7,null),"
                   "(6,'2024-03-04','10:00',7,'ANA'),(7,'2024-03-04','10:00',7,'JOSE'),"
                   "(8,'2024-03-04','10:00',8,null)," // another professional
                   "(9,'2024-03-04',null,7,null),(10,'2024-03-04',null,7,null),"
                   "(11,'0000-00-00','08:00',7,null),(12,'0000-00-00','08:00',7,null)");
        // Both runs must give the same rows in both tables. A repeat must not move rows again, and
        // it must not fail because agenda_duplicados already exists.
        for (int run = 1; run <= 2; ++run) { // a second run finds nothing to do
            migrate();
            QCOMPARE(keyState(*c), "0");
            QCOMPARE(column(*c, "select id_agenda from agenda order by id_agenda"),
                     "3,4,6,8,9,10,11");
            QCOMPARE(column(*c, "select id_agenda from agenda_duplicados order by id_agenda"),
                     "1,2,5,7,12");
        }
        // Moved rows keep their data, so a booking that loses its slot (JOSE, id 7) can still be
        // found.
        QCOMPARE(column(*c, "select nome_pac_agenda from agenda_duplicados where id_agenda=7"),
                 "JOSE");
        // After the migration, 09:00 for professional 7 collides with the kept row 4 and the
        // database rejects it.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 c->execute("insert into agenda (data_agenda,hora_agenda,"
                                            "id_profissional) values ('2024-03-04','09:00',7)"));
    }

    // The generator must skip existing slots without help from a unique key. Two days, each with
    // 08:00 to 10:00 every 30 minutes, give 5 slots a day, so 10 rows. A second run that added
    // rows would give 20.
    void beforeTheMigrationAGenerationStillAddsEachSlotOnce()
    {
        QCOMPARE(TestDatabase::createOlderTables(*c, {nonUniqueKey}), QString());
        GenerationInputs in;
        in.professional = 7;
        in.first = QDate(2024, 3, 4);
        in.last = QDate(2024, 3, 5);
        in.weekdays.fill(true);
        in.startHour = 8;
        in.endHour = 10;
        in.intervalMinutes = 30;
        for (int run = 0; run < 2; ++run)
            SlotGeneration(*c, in).run({});
        QCOMPARE(column(*c, "select count(*) from agenda"), "10");
    }

    void aDatabaseMadeWithTheKeyIsLeftAsItIs()
    {
        // A database built from the current schema already has the unique key.
        TestDatabase::run(*c, TestDatabase::sourceText("db/schema.sql"));
        c->execute("insert into agenda (data_agenda,hora_agenda,id_profissional) values "
                   "('2024-03-04','08:00',7)");
        migrate();
        QCOMPARE(keyState(*c), "0");
        QCOMPARE(column(*c, "select count(*) from agenda"), "1");
        // The migration finds no duplicates here and must not leave a duplicates table behind.
        QCOMPARE(column(*c, "select count(*) from information_schema.tables where "
                            "table_schema=database() and table_name='agenda_duplicados'"),
                 "0");
    }
};

QTEST_GUILESS_MAIN(TestSlotMigration)
#include "tst_slotmigration.moc"
