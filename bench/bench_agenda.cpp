// One professional's year of slots generated into an agenda that holds a million slots of
// other professionals: the generation next to one autocommitted round trip per slot and next
// to one multi-row insert of the same rows; then one drawing of a full month of the
// calendar, counts included. Prints one "key=value" per line.
//
// With the argument "memory", instead: a year at a one-minute interval generated through the
// agenda screen, and the process's peak memory before and after.
#include "agendascreen.h"
#include "benchoutput.h"
#include "dblookupcombobox.h"
#include "dialogs.h"
#include "radiogroup.h"
#include "settings.h"
#include "slotgenerator.h"
#include "slotstatements.h"
#include "slotwalk.h"
#include "tdm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <functional>

namespace {

constexpr int professional = 1;
constexpr int otherSlots = 1000000;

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

// VmHWM of /proc/self/status, in bytes.
QByteArray peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "0";
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return QByteArray::number(line.mid(6).trimmed().split(' ').first().toLongLong() * 1024);
    return "0";
}

// Answers every question with yes and prints every message.
class YesDialogs final : public Dialogs
{
public:
    void inform(const QString &text) override { print("message", text.toUtf8()); }
    void error(const QString &text) override { print("error", text.toUtf8()); }
    Answer ask(const QString &text, Buttons, bool, std::optional<Answer>) override
    {
        print("question", text.toUtf8());
        return Answer::Yes;
    }
};

void choose(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
    emit box->activated(box->currentIndex());
}

// Every day of 2025 from 0 to 23 every minute, through the screen's own button.
int oneMinuteYear(Tdm &dm)
{
    dm.my_tolvana.execute(QStringLiteral("delete from agenda where id_profissional=1"));
    dm.my_tolvana.execute(QStringLiteral("delete from c_prof"));
    dm.my_tolvana.execute(
        QStringLiteral("insert into c_prof (id_prof,nome_prof) values (1,'PROFISSIONAL')"));
    YesDialogs dialogs;
    Dialogs::install(&dialogs);
    AgendaScreen screen(dm);
    screen.show();
    screen.enter();
    const auto find = [&](const char *name) { return screen.findChild<QWidget *>(name); };
    choose(screen.findChild<DbLookupComboBox *>(QStringLiteral("dbl_prof_cria_ag")),
           QStringLiteral("PROFISSIONAL"));
    qobject_cast<QDateEdit *>(find("dtp_ini_ag"))->setDate(QDate(2025, 1, 1));
    qobject_cast<QDateEdit *>(find("dtp_fim_ag"))->setDate(QDate(2025, 12, 31));
    for (const char *day :
         {"chb_dom", "chb_seg", "chb_ter", "chb_qua", "chb_qui", "chb_sex", "chb_sab"})
        qobject_cast<QCheckBox *>(find(day))->click();
    choose(qobject_cast<QComboBox *>(find("cb_hr_ini_agenda")), QStringLiteral("0"));
    choose(qobject_cast<QComboBox *>(find("cb_hr_fim_agenda")), QStringLiteral("23"));
    qobject_cast<RadioGroup *>(find("rg_int_age"))->button(0)->click();
    choose(qobject_cast<QComboBox *>(find("cb_alm_ini")), QStringLiteral("12:00"));
    choose(qobject_cast<QComboBox *>(find("cb_alm_fim")), QStringLiteral("13:00"));

    print("peak_rss_before_bytes", peakMemory());
    QElapsedTimer timer;
    timer.start();
    qobject_cast<QPushButton *>(find("bt_gera_agenda"))->click();
    printSeconds("generation_seconds", timer.nsecsElapsed());
    print("slots", QByteArray::number(qobject_cast<QListWidget *>(find("ListBox1"))->count()));
    const auto rows =
        dm.my_tolvana.select(QStringLiteral("select count(*) from agenda where id_profissional=1"));
    print("rows", RowStore::bytes(rows->row(0), 0).toByteArray());
    print("peak_rss_bytes", peakMemory());
    Dialogs::install(nullptr);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Tdm dm(Settings::load());
    if (app.arguments().contains(QStringLiteral("memory")))
        return oneMinuteYear(dm);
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
    QString values;
    for (const Slot &s : candidates)
        values += QStringLiteral("%1('%2','%3',%4)")
                      .arg(values.isEmpty() ? QString() : QStringLiteral(","),
                           SlotStatements::dateText(s.date), SlotStatements::timeText(s.time))
                      .arg(professional);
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
    const qint64 generation = best(3, clear, [&] {
        QElapsedTimer timer;
        timer.start();
        SlotGeneration(c, in).run({});
        const qint64 elapsed = timer.nsecsElapsed();
        if (insertsOnly < 0 || elapsed < insertsOnly)
            insertsOnly = elapsed;
        lunch();
    });
    printSeconds("generation_seconds", generation);
    printSeconds("generation_inserts_seconds", insertsOnly);
    // the same generation again: only the lunch slots removed after the last run are added
    const qint64 again = best(
        3, [] {}, [&] { SlotGeneration(c, in).run({}); });
    printSeconds("generation_again_seconds", again);

    // A full month: every weekday of March has slots, some of them booked.
    c.execute(QStringLiteral("update agenda set nome_pac_agenda='PACIENTE' where "
                             "id_profissional=1 and data_agenda between '2025-03-01' and "
                             "'2025-03-31' and (dayofmonth(data_agenda) % 3 = 0 or "
                             "hora_agenda < '09:00:00')"));
    AgendaScreen screen(dm);
    screen.show();
    screen.enter();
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
