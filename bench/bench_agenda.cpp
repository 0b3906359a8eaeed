// One professional's year of slots generated into an agenda that holds a million slots of
// other professionals, through the agenda screen: "Gera genda" clicked and timed until the
// list of generated slots has repainted, the lunch removal included; then the same click
// again (every slot already there). The slots it leaves are written as one multi-row INSERT
// into the folder given as the argument, for the mysql client to run as the reference. Then
// one drawing of a full month of the calendar, counts included. Prints one "key=value" per
// line.
//
// With the argument "memory" instead of a folder: a year at a one-minute interval generated
// through the screen, and the process's peak memory before and after.
#include "agendascreen.h"
#include "benchscreen.h"
#include "dblookupcombobox.h"
#include "occupancycalendar.h"
#include "radiogroup.h"
#include "settings.h"
#include "slotstatements.h"
#include "tdm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Bench::best;
using Bench::control;

constexpr int otherSlots = 1000000;

void seed(Connection &c)
{
    c.execute(QStringLiteral("truncate table agenda"));
    c.execute(QStringLiteral("delete from c_prof"));
    c.execute(QStringLiteral("insert into c_prof (id_prof,nome_prof) values (1,'PROFISSIONAL')"));
    // 100 other professionals with 10,000 slots each over the same year, a third booked
    Bench::insertBySequence(
        c,
        QStringLiteral(
            "insert into agenda (data_agenda,hora_agenda,id_profissional,nome_pac_agenda) "
            "select date_add('2025-01-01', interval (seq div 40) % 365 day), "
            "sec_to_time(8*3600 + (seq % 40)*900), 100 + seq div 10000, "
            "if(seq % 3 = 0, 'PACIENTE', null)"),
        otherSlots);
    c.execute(QStringLiteral("analyze table agenda"));
}

void choose(QWidget *screen, const char *name, const QString &text)
{
    auto *box = control<QComboBox>(screen, name);
    const int index = box->findText(text);
    if (index < 0)
        Bench::fail(QStringLiteral("%1 does not offer %2").arg(QLatin1String(name), text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The generation's inputs typed into the screen: professional 1 over 2025, on `days`, from
// `startHour` to `endHour` every `interval` minutes, lunch 12 to 13.
void fill(QWidget *screen, std::initializer_list<const char *> days, const QString &startHour,
          const QString &endHour, const QString &interval)
{
    choose(screen, "dbl_prof_cria_ag", QStringLiteral("PROFISSIONAL"));
    control<QDateEdit>(screen, "dtp_ini_ag")->setDate(QDate(2025, 1, 1));
    control<QDateEdit>(screen, "dtp_fim_ag")->setDate(QDate(2025, 12, 31));
    for (const char *day : days)
        control<QCheckBox>(screen, day)->click();
    choose(screen, "cb_hr_ini_agenda", startHour);
    choose(screen, "cb_hr_fim_agenda", endHour);
    auto *group = control<RadioGroup>(screen, "rg_int_age");
    group->button(group->items().indexOf(interval))->click();
    choose(screen, "cb_alm_ini", QStringLiteral("12:00"));
    choose(screen, "cb_alm_fim", QStringLiteral("13:00"));
}

QByteArray scalar(Connection &c, const QString &sql)
{
    const auto rows = c.select(sql);
    return RowStore::bytes(rows->row(0), 0).toByteArray();
}

// Every day of 2025 from 0 to 23 every minute, through the screen's own button.
int oneMinuteYear(Tdm &dm)
{
    dm.my_tolvana.execute(QStringLiteral("delete from agenda where id_profissional=1"));
    dm.my_tolvana.execute(QStringLiteral("delete from c_prof"));
    dm.my_tolvana.execute(
        QStringLiteral("insert into c_prof (id_prof,nome_prof) values (1,'PROFISSIONAL')"));
    Bench::YesDialogs dialogs;
    AgendaScreen screen(dm);
    screen.show();
    screen.enter();
    fill(&screen, {"chb_dom", "chb_seg", "chb_ter", "chb_qua", "chb_qui", "chb_sex", "chb_sab"},
         QStringLiteral("0"), QStringLiteral("23"), QStringLiteral("1"));

    print("peak_rss_before_bytes", QByteArray::number(Bench::processMemory("VmHWM:")));
    QElapsedTimer timer;
    timer.start();
    control<QPushButton>(&screen, "bt_gera_agenda")->click();
    printSeconds("generation_seconds", timer.nsecsElapsed());
    print("question", dialogs.questions.join(QLatin1Char(' ')).toUtf8());
    print("slots", QByteArray::number(control<QListWidget>(&screen, "ListBox1")->count()));
    print("rows", scalar(dm.my_tolvana,
                         QStringLiteral("select count(*) from agenda where id_profissional=1")));
    print("peak_rss_bytes", QByteArray::number(Bench::processMemory("VmHWM:")));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::offscreenByDefault();
    QApplication app(argc, argv);
    Tdm dm(Settings::load());
    if (app.arguments().value(1) == QLatin1String("memory"))
        return oneMinuteYear(dm);
    const QString folder =
        Bench::folderArgument(app.arguments(), QStringLiteral("bench_agenda FOLDER | memory"));
    Connection &c = dm.my_tolvana;
    seed(c);
    print("agenda_rows", QByteArray::number(otherSlots));

    Bench::YesDialogs dialogs;
    AgendaScreen screen(dm);
    Bench::showScreen(screen);
    screen.enter();
    fill(&screen, {"chb_seg", "chb_ter", "chb_qua", "chb_qui", "chb_sex"}, QStringLiteral("8"),
         QStringLiteral("18"), QStringLiteral("15"));
    auto *generate = control<QPushButton>(&screen, "bt_gera_agenda");
    auto *list = control<QListWidget>(&screen, "ListBox1");
    const auto clear = [&] {
        c.execute(QStringLiteral("delete from agenda where id_profissional=1"));
    };
    // The list of generated slots is what the user waits for; it is painted while the
    // generation runs, so the click's end counts when nothing repaints after it.
    const qint64 generation = Bench::bestClick(3, clear, generate, {list});
    printSeconds("generation_seconds", generation);
    print("slots", QByteArray::number(list->count()));

    // What the generation left, as one multi-row INSERT for the client, and the statement
    // that clears it again before each of the client's runs.
    const auto rows = c.select(QStringLiteral("select data_agenda, hora_agenda from agenda "
                                              "where id_profissional=1 order by 1, 2"));
    print("rows", QByteArray::number(qulonglong(rows->rowCount())));
    QString values;
    for (std::size_t r = 0; r < rows->rowCount(); ++r)
        values += QStringLiteral("%1('%2','%3',1)")
                      .arg(r == 0 ? QString() : QStringLiteral(","),
                           SlotStatements::dateText(rows->value(r, 0, FieldKind::Date).toDate()),
                           SlotStatements::timeText(rows->value(r, 1, FieldKind::Time).toTime()));
    Bench::writeStatements(folder + QStringLiteral("/multirow.sql"),
                           {QStringLiteral("insert into agenda (data_agenda,hora_agenda,"
                                           "id_profissional) values ") +
                            values});
    Bench::writeStatements(folder + QStringLiteral("/clear.sql"),
                           {QStringLiteral("delete from agenda where id_profissional=1")});

    // The same click again: every slot is there already.
    const qint64 again = Bench::bestClick(3, [] {}, generate, {list});
    printSeconds("generation_again_seconds", again);

    // A full month: every weekday of March has slots, some of them booked.
    c.execute(QStringLiteral("update agenda set nome_pac_agenda='PACIENTE' where "
                             "id_profissional=1 and data_agenda between '2025-03-01' and "
                             "'2025-03-31' and (dayofmonth(data_agenda) % 3 = 0 or "
                             "hora_agenda < '09:00:00')"));
    AgendaScreen month(dm);
    month.show();
    month.enter();
    auto *box = control<DbLookupComboBox>(&month, "dbl_prof_cria_ag");
    box->setCurrentIndex(0);
    emit box->activated(0);
    control<QDateEdit>(&month, "dtp_ini_ag")->setDate(QDate(2025, 3, 3));
    auto *calendar = control<OccupancyCalendar>(&month, "cal_gera_age");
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
