#include "changelog.h"
#include "datasetrows.h"

#include <QTest>

namespace {

FieldDef fieldOf(const QString &name, FieldKind kind)
{
    FieldDef field;
    field.name = name;
    field.kind = kind;
    return field;
}

std::shared_ptr<RowStore> storeOf(const QList<QByteArrayList> &rows)
{
    auto store = std::make_shared<RowStore>(
        QVector<RowStore::Column>{{"id", 3, false}, {"nome", 253, false}});
    for (QByteArrayList row : rows) {
        char *values[] = {row[0].data(), row[1].data()};
        const unsigned long lengths[] = {ulong(row[0].size()), ulong(row[1].size())};
        store->appendRow(values, lengths);
    }
    return store;
}

// The fetched rows 0 (1, Maria) and 1 (2, Ana); rows added take the numbers after them.
DataSetRows fetched()
{
    DataSetRows rows;
    rows.load(storeOf({{"1", "Maria"}, {"2", "Ana"}}),
              {fieldOf(QStringLiteral("id"), FieldKind::Integer),
               fieldOf(QStringLiteral("nome"), FieldKind::Text)});
    return rows;
}

// Runs steps as a screen would post them: "insert <name>" adds a row, "modify <row> <name>"
// changes one, "delete <row>" deletes one.
void run(const QStringList &steps, DataSetRows &rows, ChangeLog &log)
{
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("insert")) {
            const int row = rows.add();
            rows.setValues(row, {QVariant(), words.mid(1).join(QLatin1Char(' '))});
            log.post(row, true);
        } else if (words[0] == QLatin1String("modify")) {
            const int row = words[1].toInt();
            rows.setValues(row, {rows.value(row, 0), words.mid(2).join(QLatin1Char(' '))});
            log.post(row, false);
        } else {
            rows.remove(words[1].toInt());
            log.remove(words[1].toInt());
        }
    }
}

// "Kind original/current" by name, "-" for none.
QString describe(const PendingChange &change)
{
    static const char *const kinds[] = {"Insert", "Modify", "Delete"};
    const auto name = [](const QVector<QVariant> &values) {
        return values.isEmpty() ? QStringLiteral("-") : values[1].toString();
    };
    return QStringLiteral("%1 %2/%3")
        .arg(QLatin1String(kinds[int(change.kind)]), name(change.original), name(change.current));
}

} // namespace

// What the change log keeps of a row's changes and what a save of it sends.
class TestChangeLog : public QObject
{
    Q_OBJECT

private slots:
    void aRowIsLoggedOnceAsItStandsNow_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("changes");
        QTest::newRow("insert then modify: one insert with the last values")
            << QStringList{"insert Joao", "modify 2 Joana"} << QStringList{"Insert -/Joana"};
        QTest::newRow("modify twice: one update from the values as fetched")
            << QStringList{"modify 0 Mariana", "modify 0 Marina"}
            << QStringList{"Modify Maria/Marina"};
        QTest::newRow("modify then delete: the row as fetched is deleted")
            << QStringList{"modify 0 Mariana", "delete 0"} << QStringList{"Delete Maria/-"};
        QTest::newRow("delete of an inserted row: nothing to send")
            << QStringList{"insert Joao", "modify 2 Joana", "delete 2"} << QStringList();
        QTest::newRow("in the order the rows were first changed")
            << QStringList{"modify 1 Anita", "insert Joao", "delete 0", "modify 1 Ana Maria"}
            << QStringList{"Modify Ana/Ana Maria", "Insert -/Joao", "Delete Maria/-"};
    }
    void aRowIsLoggedOnceAsItStandsNow()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, changes);
        DataSetRows rows = fetched();
        ChangeLog log;
        run(steps, rows, log);
        QStringList sent;
        for (const PendingChange &change : log.changes(rows))
            sent << describe(change);
        QCOMPARE(sent, changes);
    }

    void aChangeKeepsTheBytesAsFetchedToFindItsRow()
    {
        DataSetRows rows = fetched();
        ChangeLog log;
        run({"modify 0 Mariana"}, rows, log);
        const QList<PendingChange> changes = log.changes(rows);
        QCOMPARE(changes[0].fetched,
                 (QVector<std::optional<QByteArray>>{QByteArray("1"), QByteArray("Maria")}));
    }

    // After a save: the stored rows leave the log and their stored values become their
    // values as fetched; a refused change stays with its row unchanged.
    void aSaveSettlesWhatWasStored()
    {
        DataSetRows rows = fetched();
        ChangeLog log;
        run({"insert Joao", "modify 0 Mariana", "modify 1 Anita"}, rows, log);
        ApplyOutcome outcome;
        outcome.applied = {0, 1};
        outcome.insertIds = {7, 0, 0};
        outcome.written = storeOf({{"1", "MARIANA"}});
        outcome.writtenRow = {-1, 0, -1};
        QVERIFY(log.settle(outcome, rows, 0));

        QCOMPARE(log.size(), 1);
        QCOMPARE(describe(log.changes(rows)[0]), QStringLiteral("Modify Ana/Anita"));
        // Written with no read-back: the typed values and the new key, with no stored text.
        QCOMPARE(rows.original(2), (QVector<QVariant>{7, QStringLiteral("Joao")}));
        QVERIFY(rows.fetchedBytes(2).isEmpty());
        // Read back: the values the database stored, byte for byte.
        QCOMPARE(rows.value(0, 1), QVariant(QStringLiteral("MARIANA")));
        QCOMPARE(rows.fetchedBytes(0)[1], std::optional<QByteArray>("MARIANA"));
    }
};

QTEST_GUILESS_MAIN(TestChangeLog)
#include "tst_changelog.moc"
