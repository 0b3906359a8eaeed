// One professional's year of slots generated into an agenda that holds a million slots of
// other professionals: the batched generation next to one autocommitted round trip per slot
// and next to one multi-row insert of the same rows; then one drawing of a full month of the
// calendar, counts included. Prints one "key=value" per line.
#include "agendascreen.h"
#include "dblookupcombobox.h"
#include "settings.h"
#include "slotbatchwriter.h"
#include "slotgenerator.h"
#include "slotstatements.h"
#include "slotwalk.h"
#include "tdm.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace {

constexpr int professional = 1;
constexpr int otherSlots = 1000000;

void print(const char *key, const QByteArray &value)
{
    std::printf("%s=%s\n", key, value.constData());
    std::fflush(stdout);
}

// Not printf: the locale would write a decimal comma.
void printSeconds(const char *key, qint64 nanoseconds)
{
    print(key, QByteArray::number(nanoseconds / 1e9, 'f', 4));
}

qint64 best(int runs, const std::function<void()> &prepare, const std::function<void()> &work)
{
    qint64 fastest = -1;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        const qint64 elapsed = timer.nsecsElapsed();
        if (fastest < 0 || elapsed < fastest)
            fastest = elapsed;
    }
    return fastest;
}

void seed(Connection &c)
{
    c.execute(QStringLiteral("delete from agenda"));
    c.execute(QStringLiteral("delete from c_prof"));
    c.execute(QStringLiteral("insert into c_prof (id_prof,nome_prof) values (1,'PROFISSIONAL')"));
    // 100 other professionals with 10,000 slots each over the same year, a third booked
    c.execute(QStringLiteral(
                  "insert into agenda (data_agenda,hora_agenda,id_profissional,nome_pac_agenda) "
                  "select date_add('2025-01-01', interval (seq div 40) % 365 day), "
                  "sec_to_time(8*3600 + (seq % 40)*900), 100 + seq div 10000, "
                  "if(seq % 3 = 0, 'PACIENTE', null) from seq_0_to_%1")
                  .arg(otherSlots - 1));
    c.execute(QStringLiteral("analyze table agenda"));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Tdm dm(Settings::load());
    Connection &c = dm.my_tolvana;
    seed(c);

    GenerationInputs in;
    in.professional = professional;
    in.first = QDate(2025, 1, 1);
    in.last = QDate(2025, 12, 31);
    in.weekdays = {false, true, true, true, true, true, false};
    in.startHour = 8;
    in.endHour = 18;
    in.intervalMinutes = 15;
    in.lunchStart = QTime(12, 0);
    in.lunchEnd = QTime(13, 0);
    const QList<Slot> candidates = SlotWalk::candidates(in);
    QStringList statements;
    QString values;
    for (const Slot &s : candidates) {
        statements << SlotStatements::insertSlot(s.date, s.time, professional);
        values += QStringLiteral("%1('%2','%3',%4)")
                      .arg(values.isEmpty() ? QString() : QStringLiteral(","),
                           SlotStatements::dateText(s.date), SlotStatements::timeText(s.time))
                      .arg(professional);
    }
    const QString multiRow =
        QStringLiteral("insert into agenda (data_agenda,hora_agenda,id_profissional) values ") +
        values;
    const auto clear = [&] {
        c.execute(QStringLiteral("delete from agenda where id_profissional=1"));
    };
    const auto lunch = [&] {
        gera_almoco(*dm.sq_gera_age, in.first, in.last, *in.lunchStart, *in.lunchEnd, professional);
    };

    print("agenda_rows", QByteArray::number(otherSlots));
    print("slots", QByteArray::number(candidates.size()));

    const qint64 roundTrips = best(1, clear, [&] {
        for (const Slot &s : candidates)
            gera_agenda(*dm.sq_gera_age, s.date, s.time, professional);
        lunch();
    });
    printSeconds("roundtrip_seconds", roundTrips);

    const qint64 multiRowInsert = best(3, clear, [&] { c.execute(multiRow); });
    printSeconds("multirow_seconds", multiRowInsert);

    qint64 insertsOnly = -1;
    const qint64 batched = best(3, clear, [&] {
        QElapsedTimer timer;
        timer.start();
        SlotBatchWriter(c).run(statements);
        const qint64 elapsed = timer.nsecsElapsed();
        if (insertsOnly < 0 || elapsed < insertsOnly)
            insertsOnly = elapsed;
        lunch();
    });
    printSeconds("batched_seconds", batched);
    printSeconds("batched_inserts_seconds", insertsOnly);

    // A full month: every weekday of March has slots, some of them booked.
    c.execute(QStringLiteral("update agenda set nome_pac_agenda='PACIENTE' where "
                             "id_profissional=1 and data_agenda between '2025-03-01' and "
                             "'2025-03-31' and (dayofmonth(data_agenda) % 3 = 0 or "
                             "hora_agenda < '09:00:00')"));
    AgendaScreen screen(dm);
    screen.show();
    screen.enterScreen();
    auto *box = screen.findChild<DbLookupComboBox *>(QStringLiteral("dbl_prof_cria_ag"));
    box->setCurrentIndex(0);
    emit box->activated(0);
    screen.findChild<QDateEdit *>(QStringLiteral("dtp_ini_ag"))->setDate(QDate(2025, 3, 3));
    auto *calendar = screen.findChild<OccupancyCalendar *>(QStringLiteral("cal_gera_age"));
    print("calendar_days_listed", QByteArray::number(dm.cds_calend_d->recordCount()));
    calendar->grab();
    const qint64 drawing = best(
        5, [] {}, [&] { calendar->grab(); });
    printSeconds("calendar_draw_seconds", drawing);

    // the same counts asked one day at a time, as one query per day cell would
    const qint64 perDay = best(
        5, [] {},
        [&] {
            for (int row = 0; row < dm.cds_calend_d->recordCount(); ++row) {
                dm.cds_calend_c->close();
                dm.sq_calend_c->close();
                dm.sq_calend_c->setParam(QStringLiteral("id_prof_agend"), QStringLiteral("1"));
                dm.sq_calend_c->setParam(
                    QStringLiteral("dt_agendada"),
                    dm.cds_calend_d->valueAt(row, dm.cds_calend_d->fieldIndex("data_agenda"))
                        .toDate()
                        .toString(Qt::ISODate));
                dm.cds_calend_c->open();
            }
        });
    printSeconds("calendar_perday_counts_seconds", perDay);
    return 0;
}
