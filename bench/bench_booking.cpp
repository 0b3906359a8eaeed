// Booking on an agenda of a million slots (20 professionals, 1400 days around today, 36 slots
// a day, about 60% booked by varied names), or of the slots given as the second argument
// (as many days as they fill); "clicks" as the third measures only the click and writes
// only the reference UPDATEs. First what the receptionist waits for: the
// "Marcar horario" click on the scheduling screen, from the click until the day's list and
// the patient's next bookings have repainted, the re-reads it triggers included. Then its
// parts: the guarded statements that book and free a slot, the load of one full day through
// a query, provider and client dataset as a screen loads it, a patient's next bookings and
// one month's day counts.
//
// Each part's figure is one run of many statements in a row divided by their number, the
// best of several runs, plus the median of the single statements. The same statements go
// into files in the folder given as the argument, for the mysql client to run in one
// invocation each, so that both sides count the same round trips. Prints one "key=value"
// per line.
#include "agendaqueries.h"
#include "benchscreen.h"
#include "clientdataset.h"
#include "dbgrid.h"
#include "dblookupcombobox.h"
#include "occupancycalendar.h"
#include "readlist.h"
#include "schedulingqueries.h"
#include "schedulingscreen.h"
#include "schema.h"
#include "settings.h"
#include "slotbooking.h"
#include "slotstatements.h"
#include "tdm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int professionals = 20;
constexpr int slotsPerDay = 36;
int days = 1400;
int agendaSlots = professionals * days * slotsPerDay;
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
// The patient the screen books, one slot a day on the days from today on these.
constexpr int clickPatient = 1;
constexpr char clickPatientName[] = "LUCIA CLIQUE DE BENCHMARQUE";
constexpr int clickFirstDay = 20;
constexpr int clicks = 20;

using Bench::fail;

// The median of some nanoseconds.
qint64 median(std::vector<qint64> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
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
    figure.median = median(single);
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
    c.execute(QStringLiteral("truncate table agenda"));
    c.execute(QStringLiteral("delete from c_prof"));
    c.execute(QStringLiteral("insert into c_prof (id_prof,nome_prof,status_prof) select seq, "
                             "concat('PROFISSIONAL ',seq), '1' from seq_1_to_%1")
                  .arg(professionals));
    // Names from 20 first names and two of 25 surnames: 12,500 names, each booked a few
    // dozen times; crc32 spreads bookings and names without a pattern by day or hour.
    Bench::insertBySequence(
        c,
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
            "'MAPEAMENTO DE RETINA', 'TONOMETRIA', 'FACECTOMIA'), null)")
            .arg(dayText(-days / 2))
            .arg(slotsPerDay)
            .arg(days)
            .arg(days * slotsPerDay),
        agendaSlots);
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

// "Marcar horario" on the scheduling screen, `clicks` times: the patient looked up by number,
// the professional and a day chosen, the first free slot of the day clicked in its list, all
// untimed; then the click on the button, timed until both lists have repainted. One booking
// a day, so that no click asks about another booking of the same day.
void markClicks(Tdm &dm)
{
    dm.my_tolvana.execute(
        QStringLiteral("delete from c_paciente where Id_paciente=%1").arg(clickPatient));
    dm.my_tolvana.execute(
        QStringLiteral("insert into c_paciente (Id_paciente, nome_pac) values (%1, '%2')")
            .arg(clickPatient)
            .arg(QLatin1String(clickPatientName)));
    Bench::YesDialogs dialogs;
    SchedulingScreen screen(dm);
    Bench::showScreen(screen);
    screen.enter();
    auto *number = Bench::control<QLineEdit>(&screen, "ed_busca_dados_agend");
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QString::number(clickPatient));
    QTest::mouseClick(Bench::control<QPushButton>(&screen, "bt_dados_agend"), Qt::LeftButton);
    auto *professional = Bench::control<DbLookupComboBox>(&screen, "dbl_prof_agend");
    const int index =
        professional->findText(QStringLiteral("PROFISSIONAL %1").arg(bookingProfessional));
    if (index < 0)
        fail(QStringLiteral("the professional is not offered"));
    professional->setCurrentIndex(index);
    emit professional->activated(index);
    auto *calendar = Bench::control<OccupancyCalendar>(&screen, "cal_agend");
    auto *day = Bench::control<DbGrid>(&screen, "dbg_dia_agend");
    auto *next = Bench::control<DbGrid>(&screen, "dbg_proximos_agend");
    auto *mark = Bench::control<QPushButton>(&screen, "bt_marcar_agend");

    std::vector<qint64> times;
    for (int i = 0; i < clicks; ++i) {
        calendar->setSelectedDate(QDate::currentDate().addDays(clickFirstDay + i));
        QAbstractItemModel *model = day->model();
        int free = -1;
        for (int row = 0; row < model->rowCount() && free < 0; ++row)
            if (model->index(row, 1).data().toString().isEmpty())
                free = row;
        if (free < 0)
            fail(QStringLiteral("a day without a free slot"));
        QTest::mouseClick(day->viewport(), Qt::LeftButton, {},
                          day->visualRect(model->index(free, 1)).center());
        const QString time = model->index(free, 0).data().toString();
        times.push_back(Bench::clickUntilRepainted(mark, {day, next}));
        if (!day->model()->index(free, 1).data().toString().startsWith(
                QLatin1String(clickPatientName)))
            fail(QStringLiteral("the slot at %1 was not booked").arg(time));
    }
    dm.my_tolvana.execute(
        QStringLiteral("update agenda set nome_pac_agenda=null, nome_proced_agenda=null where "
                       "id_profissional=%1 and data_agenda between '%2' and '%3' and "
                       "nome_pac_agenda='%4'")
            .arg(bookingProfessional)
            .arg(dayText(clickFirstDay), dayText(clickFirstDay + clicks),
                 QLatin1String(clickPatientName)));
    print("mark_clicks", QByteArray::number(clicks));
    printSeconds("mark_median_seconds", median(times), 5);
    printSeconds("mark_best_seconds", *std::min_element(times.begin(), times.end()), 5);
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::offscreenByDefault();
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    const bool clicksOnly = arguments.size() > 3 && arguments.takeLast() == QLatin1String("clicks");
    if (arguments.size() > 2) {
        days = std::max(200, arguments.takeLast().toInt() / (professionals * slotsPerDay));
        agendaSlots = professionals * days * slotsPerDay;
    }
    const QString folder = Bench::folderArgument(
        arguments, QStringLiteral("bench_booking FOLDER [SLOTS [clicks]] (FOLDER for the mysql "
                                  "client's statements)"));
    Tdm dm(Settings::load());
    Connection &c = dm.my_tolvana;
    seed(c);
    print("agenda_rows", scalar(c, QStringLiteral("select count(*) from agenda")));
    print("booked_rows", scalar(c, QStringLiteral("select count(nome_pac_agenda) from agenda")));
    markClicks(dm);
    print("statements", QByteArray::number(rowOf));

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
    if (clicksOnly)
        return 0;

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
        SchedulingQueries::nextBookings(c, {0, QLatin1String(patientName)}, QDate::currentDate());
    std::size_t nextRows = 0;
    const Figure nextBookings =
        measure(slowRowOf, [&](int) { nextRows = c.select(next)->rowCount(); });
    printFigure("next_bookings", nextBookings);
    print("next_bookings_rows", QByteArray::number(qulonglong(nextRows)));
    writeFile(folder + QStringLiteral("/next_bookings.sql"), repeated(next, slowRowOf));
    print("next_bookings_statements", QByteArray::number(slowRowOf));
    return 0;
}
