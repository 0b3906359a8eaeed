// The patient screen on the whole patient table, clicked as the receptionist clicks it:
// "Buscar todos", a name search and a click on the title of the name column, each timed from
// the click until the grid has repainted. The statements each click sends are written into
// files in the folder given as the argument, for the mysql client to run the same ones.
// Also the memory the whole list holds against the bytes the server sent, and the title-click
// sort next to a plain sort of the same names by collation keys. One "key=value" per line.
#include "benchscreen.h"
#include "dbgrid.h"
#include "patientscreen.h"
#include "rowstore.h"
#include "settings.h"
#include "tdm.h"

#include <QApplication>
#include <QCollator>
#include <QCollatorSortKey>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <numeric>

namespace {

constexpr int runs = 3;
// A surname many generated patients share.
const char searched[] = "Santos";

qint64 bytesSent(Connection &connection)
{
    auto rows = connection.select(QStringLiteral("show session status like 'Bytes_sent'"));
    const QByteArrayView value = RowStore::bytes(rows->row(0), 1);
    return QByteArray(value.data(), value.size()).toLongLong();
}

// The same names sorted the plainest way: one collation key each, then std::sort.
qint64 referenceSort(const QStringList &names)
{
    QElapsedTimer timer;
    timer.start();
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const QString &name : names)
        keys.push_back(collator.sortKey(name));
    std::vector<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    return timer.nsecsElapsed();
}

// A click on the grid's title of `column`, until the grid has repainted.
qint64 titleClick(DbGrid *grid, int column)
{
    QHeaderView *header = grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    return Bench::untilRepainted(
        QStringLiteral("the title click"),
        [&] { QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at); }, {grid});
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::offscreenByDefault();
    QApplication app(argc, argv);
    const QString folder = Bench::folderArgument(
        app.arguments(), QStringLiteral("bench_patients FOLDER (for the mysql client's files)"));
    Tdm dm(Settings::load());
    Bench::YesDialogs dialogs;

    PatientScreen screen(dm);
    Bench::showScreen(screen);
    auto *grid = Bench::control<DbGrid>(&screen, "dbg_pac");
    auto *all = Bench::control<QPushButton>(&screen, "bt_lista_pac");
    auto *search = Bench::control<QPushButton>(&screen, "bt_busca_pac");
    QCoreApplication::processEvents();

    // The first click, untimed: what it sends, what the list holds, what the server sent.
    {
        const qint64 sentBefore = bytesSent(dm.my_tolvana);
        const qint64 rssBefore = Bench::processMemory("VmRSS:");
        Bench::SentStatements sent(dm.my_tolvana);
        Bench::clickUntilRepainted(all, {grid});
        const qint64 rssAfter = Bench::processMemory("VmRSS:");
        Bench::writeStatements(folder + QStringLiteral("/list.sql"), sent.statements());
        print("list_statements", QByteArray::number(sent.statements().size()));
        // The status query itself adds a few hundred bytes; they are left in.
        print("server_bytes", QByteArray::number(bytesSent(dm.my_tolvana) - sentBefore));
        print("list_bytes", QByteArray::number(rssAfter - rssBefore));
    }
    print("rows", QByteArray::number(grid->model()->rowCount()));
    qint64 list = -1;
    for (int i = 0; i < runs; ++i) {
        const qint64 t = Bench::clickUntilRepainted(all, {grid});
        list = list < 0 ? t : std::min(list, t);
    }
    printSeconds("list_seconds", list);
    print("peak_rss_bytes", QByteArray::number(Bench::processMemory("VmHWM:")));

    // A name search, typed into the search box.
    auto *box = Bench::control<QLineEdit>(&screen, "ed_busca_pac");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QLatin1String(searched));
    {
        Bench::SentStatements sent(dm.my_tolvana);
        Bench::clickUntilRepainted(search, {grid});
        Bench::writeStatements(folder + QStringLiteral("/search.sql"), sent.statements());
        print("search_statements", QByteArray::number(sent.statements().size()));
    }
    print("search_text", searched);
    print("search_rows", QByteArray::number(grid->model()->rowCount()));
    qint64 found = -1;
    for (int i = 0; i < runs; ++i) {
        const qint64 t = Bench::clickUntilRepainted(search, {grid});
        found = found < 0 ? t : std::min(found, t);
    }
    printSeconds("search_seconds", found);

    // Title clicks on the name over the whole list (ascending, descending, ascending).
    Bench::clickUntilRepainted(all, {grid});
    const int nameColumn = 1;
    qint64 click = -1;
    for (int i = 0; i < runs; ++i) {
        const qint64 t = titleClick(grid, nameColumn);
        click = click < 0 ? t : std::min(click, t);
    }
    QStringList names;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        names << grid->model()->index(row, nameColumn).data().toString();
    qint64 reference = -1;
    for (int i = 0; i < runs; ++i) {
        const qint64 t = referenceSort(names);
        reference = reference < 0 ? t : std::min(reference, t);
    }
    printSeconds("sort_seconds", click);
    printSeconds("sort_reference_seconds", reference);
    return 0;
}
