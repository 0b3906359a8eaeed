// db/migrations/002-prof-speciality-size.sql on an older database whose professionals'
// speciality columns hold 20 characters.
#include "testdatabase.h"

#include <QTest>

// Runs the speciality-size migration on c_prof tables built in older shapes and checks that column
// type, character set, nullability, default and stored values come out as expected, across two
// runs.
class TestSpecialityMigration : public QObject
{
    Q_OBJECT
    std::unique_ptr<Connection> c;

    // Type, character set, nullability and default of one column of c_prof.
    static QString shape(const char *column)
    {
        // ifnull turns a missing character set or default into '-', so the four parts joined by
        // '|' always line up with the expected strings.
        return TestDatabase::scalar(
            QStringLiteral("select concat_ws('|', column_type, ifnull(character_set_name, '-'), "
                           "is_nullable, ifnull(column_default, '-')) from "
                           "information_schema.columns where table_schema = database() and "
                           "table_name = 'c_prof' and column_name = '%1'")
                .arg(QLatin1String(column)));
    }

private slots:
    // c_prof is dropped so createOlderTables can build it again in the older shape.
    void init()
    {
        c = TestDatabase::connect();
        c->execute("drop table if exists c_prof");
    }
    void cleanup()
    {
        // The full reset gives later tests the normal schema back.
        TestDatabase::reset();
        c.reset();
    }

    void widensOnlyAndKeepsWhatIsStored_data()
    {
        // The same definition replaces both esp_prof and esp_prof2.
        QTest::addColumn<QString>("definition"); // of both columns before
        QTest::addColumn<QString>("after");
        QTest::newRow("varchar 20 with NULLs") << "VARCHAR(20) DEFAULT NULL"
                                               << "varchar(25)|utf8mb4|YES|NULL";
        QTest::newRow("char 20 not null with a default") << "CHAR(20) NOT NULL DEFAULT 'nenhuma'"
                                                         << "char(25)|utf8mb4|NO|'nenhuma'";
        QTest::newRow("its own character set") << "VARCHAR(20) CHARACTER SET latin1 DEFAULT NULL"
                                               << "varchar(25)|latin1|YES|NULL";
        // A column already wider than 25 keeps its width: the migration only widens.
        QTest::newRow("already wider is left alone") << "VARCHAR(40) DEFAULT NULL"
                                                     << "varchar(40)|utf8mb4|YES|NULL";
    }
    void widensOnlyAndKeepsWhatIsStored()
    {
        QFETCH(QString, definition);
        QFETCH(QString, after);
        // Each change swaps a column's 25-character line for the row's older definition, for both
        // speciality columns.
        QList<TestDatabase::SchemaChange> older;
        for (const char *column : {"esp_prof", "esp_prof2"})
            older.append({QStringLiteral("`%1` VARCHAR(25) DEFAULT NULL,").arg(column),
                          QStringLiteral("`%1` %2,").arg(column, definition)});
        const QString missing = TestDatabase::createOlderTables(*c, older);
        // Any text returned is shown as the failure; an empty result is required.
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        // NOT NULL rows store empty strings where the nullable rows store NULL.
        const bool nullable = after.contains(QStringLiteral("|YES|"));
        // Row 1 fills both columns, row 2 leaves both blank and row 3 leaves only the second
        // blank.
        c->execute(QStringLiteral("insert into c_prof (id_prof, nome_prof, esp_prof, esp_prof2) "
                                  "values (1, 'Ana', 'Oftalmologia Clinica', 'Retina'), "
                                  "(2, 'Bia', %1, %1), (3, 'Caio', 'Cornea', %1)")
                       .arg(nullable ? QStringLiteral("NULL") : QStringLiteral("''")));
        // 'Oftalmologia Clinica' is 12 + 1 + 7 = 20 characters, exactly the old size.
        QCOMPARE(TestDatabase::scalar("select char_length(esp_prof) from c_prof where id_prof=1"),
                 "20"); // a name already cut to the old size stays as it is
        // One 'id:esp_prof:esp_prof2' entry per row, ordered by id and with NULL spelled out. Any
        // changed, cut or lost value makes the later comparison fail.
        const QString before = TestDatabase::scalar(
            "select group_concat(concat_ws(':', id_prof, ifnull(esp_prof, 'NULL'), "
            "ifnull(esp_prof2, 'NULL')) order by id_prof separator ',') from c_prof");
        // Both runs must leave the same shape and the same data.
        for (int run = 1; run <= 2; ++run) { // a second run finds nothing to do
            TestDatabase::migrate(*c, "002-prof-speciality-size.sql");
            QCOMPARE(shape("esp_prof"), after);
            QCOMPARE(shape("esp_prof2"), after);
            QCOMPARE(TestDatabase::scalar(
                         "select group_concat(concat_ws(':', id_prof, ifnull(esp_prof, 'NULL'), "
                         "ifnull(esp_prof2, 'NULL')) order by id_prof separator ',') from c_prof"),
                     before);
        }
        // The whole name of the speciality list now fits.
        c->execute("update c_prof set esp_prof = 'Plastica Ocular e Orbitas', "
                   "esp_prof2 = 'Plastica Ocular e Orbitas' where id_prof = 3");
        // 'Plastica Ocular e Orbitas' is 8 + 1 + 6 + 1 + 1 + 1 + 7 = 25 characters, which fits the
        // widened columns.
        QCOMPARE(TestDatabase::scalar("select concat(esp_prof, '/', esp_prof2) from c_prof where "
                                      "id_prof = 3"),
                 "Plastica Ocular e Orbitas/Plastica Ocular e Orbitas");
    }

    // A database built from schema.sql already has the 25-character columns, and the migration
    // leaves them as they are.
    void aNewDatabaseHasTheWideColumns()
    {
        TestDatabase::run(*c, TestDatabase::sourceText("db/schema.sql"));
        QCOMPARE(shape("esp_prof"), "varchar(25)|utf8mb4|YES|NULL");
        TestDatabase::migrate(*c, "002-prof-speciality-size.sql");
        QCOMPARE(shape("esp_prof2"), "varchar(25)|utf8mb4|YES|NULL");
    }
};

QTEST_MAIN(TestSpecialityMigration)
#include "tst_specialitymigration.moc"
