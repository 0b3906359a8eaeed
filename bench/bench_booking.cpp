// Booking on an agenda of a million slots (20 professionals, 1400 days around today, 36 slots
// a day, about 60% booked by varied names): the guarded statements that book and free a
// slot, the load of one full day through a query, provider and client dataset as a screen
// loads it, a patient's next bookings and one month's day counts.
//
// Each figure is one run of many statements in a row divided by their number, the best of
// several runs, plus the median of the single statements. The same statements go into files
// in the folder given as the argument, for the mysql client to run in one invocation each,
// so that both sides count the same round trips. Prints one "key=value" per line.
#include "agendaqueries.h"
#include "benchoutput.h"
#include "clientdataset.h"
#include "readlist.h"
#include "schedulingqueries.h"
#include "schema.h"
#include "settings.h"
#include "slotbooking.h"
#include "slotstatements.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int professionals = 20;
constexpr int days = 1400;
constexpr int slotsPerDay = 36;
constexpr int agendaSlots = professionals * days * slotsPerDay;
// Statements in a row per run, and runs per figure.
constexpr int rowOf = 200;
constexpr int slowRowOf = 10; // the next bookings read the whole agenda
constexpr int runs = 5;

// Booked in the seed on these days from today (negative: past), always at 09:00.
constexpr int patientDays[] = {-30, -2, 3, 17, 40, 90, 200};
constexpr char patientName[] = "ISOLDA BENCHMARQUE TAVARES";
constexpr int patientProfessional = 3;
constexpr int bookingProfessional = 2;
constexpr int listProfessional = 1;

void fail(const QString &why)
{
    print("error", why.toUtf8());
    std::exit(1);
}

struct Figure
{
    qint64 perStatement = -1; // best run's mean, nanoseconds
    qint64 median = 0;        // of every single statement of every run
};

// Runs `one(i)` for i in [0, count) `runs` times after one untimed warm-up run; `after`
// runs untimed after each run (to put back what the run changed).
Figure measure(
    int count, const std::function<void(int)> &one, const std::function<void()> &after = [] {})
{
    Figure figure;
    std::vector<qint64> single;
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer total;
        total.start();
        for (int i = 0; i < count; ++i) {
            QElapsedTimer timer;
            timer.start();
            one(i);
            if (run > 0)
                single.push_back(timer.nsecsElapsed());
        }
        const qint64 mean = total.nsecsElapsed() / count;
        after();
        if (run > 0 && (figure.perStatement < 0 || mean < figure.perStatement))
            figure.perStatement = mean;
    }
    std::nth_element(single.begin(), single.begin() + single.size() / 2, single.end());
    figure.median = single[single.size() / 2];
    return figure;
}

void printFigure(const char *key, const Figure &figure)
{
    const QByteArray name(key);
    printSeconds((name + "_seconds").constData(), figure.perStatement, 7);
    printSeconds((name + "_median_seconds").constData(), figure.median, 7);
}

void writeFile(const QString &path, const QStringList &statements)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write ") + path);
    for (const QString &s : statements)
        file.write(s.toUtf8() + ";\n");
}

// `count` copies of one statement, for the client.
QStringList repeated(const QString &statement, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << statement;
    return list;
}

QString dayText(int fromToday)
{
    return SlotStatements::dateText(QDate::currentDate().addDays(fromToday));
}

void seed(Connection &c)
{
    c.execute(QStringLiteral("delete from agenda"));
    c.execute(QStringLiteral("delete from c_prof"));
    c.execute(QStringLiteral("insert into c_prof (id_prof,nome_prof) select seq, concat("
                             "'PROFISSIONAL ',seq) from seq_1_to_%1")
                  .arg(professionals));
    // Names from 20 first names and two of 25 surnames: 12,500 names, each booked a few
    // dozen times; crc32 spreads bookings and names without a pattern by day or hour.
    c.execute(
        QStringLiteral(
            "insert into agenda (data_agenda,hora_agenda,id_profissional,nome_pac_agenda,"
            "nome_proced_agenda) select date_add('%1', interval (seq div %2) % %3 day), "
            "sec_to_time(8*3600 + (seq % %2)*900), 1 + seq div %4, "
            "if(crc32(seq) % 10 < 6, concat_ws(' ', elt(1 + crc32(seq) div 10 % 20, 'ANA', "
            "'BRUNO', 'CARLA', 'DANIEL', 'EDUARDA', 'FABIO', 'GABRIELA', 'HUGO', 'IRENE', "
            "'JOAO', 'KATIA', 'LUCAS', 'MARIA', 'NELSON', 'OLGA', 'PEDRO', 'RAQUEL', 'SERGIO', "
            "'TEREZA', 'VITOR'), elt(1 + crc32(seq) div 200 % 25, 'ALMEIDA', 'BARBOSA', "
            "'CARDOSO', 'DIAS', 'ESTEVES', 'FERREIRA', 'GOMES', 'HENRIQUES', 'LIMA', "
            "'MARTINS', 'NUNES', 'OLIVEIRA', 'PEREIRA', 'QUEIROZ', 'RIBEIRO', 'SANTOS', "
            "'TEIXEIRA', 'VIEIRA', 'XAVIER', 'ARAUJO', 'BATISTA', 'COSTA', 'DUARTE', 'FARIA', "
            "'MOURA'), elt(1 + crc32(seq) div 5000 % 25, 'ALMEIDA', 'BARBOSA', 'CARDOSO', "
            "'DIAS', 'ESTEVES', 'FERREIRA', 'GOMES', 'HENRIQUES', 'LIMA', 'MARTINS', 'NUNES', "
            "'OLIVEIRA', 'PEREIRA', 'QUEIROZ', 'RIBEIRO', 'SANTOS', 'TEIXEIRA', 'VIEIRA', "
            "'XAVIER', 'ARAUJO', 'BATISTA', 'COSTA', 'DUARTE', 'FARIA', 'MOURA')), null), "
            "if(crc32(seq) % 10 < 6, elt(1 + crc32(seq) div 7 % 4, 'CONSULTA', "
            "'MAPEAMENTO DE RETINA', 'TONOMETRIA', 'FACECTOMIA'), null) from seq_0_to_%5")
            .arg(dayText(-days / 2))
            .arg(slotsPerDay)
            .arg(days)
            .arg(days * slotsPerDay)
            .arg(agendaSlots - 1));
    QStringList patientDates;
    for (int d : patientDays)
        patientDates << QLatin1Char('\'') + dayText(d) + QLatin1Char('\'');
    c.execute(QStringLiteral("update agenda set nome_pac_agenda=%1, nome_proced_agenda='CONSULTA' "
                             "where id_profissional=%2 and hora_agenda='09:00:00' and "
                             "data_agenda in (%3)")
                  .arg(c.quoted(QLatin1String(patientName)))
                  .arg(patientProfessional)
                  .arg(patientDates.join(QLatin1Char(','))));
    c.execute(QStringLiteral("analyze table agenda"));
}

QByteArray scalar(Connection &c, const QString &sql)
{
    const auto rows = c.select(sql);
    return RowStore::bytes(rows->row(0), 0).toByteArray();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        fail(QStringLiteral("usage: bench_booking FOLDER (for the mysql client's statements)"));
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    Tdm dm(Settings::load());
    Connection &c = dm.my_tolvana;
    seed(c);
    print("agenda_rows", scalar(c, QStringLiteral("select count(*) from agenda")));
    print("booked_rows", scalar(c, QStringLiteral("select count(nome_pac_agenda) from agenda")));
    print("statements", QByteArray::number(rowOf));
    writeFile(folder + QStringLiteral("/empty.sql"), {});

    // Booking: free future slots of one professional, booked in a row, then freed in a row.
    std::vector<int> free;
    const auto ids = c.select(QStringLiteral("select id_agenda from agenda where "
                                             "id_profissional=%1 and data_agenda > '%2' and "
                                             "nome_pac_agenda is null order by id_agenda limit %3")
                                  .arg(bookingProfessional)
                                  .arg(dayText(0))
                                  .arg(rowOf));
    for (std::size_t i = 0; i < ids->rowCount(); ++i)
        free.push_back(RowStore::bytes(ids->row(i), 0).toInt());
    if (int(free.size()) != rowOf)
        fail(QStringLiteral("not enough free slots"));
    const QString booked = QStringLiteral("JOAO PACIENTE DE BENCHMARQUE");
    const Figure book = measure(
        rowOf,
        [&](int i) {
            if (!SlotBooking::book(c, free[i], booked, QStringLiteral("CONSULTA")))
                fail(QStringLiteral("a free slot was not booked"));
        },
        [&] {
            for (int id : free)
                SlotBooking::unbook(c, id, booked);
        });
    for (int id : free)
        SlotBooking::book(c, id, booked, QStringLiteral("CONSULTA"));
    const Figure unbook = measure(
        rowOf,
        [&](int i) {
            if (!SlotBooking::unbook(c, free[i], booked))
                fail(QStringLiteral("a booked slot was not freed"));
        },
        [&] {
            for (int id : free)
                SlotBooking::book(c, id, booked, QStringLiteral("CONSULTA"));
        });
    for (int id : free)
        SlotBooking::unbook(c, id, booked);
    printFigure("book", book);
    printFigure("unbook", unbook);
    // The client's primary-key updates on the same slots: each one changes its row, as
    // booking and freeing do, and the file leaves the slots as it found them.
    QStringList updates;
    for (const char *value : {"'REFERENCIA'", "null"})
        for (int id : free)
            updates << QStringLiteral("update agenda set nome_proced_agenda=%1 where id_agenda=%2")
                           .arg(QLatin1String(value))
                           .arg(id);
    writeFile(folder + QStringLiteral("/update.sql"), updates);
    print("update_statements", QByteArray::number(updates.size()));

    // Day list: one full day of a professional, read as the scheduling screen reads it.
    ReadList dayChain(
        QStringLiteral("dia_bench"), c,
        Schema::fields(QStringLiteral("agenda"),
                       {QStringLiteral("id_agenda"), QStringLiteral("hora_agenda"),
                        QStringLiteral("nome_pac_agenda"), QStringLiteral("data_agenda"),
                        QStringLiteral("id_profissional"), QStringLiteral("nome_proced_agenda")}),
        nullptr);
    const ClientDataSet &list = *dayChain.list;
    const QDate day = QDate::currentDate().addDays(10);
    const QString dayList = AgendaQueries::dayList(listProfessional, day);
    const Figure load = measure(rowOf, [&](int) { dayChain.load(dayList); });
    if (list.recordCount() != slotsPerDay)
        fail(QStringLiteral("the day list has %1 slots").arg(list.recordCount()));
    printFigure("day_list", load);
    print("day_list_rows", QByteArray::number(list.recordCount()));
    writeFile(folder + QStringLiteral("/day_list.sql"), repeated(dayList, rowOf));
    print("day_list_statements", QByteArray::number(rowOf));

    // A month of day counts, as the occupancy calendar reads them.
    const QDate month(day.year(), day.month(), 1);
    const QString counts =
        AgendaQueries::dayCounts(listProfessional, month, month.addMonths(1).addDays(-1));
    std::size_t countRows = 0;
    const Figure monthCounts =
        measure(rowOf, [&](int) { countRows = c.select(counts)->rowCount(); });
    printFigure("day_counts", monthCounts);
    print("day_counts_rows", QByteArray::number(qulonglong(countRows)));
    writeFile(folder + QStringLiteral("/day_counts.sql"), repeated(counts, rowOf));
    print("day_counts_statements", QByteArray::number(rowOf));

    // The patient's next bookings: no index has the name, so each reads the whole agenda.
    const QString next =
        SchedulingQueries::nextBookings(c, QLatin1String(patientName), QDate::currentDate());
    std::size_t nextRows = 0;
    const Figure nextBookings =
        measure(slowRowOf, [&](int) { nextRows = c.select(next)->rowCount(); });
    printFigure("next_bookings", nextBookings);
    print("next_bookings_rows", QByteArray::number(qulonglong(nextRows)));
    writeFile(folder + QStringLiteral("/next_bookings.sql"), repeated(next, slowRowOf));
    print("next_bookings_statements", QByteArray::number(slowRowOf));
    return 0;
}
