/*
 * Compares the tables, columns and primary keys declared in Schema with what the server built from
 * the setup script. initTestCase resets the database once. Each test then turns both sides into
 * sorted text (table names, "name kind size" lines and comma-joined key columns), so QCOMPARE
 * shows exactly which entry differs. served maps server data types onto the same kind words that
 * kindName produces, which makes the two descriptions comparable.
 */
#include "schema.h"
#include "testdatabase.h"

#include <QTest>

// db/schema.sql sets up a clinic's server; schema.cpp is what the program reads and writes
// in it. The two must agree column by column, in kind and in size.
class TestSchema : public QObject
{
    Q_OBJECT

    // "name kind size" for each column, sorted, so a mismatch shows in the comparison.
    static QStringList describe(const QString &table)
    {
        QStringList result;
        // Columns are listed in Schema's order; the sort below removes that order from the
        // comparison.
        for (const Schema::Column &c : Schema::columns(table))
            result.append(QStringLiteral("%1 %2 %3")
                              .arg(QLatin1String(c.name))
                              .arg(kindName(c.kind))
                              .arg(c.size));
        result.sort();
        return result;
    }

    // These words must match the case branches in served; a kind not listed here gives an empty
    // word, which never matches.
    static QString kindName(FieldKind kind)
    {
        switch (kind) {
        case FieldKind::Integer:
            return QStringLiteral("integer");
        case FieldKind::BigInt:
            return QStringLiteral("bigint");
        case FieldKind::Text:
            return QStringLiteral("text");
        case FieldKind::Date:
            return QStringLiteral("date");
        case FieldKind::Time:
            return QStringLiteral("time");
        case FieldKind::DateTime:
            return QStringLiteral("datetime");
        case FieldKind::Double:
            return QStringLiteral("double");
        case FieldKind::Blob:
            return QStringLiteral("blob");
        }
        return {};
    }

    // The same description of the table as the server built it from db/schema.sql.
    static QStringList served(const QString &table)
    {
        // Builds one "name kind size" line per column, joined by newlines; only varchar and char
        // carry a size, others get 0, so Schema must declare size 0 for them.
        const QString list = TestDatabase::scalar(
            QStringLiteral(
                "select group_concat(concat(column_name, ' ', case"
                " when data_type in ('int', 'mediumint', 'smallint', 'tinyint') then 'integer'"
                " when data_type = 'bigint' then 'bigint'"
                " when data_type in ('varchar', 'char') then 'text'"
                " when data_type in ('date', 'time', 'datetime') then data_type"
                " when data_type in ('double', 'float', 'decimal') then 'double'"
                " when data_type like '%blob' then 'blob'"
                " else concat('unknown:', data_type) end, ' ',"
                " if(data_type in ('varchar', 'char'), character_maximum_length, 0))"
                " separator '\\n') from information_schema.columns"
                " where table_schema = database() and table_name = '%1'")
                .arg(table));
        // A table the server lacks gives an empty string, which split would turn into one empty
        // entry, so it becomes an empty list instead.
        QStringList result = list.isEmpty() ? QStringList() : list.split(QLatin1Char('\n'));
        result.sort();
        return result;
    }

private slots:
    void initTestCase() { TestDatabase::reset(); }

    void everyTableOfTheScriptIsDeclared()
    {
        // Names are joined with commas and split back; sorting both lists makes the comparison
        // independent of order.
        QStringList script =
            TestDatabase::scalar(QStringLiteral("select group_concat(table_name separator ',')"
                                                " from information_schema.tables"
                                                " where table_schema = database()"))
                .split(QLatin1Char(','));
        QStringList declared = Schema::tables();
        script.sort();
        declared.sort();
        QCOMPARE(declared, script);
    }

    void columnsMatchTheScript_data()
    {
        QTest::addColumn<QString>("table");
        // One data row per declared table, named after it.
        for (const QString &table : Schema::tables())
            QTest::newRow(qPrintable(table)) << table;
    }
    void columnsMatchTheScript()
    {
        QFETCH(QString, table);
        QCOMPARE(describe(table), served(table));
    }

    // A save writes by the declared key without asking the server for it.
    void keyMatchesTheScript_data() { columnsMatchTheScript_data(); }
    void keyMatchesTheScript()
    {
        QFETCH(QString, table);
        // Compared with the comma-joined string group_concat returns, so a key of several columns
        // must be listed in the same order.
        QCOMPARE(Schema::keyOf(table),
                 TestDatabase::scalar(
                     QStringLiteral("select group_concat(column_name) from "
                                    "information_schema.key_column_usage where table_schema = "
                                    "database() and table_name = '%1' and constraint_name = "
                                    "'PRIMARY'")
                         .arg(table)));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
