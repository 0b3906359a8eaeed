// db/migrations/003-patient-cpf-digits.sql on an older database whose patients have no
// cpf_digitos column.
#include "duplicatepatients.h"
#include "testdatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Reads a file of the source tree as UTF-8; a missing file stops the whole test run through qFatal
// instead of failing one test.
QString sourceText(const QString &relative)
{
    QFile file(TestDatabase::sourcePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("%s not found", qPrintable(relative));
    return QString::fromUtf8(file.readAll());
}

const char *const migration = "db/migrations/003-patient-cpf-digits.sql";

} // namespace

class TestPatientMigration : public QObject
{
    Q_OBJECT
    std::unique_ptr<Connection> c;

    // Returns the type and extra attributes of the cpf_digitos column joined by a bar; with no
    // such column the query finds no row, which the test compares with an empty QString.
    static QString column()
    {
        return TestDatabase::scalar(
            "select concat_ws('|', column_type, extra) from information_schema.columns where "
            "table_schema = database() and table_name = 'c_paciente' and column_name = "
            "'cpf_digitos'");
    }
    // Names the columns of the index called cpf_digitos, so the expected result means the index
    // exists and covers that single column.
    static QString index()
    {
        return TestDatabase::scalar(
            "select group_concat(column_name) from information_schema.statistics where "
            "table_schema = database() and table_name = 'c_paciente' and index_name = "
            "'cpf_digitos'");
    }

private slots:
    void init()
    {
        c = TestDatabase::connect();
        // Each test builds c_paciente itself, and cleanup resets the database so later tests find
        // the usual schema again.
        c->execute("drop table if exists c_paciente");
    }
    void cleanup()
    {
        TestDatabase::reset();
        c.reset();
    }

    void addsTheDigitsColumnOnceAndKeepsThePatients()
    {
        QString schema = sourceText("db/schema.sql");
        // Every schema line that mentions cpf_digitos is removed together with the newline before
        // it, which drops both the column and its key.
        const QRegularExpression added(QStringLiteral("\\n[^\\n]*cpf_digitos[^\\n]*"));
        schema.remove(added); // the older table, the comment lines above it kept
        // With its key gone, the nome_paciente key becomes the last entry, so its trailing comma
        // has to go for the statement to parse.
        schema.replace(QStringLiteral("KEY `nome_paciente` (`nome_pac`),"),
                       QStringLiteral("KEY `nome_paciente` (`nome_pac`)"));
        TestDatabase::run(*c, schema);
        QCOMPARE(column(), QString());
        // This insert gives no column list, so it supplies a value for each of the 27 columns the
        // older table has.
        c->execute("insert into c_paciente values (7, 'Ana', null, '1980-02-01', null, null, "
                   "null, null, null, null, '526.018.159-06', null, null, null, null, null, "
                   "null, null, null, null, null, null, null, null, null, null, null)");
        c->execute("insert into c_paciente (nome_pac, cpf) values ('Bia', '52601815906'), "
                   "('Caio', null)");
        // Before the migration the duplicate check computes the digits row by row.
        const auto before = DuplicatePatients::find(*c, QStringLiteral("526018159-06"), {}, {});
        QCOMPARE(before.size(), 2);
        QCOMPARE(before[0].id, 7);
        QCOMPARE(before[0].name, QStringLiteral("Ana"));
        // Running the migration twice checks that it is idempotent: the second run must leave the
        // same invisible generated column and index.
        for (int run = 1; run <= 2; ++run) { // a second run finds nothing to do
            TestDatabase::run(*c, sourceText(migration));
            QCOMPARE(column(), QStringLiteral("varchar(14)|VIRTUAL GENERATED, INVISIBLE"));
            QCOMPARE(index(), QStringLiteral("cpf_digitos"));
        }
        QCOMPARE(TestDatabase::scalar("select group_concat(nome_pac order by nome_pac) from "
                                      "c_paciente where cpf_digitos = '52601815906'"),
                 QStringLiteral("Ana,Bia"));
        // Programs that read every column or insert without a column list see no change.
        QCOMPARE(TestDatabase::scalar("select count(*) from information_schema.columns where "
                                      "table_schema = database() and table_name = 'c_paciente'"),
                 QStringLiteral("28"));
        auto rows = c->select("select * from c_paciente where Id_paciente = 7");
        QCOMPARE(rows->columns().size(), 27);
    }

    void aNewDatabaseHasTheColumn()
    {
        TestDatabase::run(*c, sourceText("db/schema.sql"));
        const QString before = column();
        QCOMPARE(before, QStringLiteral("varchar(14)|VIRTUAL GENERATED, INVISIBLE"));
        // On a schema that already has the column, the migration must change nothing.
        TestDatabase::run(*c, sourceText(migration));
        QCOMPARE(column(), before);
        QCOMPARE(index(), QStringLiteral("cpf_digitos"));
    }
};

QTEST_MAIN(TestPatientMigration)
#include "tst_patientmigration.moc"
