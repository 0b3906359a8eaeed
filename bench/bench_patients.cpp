// Opens the whole patient list the way "Buscar todos" does and prints the time, the memory
// the list holds and the bytes the server sent, one "key=value" per line.
#include "rowstore.h"
#include "settings.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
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
    // Not printf: the locale would write a decimal comma.
    std::printf("seconds=%s\n", QByteArray::number(elapsed / 1e9, 'f', 3).constData());
    std::printf("list_bytes=%ld\n", (rssAfter - rssBefore) * 1024);
    std::printf("peak_rss_bytes=%ld\n", statusKb("VmHWM:") * 1024);
    std::printf("server_bytes=%lld\n", static_cast<long long>(sent));
    return 0;
}
