/*
 * Tests which rows of an in-memory table of five patients a DataSetView lists, and in what order,
 * once an index, a filter and removed rows apply. It also checks where the current position lands
 * as rows are appended, reposted or deleted. Each view is set up with addIndex, setIndexName,
 * setFilter and setFiltered before rebuild computes its list; order reads that list back through
 * rowAt.
 */
#include "datasetview.h"

#include <QTest>

namespace {

// Rows held as plain values: a name (text) and an age (integer) each.
class Rows : public DataSetView::Rows
{
public:
    // One QVariantList per row, indexed by row number and then by field index; a null QVariant
    // stands for a null value.
    QList<QVariantList> values;
    // Row numbers that isRemoved reports as deleted; the rows stay in values, so no row number
    // shifts.
    QList<int> removed;

    int add(const QVariant &name, const QVariant &age)
    {
        values.append({name, age});
        return int(values.size()) - 1;
    }
    int count() const override { return int(values.size()); }
    bool isRemoved(int row) const override { return removed.contains(row); }
    int fieldIndex(const QString &name) const override
    {
        // Only nome (0) and idade (1) are known; any other name gives -1.
        return name == QLatin1String("nome") ? 0 : name == QLatin1String("idade") ? 1 : -1;
    }
    FieldKind kind(int field) const override
    {
        return field == 0 ? FieldKind::Text : FieldKind::Integer;
    }
    QVariant value(int row, int field) const override { return values[row][field]; }
};

// Sorted by name the rows come 4 (null), 1 ana, 3 Ângela, 2 Bruno, 0 Maria; sorted by age they
// come 2 (null), 4, 1, 3, 0.
Rows patients()
{
    Rows rows;
    rows.add(QStringLiteral("Maria"), 50);
    rows.add(QStringLiteral("ana"), 30);
    rows.add(QStringLiteral("Bruno"), QVariant());
    rows.add(QStringLiteral("Ângela"), 40);
    rows.add(QVariant(), 20);
    return rows;
}

// Lists the underlying row number at each view position, so the result compares directly with the
// expected row lists.
QList<int> order(const DataSetView &view)
{
    QList<int> rows;
    for (int i = 0; i < view.count(); ++i)
        rows << view.rowAt(i);
    return rows;
}

// Sorted by name and showing the names that start with A: ana (1), Ângela (3).
DataSetView namesWithA(const Rows &rows)
{
    DataSetView view;
    view.addIndex(QStringLiteral("nome_ASC"), QStringLiteral("nome"), false);
    view.setIndexName(QStringLiteral("nome_ASC"));
    view.setFilter(QStringLiteral("upper(nome) like 'A%'"));
    view.setFiltered(true);
    view.rebuild(rows);
    return view;
}

} // namespace

// Which rows a view shows, in which order, and where its current row goes when rows come
// and go.
class TestDataSetView : public QObject
{
    Q_OBJECT

private slots:
    void sortAndFilterChooseAndOrderTheRows_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("fetch order")
            << "" << false << false << QList<int>() << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("names, null first, accents with their letter")
            << "nome" << false << false << QList<int>() << QList<int>{4, 1, 3, 2, 0};
        QTest::newRow("names descending")
            << "nome" << true << false << QList<int>() << QList<int>{0, 2, 3, 1, 4};
        QTest::newRow("numbers, null first")
            << "idade" << false << false << QList<int>() << QList<int>{2, 4, 1, 3, 0};
        // The filter keeps rows 1 and 3 only: ana and Ângela both count as starting with A, and
        // row 4, with a null name, is left out.
        QTest::newRow("filtered, fetch order")
            << "" << false << true << QList<int>() << QList<int>{1, 3};
        QTest::newRow("filtered and sorted descending")
            << "nome" << true << true << QList<int>() << QList<int>{3, 1};
        // Rows 1 and 4 are marked removed before rebuild, which leaves 3, 2, 0 of the ascending
        // name order.
        QTest::newRow("removed rows are never shown")
            << "nome" << false << false << QList<int>{1, 4} << QList<int>{3, 2, 0};
    }
    void sortAndFilterChooseAndOrderTheRows()
    {
        QFETCH(QString, field);
        QFETCH(bool, descending);
        QFETCH(bool, filtered);
        QFETCH(QList<int>, removed);
        QFETCH(QList<int>, order);
        Rows rows = patients();
        rows.removed = removed;
        DataSetView view;
        if (!field.isEmpty()) {
            view.addIndex(QStringLiteral("ordem"), field, descending);
            view.setIndexName(QStringLiteral("ordem"));
        }
        view.setFilter(QStringLiteral("upper(nome) like 'A%'"));
        view.setFiltered(filtered);
        view.rebuild(rows);
        // The :: reaches the helper function, which the local variable order hides.
        QCOMPARE(::order(view), order);
    }

    // A new row shows at the end until it is posted; then it takes its place in the order
    // and stays current, or leaves the view when the filter does not take it.
    void aNewRowWhileFilteredFindsItsPlaceOrLeaves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("current");
        QTest::newRow("taken by the filter") << "Abel" << QList<int>{5, 1, 3} << 0;
        QTest::newRow("not taken: the last row becomes current") << "Zeca" << QList<int>{1, 3} << 1;
    }
    void aNewRowWhileFilteredFindsItsPlaceOrLeaves()
    {
        QFETCH(QString, name);
        QFETCH(QList<int>, order);
        QFETCH(int, current);
        Rows rows = patients();
        DataSetView view = namesWithA(rows);
        // The new row has a null name and age and is appended unsorted, so it shows last whatever
        // the index says.
        const int added = rows.add(QVariant(), QVariant());
        view.append(added);
        view.setCurrent(view.count() - 1);
        QCOMPARE(::order(view), (QList<int>{1, 3, 5}));

        rows.values[added][0] = name;
        // The second argument names the row to keep current: Abel sorts before ana and becomes
        // position 0; Zeca fails the filter and leaves, and position 1, the last row, becomes
        // current.
        view.rebuild(rows, added);
        QCOMPARE(::order(view), order);
        QCOMPARE(view.current(), current);
    }

    void aDeletedRowLeavesTheCurrentPositionInTheView_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("after");
        QTest::newRow("the first: the next row moves up") << 0 << QList<int>{3} << 0;
        QTest::newRow("the last: the row before it") << 1 << QList<int>{1} << 0;
    }
    void aDeletedRowLeavesTheCurrentPositionInTheView()
    {
        QFETCH(int, current);
        QFETCH(QList<int>, order);
        QFETCH(int, after);
        Rows rows = patients();
        DataSetView view = namesWithA(rows);
        view.setCurrent(current);
        const int row = view.currentRow();
        rows.removed << row;
        // Removing position 0 (row 1) leaves [3]; removing position 1 (row 3) leaves [1].
        view.removeRow(row);
        QCOMPARE(::order(view), order);
        // current() may stand past the end after the removal; clamped brings it into the view's
        // range, so position 1 gives 0 once one row is left.
        QCOMPARE(view.clamped(view.current()), after);
        // Rebuilt, the removed row stays out and the filter still holds.
        view.rebuild(rows, view.rowAt(after));
        QCOMPARE(::order(view), order);
        QCOMPARE(view.current(), after);
    }

    void navigationStopsAtTheEnds()
    {
        Rows rows = patients();
        DataSetView view = namesWithA(rows);
        QVERIFY(view.first());
        QVERIFY(view.bof() && !view.eof());
        QVERIFY(view.next());
        QCOMPARE(view.currentRow(), 3);
        // A failed next leaves the position on the last row and sets eof.
        QVERIFY(!view.next());
        QVERIFY(view.eof());
        QCOMPARE(view.current(), 1);
        QVERIFY(view.prior());
        QVERIFY(!view.prior());
        QVERIFY(view.bof());
        // With two rows, position 2 is out of range: moveTo fails and the current position does
        // not move.
        QVERIFY(!view.moveTo(2));
        QCOMPARE(view.current(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDataSetView)
#include "tst_datasetview.moc"
