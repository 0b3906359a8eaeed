// db/migrations/004-agenda-patient-status.sql on an older database whose bookings hold only
// the patient's name.
#include "testdatabase.h"

#include <QFile>
#include <QTest>

namespace {

// Reads a file of the source tree as UTF-8 text. A missing file stops the whole run with qFatal
// rather than failing one case, because every case needs the migration script.
QString sourceText(const QString &relative)
{
    QFile file(TestDatabase::sourcePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("%s not found", qPrintable(relative));
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestAgendaPatientMigration : public QObject
{
    Q_OBJECT
    std::unique_ptr<Connection> c;

    // Runs the whole script on this case's own connection `c`, so the empty sql_mode set in init,
    // which allows the zero date of slot 6, also applies to the migration's statements.
    void migrate()
    {
        TestDatabase::run(*c, sourceText("db/migrations/004-agenda-patient-status.sql"));
    }

    // "id:number" for every slot, by id.
    static QString numbers()
    {
        // ifnull turns a null patient id into '-', so free and unmatched slots still show up in
        // the list. After init and one migration this reads "1:10,2:-,3:13,4:-,5:-,6:10".
        return TestDatabase::scalar(
            "select group_concat(concat(id_agenda, ':', ifnull(id_paciente_agenda, '-')) "
            "order by id_agenda) from agenda");
    }

private slots:
    // Rebuilds agenda in its older shape, with no patient id and no status column. The history
    // table is dropped first, so the migration has to create it; the first case writes to it after
    // migrating.
    void init()
    {
        TestDatabase::reset();
        c = TestDatabase::connect();
        c->execute("set session sql_mode = ''"); // zero dates, as old databases hold them
        c->execute("drop table if exists agenda_historico");
        c->execute("drop table agenda");
        c->execute("create table agenda (id_agenda int not null auto_increment, data_agenda "
                   "date default null, hora_agenda time default null, id_profissional int "
                   "default null, nome_pac_agenda varchar(70) default null, nome_proced_agenda "
                   "varchar(70) default null, primary key (id_agenda), unique key "
                   "agenda_prof_data_hora (id_profissional, data_agenda, hora_agenda)) "
                   "engine=InnoDB default charset=utf8mb4 collate=utf8mb4_unicode_ci");
        // Ids 11 and 12 share one name, and 13 and 14 differ only in case. The expected "3:13"
        // shows that a name is matched with its case, while a name held by two patients stays
        // unmatched.
        c->execute("insert into c_paciente (Id_paciente, nome_pac) values (10, 'Ana Souza'), "
                   "(11, 'Maria da Silva'), (12, 'Maria da Silva'), (13, 'Jose Lima'), "
                   "(14, 'JOSE LIMA'), (15, 'Joao Pereira')");
        c->execute("insert into agenda (id_agenda, data_agenda, hora_agenda, id_profissional, "
                   "nome_pac_agenda, nome_proced_agenda) values "
                   "(1, '2026-12-14', '08:00', 1, 'Ana Souza', 'CONSULTA'), " // one patient
                   "(2, '2026-12-14', '08:30', 1, 'Maria da Silva', null), "  // two of them
                   "(3, '2026-12-14', '09:00', 1, 'Jose Lima', null), "       // case differs
                   "(4, '2026-12-14', '09:30', 1, 'Pedro Antigo', null), "    // nobody
                   "(5, '2026-12-14', '10:00', 1, null, null), "              // free
                   "(6, '0000-00-00', null, 1, 'Ana Souza', null)");          // zero date
    }
    void cleanup()
    {
        c.reset();
        TestDatabase::reset();
    }

    // The first run fills only slots whose name matches exactly one patient, and it sets no slot's
    // status. The second run fills slot 7, which was booked by name since, and keeps the hand-set
    // 99 of slot 2.
    void bookingsOfOneNamedPatientGetTheNumberAndRunningAgainChangesNothing()
    {
        migrate();
        QCOMPARE(numbers(), "1:10,2:-,3:13,4:-,5:-,6:10");
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda where situacao_agenda is not "
                                      "null"),
                 "0");
        c->execute("insert into agenda (id_agenda, data_agenda, hora_agenda, id_profissional, "
                   "nome_pac_agenda) values (7, '2026-12-15', '08:00', 1, 'Joao Pereira')");
        c->execute("insert into agenda_historico (quando_historico, acao_historico, id_agenda) "
                   "values (now(), 'marcado', 7)");
        c->execute("update agenda set id_paciente_agenda = 99 where id_agenda = 2");
        migrate(); // a booking made by name since is filled; nothing else changes
        QCOMPARE(numbers(), "1:10,2:99,3:13,4:-,5:-,6:10,7:15");
        // The one history row is the one inserted above, so running the migration again writes no
        // history of its own.
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda_historico"), "1");
    }

    // After the migration the table is the one a new clinic gets from db/schema.sql.
    void theTablesEndAsANewDatabaseHasThem()
    {
        migrate();
        // Lists each column as name, type, nullability and default ('-' when there is none),
        // sorted by name, so two schemas can be compared as one string.
        const auto describe = [](const char *table) {
            return TestDatabase::scalar(
                QStringLiteral(
                    "select group_concat(concat_ws(' ', column_name, column_type, is_nullable, "
                    "ifnull(column_default, '-')) order by column_name separator ', ') from "
                    "information_schema.columns where table_schema = database() and "
                    "table_name = '%1'")
                    .arg(QLatin1String(table)));
        };
        // Lists each index column as index:column:non_unique, in index and then column order, so
        // unique keys and key order are compared as well.
        const auto keys = [](const char *table) {
            return TestDatabase::scalar(
                QStringLiteral("select group_concat(concat(index_name, ':', column_name, ':', "
                               "non_unique) order by index_name, seq_in_index) from "
                               "information_schema.statistics where table_schema = database() "
                               "and table_name = '%1'")
                    .arg(QLatin1String(table)));
        };
        const QString migratedAgenda = describe("agenda"), migratedKeys = keys("agenda");
        const QString migratedHistory = describe("agenda_historico");
        const QString migratedHistoryKeys = keys("agenda_historico");
        // reset() rebuilds the database from the schema a new clinic gets, and the strings
        // captured from the migrated tables are compared against it.
        TestDatabase::reset();
        QCOMPARE(migratedAgenda, describe("agenda"));
        QCOMPARE(migratedKeys, keys("agenda"));
        QCOMPARE(migratedHistory, describe("agenda_historico"));
        QCOMPARE(migratedHistoryKeys, keys("agenda_historico"));
        migrate(); // and on a new database it does nothing
        QCOMPARE(migratedAgenda, describe("agenda"));
    }
};

// No widget is created, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestAgendaPatientMigration)
#include "tst_agendapatientmigration.moc"
