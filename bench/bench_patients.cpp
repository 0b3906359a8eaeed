// Opens the whole patient list the way "Buscar todos" does and prints the time, the memory
// the list holds and the bytes the server sent; then sorts it by a click on the title of
// nome_pac and prints that time next to a plain sort of the same names by collation keys.
// One "key=value" per line.
#include "dbgrid.h"
#include "patientscreen.h"
#include "rowstore.h"
#include "settings.h"
#include "tdm.h"

#include <QApplication>
#include <QCollator>
#include <QCollatorSortKey>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

long statusKb(const char *key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    file.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return 0;
}

qint64 bytesSent(Connection &connection)
{
    auto rows = connection.select(QStringLiteral("show session status like 'Bytes_sent'"));
    const QByteArrayView value = RowStore::bytes(rows->row(0), 1);
    return QByteArray(value.data(), value.size()).toLongLong();
}

QByteArray seconds(qint64 nanoseconds)
{
    // Not printf: the locale would write a decimal comma.
    return QByteArray::number(nanoseconds / 1e9, 'f', 3);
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

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString statement = QStringLiteral("select * from c_paciente order by id_paciente");
    Tdm dm(Settings::load());

    const qint64 sentBefore = bytesSent(dm.my_tolvana);
    const long rssBefore = statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    dm.sq_pac->setSql(statement);
    dm.cds_pac->open();
    const qint64 elapsed = timer.nsecsElapsed();
    const long rssAfter = statusKb("VmRSS:");
    // The status query itself adds a few hundred bytes; they are left in.
    const qint64 sent = bytesSent(dm.my_tolvana) - sentBefore;

    std::printf("rows=%d\n", dm.cds_pac->recordCount());
    std::printf("seconds=%s\n", seconds(elapsed).constData());
    std::printf("list_bytes=%ld\n", (rssAfter - rssBefore) * 1024);
    std::printf("peak_rss_bytes=%ld\n", statusKb("VmHWM:") * 1024);
    std::printf("server_bytes=%lld\n", static_cast<long long>(sent));

    // Title clicks on nome_pac (ascending, descending, ascending): the best of three.
    PatientScreen screen(dm);
    screen.resize(1284, 741);
    const int nameColumn = 1;
    qint64 click = -1;
    for (int i = 0; i < 3; ++i) {
        timer.start();
        screen.dbg_pacTitleClick(nameColumn);
        const qint64 t = timer.nsecsElapsed();
        click = click < 0 ? t : std::min(click, t);
    }
    QStringList names;
    const int field = dm.cds_pac->fieldIndex(QStringLiteral("nome_pac"));
    for (int i = 0; i < dm.cds_pac->recordCount(); ++i)
        names << dm.cds_pac->valueAt(i, field).toString();
    qint64 reference = -1;
    for (int i = 0; i < 3; ++i) {
        const qint64 t = referenceSort(names);
        reference = reference < 0 ? t : std::min(reference, t);
    }
    std::printf("sort_seconds=%s\n", seconds(click).constData());
    std::printf("sort_reference_seconds=%s\n", seconds(reference).constData());
    return 0;
}
