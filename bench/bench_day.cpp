// The front desk's day and a patient's bookings on agendas of 1,000,000 and 5,000,000 slots
// (20 professionals, 36 slots a day, about 60% booked; each booking holds a patient number
// from 100,000 patients): a patient's next bookings found by number, one day of every
// professional read and laid out as the day screen shows it, and, as the yardstick, two
// primary-key UPDATEs of a slot. Sizes come from the arguments (default 1000000 5000000).
//
// Each figure is the best of 5 runs of many statements in a row, divided by their number.
// Prints one "key=value" per line, the size as a prefix.
#include "benchoutput.h"
#include "frontdeskday.h"
#include "schedulingqueries.h"
#include "settings.h"
#include "slotstatements.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <functional>

namespace {

constexpr int professionals = 20;
constexpr int slotsPerDay = 36;
constexpr int patients = 100000;
constexpr int runs = 5;
// The patient whose bookings are read: booked on these days from today, at 09:00.
constexpr int patientNumber = 123457;
constexpr int patientDays[] = {-30, -2, 3, 17, 40, 90, 200};

QString dayText(int fromToday)
{
    return SlotStatements::dateText(QDate::currentDate().addDays(fromToday));
}

// The best mean of `runs` runs of `count` calls, in nanoseconds, after a warm-up run.
qint64 best(int count, const std::function<void(int)> &one)
{
    qint64 result = -1;
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i)
            one(i);
        const qint64 mean = timer.nsecsElapsed() / count;
        if (run > 0 && (result < 0 || mean < result))
            result = mean;
    }
    return result;
}

void seed(Connection &c, int slotCount)
{
    const int days = slotCount / (professionals * slotsPerDay);
    c.execute(QStringLiteral("truncate table agenda"));
    c.execute(QStringLiteral("delete from c_prof"));
    c.execute(QStringLiteral("insert into c_prof (id_prof,nome_prof) select seq, concat("
                             "'PROFISSIONAL ',seq) from seq_1_to_%1")
                  .arg(professionals));
    // In statements of 100,000 slots, so none outlasts the read time-out.
    for (int from = 0; from < days * professionals * slotsPerDay; from += 100000)
        c.execute(
            QStringLiteral(
                "insert into agenda (data_agenda,hora_agenda,id_profissional,id_paciente_agenda,"
                "nome_pac_agenda,nome_proced_agenda) select date_add('%1', interval (seq div %2) "
                "% %3 day), sec_to_time(8*3600 + (seq % %2)*900), 1 + seq div %4, "
                "if(crc32(seq) % 10 < 6, 1 + crc32(seq) div 10 % %5, null), "
                "if(crc32(seq) % 10 < 6, concat('PACIENTE ', 1 + crc32(seq) div 10 % %5), null), "
                "if(crc32(seq) % 10 < 6, 'CONSULTA', null) from seq_%6_to_%7")
                .arg(dayText(-days / 2))
                .arg(slotsPerDay)
                .arg(days)
                .arg(days * slotsPerDay)
                .arg(patients)
                .arg(from)
                .arg(qMin(from + 100000, days * professionals * slotsPerDay) - 1));
    QStringList dates;
    for (int d : patientDays)
        dates << QLatin1Char('\'') + dayText(d) + QLatin1Char('\'');
    c.execute(QStringLiteral("update agenda set id_paciente_agenda=%1, nome_pac_agenda='ISOLDA "
                             "BENCHMARQUE', nome_proced_agenda='CONSULTA' where id_profissional=3 "
                             "and hora_agenda='09:00:00' and data_agenda in (%2)")
                  .arg(patientNumber)
                  .arg(dates.join(QLatin1Char(','))));
    c.execute(QStringLiteral("analyze table agenda"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QByteArray(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {1000000, 5000000};
    Tdm dm(Settings::load());
    Connection &c = dm.my_tolvana;
    for (int size : sizes) {
        seed(c, size);
        const QByteArray prefix = QByteArray::number(size) + '_';
        const auto key = [&](const char *name) { return prefix + name; };
        print(key("rows").constData(), c.select(QStringLiteral("select count(*) from agenda"))
                                           ->value(0, 0, FieldKind::BigInt)
                                           .toByteArray());

        const QString next = SchedulingQueries::nextBookings(
            c, {patientNumber, QStringLiteral("ISOLDA BENCHMARQUE")}, QDate::currentDate());
        std::size_t found = 0;
        printSeconds(key("next_bookings_seconds").constData(),
                     best(100, [&](int) { found = c.select(next)->rowCount(); }), 6);
        print(key("next_bookings_rows").constData(), QByteArray::number(qulonglong(found)));

        const QString day = FrontDeskDay::statement(QDate::currentDate());
        int cells = 0;
        printSeconds(
            key("day_view_seconds").constData(),
            best(50,
                 [&](int) {
                     cells = int(
                         FrontDeskDay::arrange(FrontDeskDay::read(*c.select(day))).cells.size());
                 }),
            6);
        print(key("day_view_slots").constData(), QByteArray::number(cells));

        // Two primary-key UPDATEs of a slot, as a booking and its status change would send.
        const int first = c.select(QStringLiteral("select min(id_agenda) from agenda"))
                              ->value(0, 0, FieldKind::Integer)
                              .toInt();
        printSeconds(key("two_updates_seconds").constData(),
                     best(100,
                          [&](int i) {
                              for (int k = 0; k < 2; ++k)
                                  c.execute(QStringLiteral("update agenda set nome_proced_agenda="
                                                           "'CONSULTA %1' where id_agenda=%2")
                                                .arg(k)
                                                .arg(first + i));
                          }),
                     6);
    }
    return 0;
}
