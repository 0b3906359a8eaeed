/*
 * Tests the agenda screen, which generates a professional's time slots over a date range, chosen
 * weekdays and hours, colours a calendar by how booked each day is, lists one day's slots in a
 * grid and deletes one of them. The data module `dm` is made once and shared by every case. Each
 * case truncates agenda, reinserts two professionals and builds a new screen. ScriptedDialogs
 * records every message the screen shows, with its text, kind, buttons and icon, and answers the
 * screen's questions from `answers`. Cases drive controls by object name and then check the listed
 * lines, the agenda table through TestDatabase's own connection, and the recorded dialogs.
 */
#include "agendaqueries.h"
#include "agendascreen.h"
#include "dbgrid.h"
#include "dblookupcombobox.h"
#include "radiogroup.h"
#include "screeninput.h"
#include "scripteddialogs.h"
#include "testdatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>
#include <thread>

// Lets ScriptedDialogs::Answer be a column type of the data tables used by deletingASlotAsksFirst.
Q_DECLARE_METATYPE(ScriptedDialogs::Answer)

namespace {

constexpr int ana = 1; // first by name
// init inserts this professional ahead of id 1, so a list in the order of insertion and a list
// sorted by name differ.
constexpr int bruno = 2;

// Returns the texts of the list's rows, top to bottom.
QStringList lines(const QListWidget *list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->item(i)->text();
    return all;
}

// Returns the "HH:MM" times of one professional's slots on one day, ascending and comma-separated;
// for example, two hourly slots from 8 give "08:00,09:00".
QString slotsOf(int professional, const QString &day)
{
    return TestDatabase::scalar(QStringLiteral("select group_concat(left(hora_agenda,5) order by "
                                               "hora_agenda) from agenda where "
                                               "id_profissional=%1 and data_agenda='%2'")
                                    .arg(professional)
                                    .arg(day));
}

// A null patient, the default, writes SQL NULL, which is a free slot. Any other string, even an
// empty one, is written in quotes as the booked name.
void addSlot(const QString &day, const QString &time, int professional, const QString &patient = {})
{
    TestDatabase::run(QStringLiteral("insert into agenda (data_agenda,hora_agenda,"
                                     "id_profissional,nome_pac_agenda) values ('%1','%2',%3,%4)")
                          .arg(day, time)
                          .arg(professional)
                          .arg(patient.isNull() ? QStringLiteral("NULL") : "'" + patient + "'"));
}

} // namespace

class TestAgendaScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    // init creates this after `dialogs`, and cleanup resets it first, so the recorder outlives the
    // screen that reports to it.
    std::unique_ptr<AgendaScreen> screen;
    std::unique_ptr<ScriptedDialogs> dialogs;

    // Looks up a child of the screen by object name, through the helper `control`.
    template <typename T> T *find(const char *name) { return control<T>(screen.get(), name); }
    // isVisibleTo checks visibility relative to the screen, so a control counts as revealed by the
    // screen's own stages whatever the window's state is.
    bool shown(const char *name) { return find<QWidget>(name)->isVisibleTo(screen.get()); }

    // The leading :: reaches the free function `choose`, which this member of the same name would
    // otherwise hide.
    void choose(const char *name, const QString &text) { ::choose(screen.get(), name, text); }
    void pickProfessional(const QString &name) { choose("dbl_prof_cria_ag", name); }
    // click() emits clicked as a user's click does, and a second call unticks the box.
    void tick(const char *name) { find<QCheckBox>(name)->click(); }
    // Clicks the button at the position of `minutes` among the group's items; "30" is index 5 of
    // 1, 5, 10, 15, 20, 30, 60, 120, so button 5 is clicked.
    void chooseInterval(const QString &minutes)
    {
        auto *group = find<RadioGroup>("rg_int_age");
        group->button(group->items().indexOf(minutes))->click();
    }
    // Every input of a generation over one day, 2024-03-04, a Monday.
    void fillGeneration(const QString &start, const QString &end, const QString &interval)
    {
        pickProfessional("ANA");
        find<QDateEdit>("dtp_ini_ag")->setDate(QDate(2024, 3, 4));
        find<QDateEdit>("dtp_fim_ag")->setDate(QDate(2024, 3, 4));
        tick("chb_seg");
        choose("cb_hr_ini_agenda", start);
        choose("cb_hr_fim_agenda", end);
        chooseInterval(interval);
    }
    // Selects the day first so its month is the one drawn, then maps the cell's centre from
    // calendar to viewport coordinates, because the calendar takes mouse events on its inner table
    // view.
    void doubleClickDay(const QDate &day)
    {
        auto *calendar = find<OccupancyCalendar>("cal_gera_age");
        calendar->setSelectedDate(day);
        calendar->grab(); // draws the cells, so their places are known
        QWidget *cells = calendar->findChild<QAbstractItemView *>()->viewport();
        const QPoint at = cells->mapFrom(calendar, calendar->dayRect(day).center());
        QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
    }
    // dayRect is in the calendar's own coordinates, the same ones as a grab of the whole calendar,
    // so the sampled point needs no mapping.
    QColor dayColour(const QImage &image, const QDate &day)
    {
        const QRect cell = find<OccupancyCalendar>("cal_gera_age")->dayRect(day);
        return image.pixelColor(cell.topLeft() + QPoint(4, 4));
    }
    // The colours of 4 to 6 March 2024 as the calendar draws them now.
    QList<QColor> march4to6()
    {
        // Each grab paints the calendar anew. A paint can read the database, so calling this is
        // itself a drawing, as theCalendarReadsAgainAtTheNextUserAction uses it.
        const QImage image = find<OccupancyCalendar>("cal_gera_age")->grab().toImage();
        return {dayColour(image, QDate(2024, 3, 4)), dayColour(image, QDate(2024, 3, 5)),
                dayColour(image, QDate(2024, 3, 6))};
    }
    // ANA's March 2024 on screen: the 4th full, the 5th partly booked, the 6th free.
    void showAnaMarch()
    {
        // The 4th gets one booked slot, the 5th one booked and one free slot, and the 6th one free
        // slot, giving the red, yellow and green of `coloured`.
        addSlot("2024-03-04", "08:00:00", ana, "P");
        addSlot("2024-03-05", "08:00:00", ana, "P");
        addSlot("2024-03-05", "08:15:00", ana);
        addSlot("2024-03-06", "08:00:00", ana);
        pickProfessional("ANA");
        // Setting the first date moves the calendar to that date's month, and in
        // theCalendarColoursTheListedDaysOfTheLoadedMonth the selected date follows it, so March
        // is loaded and drawn.
        find<QDateEdit>("dtp_ini_ag")->setDate(QDate(2024, 3, 20));
        QCOMPARE(march4to6(), coloured);
    }
    // From now on every read of the agenda on the screen's connection fails, as with a
    // server gone, while other workstations still reach it.
    void breakTheScreensReads()
    {
        // A temporary table hides the real agenda for this one connection. Its single column makes
        // the screen's agenda queries fail, while TestDatabase's connection still sees the real
        // table and its rows.
        dm->my_tolvana.execute("create temporary table agenda (sem_colunas int)");
    }
    // Dropping the temporary table uncovers the real agenda again, on the same connection.
    void mendTheScreensReads() { dm->my_tolvana.execute("drop temporary table agenda"); }
    // Unlike doubleClickDay, this does not select the day first; the click itself is the user
    // action under test.
    void clickDay(const QDate &day)
    {
        auto *calendar = find<OccupancyCalendar>("cal_gera_age");
        calendar->grab();
        QWidget *cells = calendar->findChild<QAbstractItemView *>()->viewport();
        QTest::mouseClick(cells, Qt::LeftButton, {},
                          cells->mapFrom(calendar, calendar->dayRect(day).center()));
    }
    // Expected fills of a day with every slot booked, some booked and none booked: red, yellow and
    // green.
    const QList<QColor> coloured{QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 128, 0)};

private slots:
    // The window's font is set before any screen is built. The font checks, such as the grid's
    // column titles at 11 pixels and bold, expect this family, size and weight.
    void initTestCase()
    {
        QFont windowFont(QStringLiteral("Tahoma"));
        windowFont.setPixelSize(11);
        windowFont.setBold(true);
        QApplication::setFont(windowFont);
        TestDatabase::reset();
        dm = TestDatabase::makeDm();
    }

    void init()
    {
        // cheaper than a reset for every row of the tables of cases
        TestDatabase::run("drop trigger if exists recusa;\ntruncate table agenda;\n"
                          "truncate table c_prof;\n"
                          "insert into c_prof (id_prof,nome_prof) values (2,'BRUNO'),(1,'ANA')");
        // enteringResetsNothingElse shows that enter() leaves these open, so they are closed here;
        // otherwise a day list loaded by one case would show up in the next case.
        dm->cds_calend_v->close();
        dm->cds_calend_d->close();
        // The recorder is made before the screen and before enter(), so messages shown while
        // entering are recorded too.
        dialogs = std::make_unique<ScriptedDialogs>();
        screen = std::make_unique<AgendaScreen>(*dm);
        screen->show();
        screen->enter();
    }

    void cleanup()
    {
        // `dm` outlives each case, so a shadow table left by breakTheScreensReads would break the
        // next case's reads. "if exists" is there because most cases never create it.
        dm->my_tolvana.execute("drop temporary table if exists agenda");
        screen.reset();
        dialogs.reset();
    }

    // Each row gives a control's name, its starting geometry, whether it starts visible and its
    // caption. A width of -1 marks a label sized to its text, whose position only is checked.
    void controlsStartAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("caption");
        auto row = [](const char *name, QRect r, bool visible, const QString &caption = {}) {
            QTest::newRow(name) << QString::fromLatin1(name) << r << visible << caption;
        };
        row("Label49", {315, 16, 394, 23}, true, "Abrindo horarios de agenda proofissional");
        row("Label50", {22, 48, -1, -1}, true, "Profissional");
        row("dbl_prof_cria_ag", {22, 67, 260, 21}, true);
        row("Label54", {22, 97, -1, -1}, false, "Data inicial e final");
        row("dtp_ini_ag", {22, 113, 125, 21}, false);
        row("dtp_fim_ag", {167, 112, 103, 21}, false);
        row("Label55", {22, 146, -1, -1}, false, "Dias da Semana");
        row("chb_dom", {22, 166, 70, 17}, false, "Domingo");
        row("chb_seg", {22, 183, 70, 17}, false, "Segunda");
        row("chb_ter", {22, 202, 70, 17}, false, "Terca");
        row("chb_qua", {127, 166, 70, 17}, false, "Quarta");
        row("chb_qui", {127, 183, 70, 17}, false, "Quinta");
        row("chb_sex", {127, 204, 70, 17}, false, "Sexta");
        row("chb_sab", {203, 164, 70, 17}, false, "Sabado");
        row("Label52", {22, 244, -1, -1}, false, "Hr inicial");
        row("cb_hr_ini_agenda", {22, 257, 61, 21}, false);
        row("Label57", {105, 244, -1, -1}, false, "Hr final");
        row("cb_hr_fim_agenda", {105, 257, 61, 21}, false);
        row("rg_int_age", {22, 286, 400, 44}, false,
            "Intervalo entre procedimentos ( em minutos ):");
        row("Label56", {22, 335, -1, -1}, false, "Intervalo de almoco");
        row("cb_alm_ini", {22, 349, 61, 21}, false);
        row("cb_alm_fim", {106, 349, 61, 21}, false);
        row("bt_gera_agenda", {24, 384, 315, 25}, true, "Gera genda");
        row("Label60", {25, 420, -1, -1}, true,
            "Agenda ja existente para o profissional (em verde):");
        row("cal_gera_age", {22, 439, 267, 240}, true);
        row("ListBox1", {440, 67, 329, 342}, true);
        row("dbg_abre_agenda", {311, 429, 622, 254}, true);
    }
    void controlsStartAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(bool, visible);
        QFETCH(QString, caption);
        // qPrintable yields a pointer into a temporary byte array; it remains valid only until the
        // end of this full expression, which is all find needs.
        const QWidget *w = find<QWidget>(qPrintable(name));
        QCOMPARE(w->pos(), geometry.topLeft());
        // Rows with width -1 skip the size check, so only the labels sized to their text are
        // excused.
        if (geometry.width() > 0)
            QCOMPARE(w->size(), geometry.size());
        QCOMPARE(w->isVisibleTo(screen.get()), visible);
        QString text;
        // The caption is taken from a label's text, a button's text or a group box's title; other
        // controls, such as combo and date boxes, are compared against the empty caption.
        if (auto *label = qobject_cast<const QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<const QAbstractButton *>(w))
            text = button->text();
        else if (auto *group = qobject_cast<const QGroupBox *>(w))
            text = group->title();
        QCOMPARE(text, caption);
    }

    void inputsStartWithTheirItemsAndValues()
    {
        QStringList startHours;
        for (int h = 0; h <= 22; ++h)
            startHours << QString::number(h);
        QCOMPARE(items(find<QComboBox>("cb_hr_ini_agenda")), startHours);
        // Before a start hour is chosen, the end hours are the start list without "0", that is 1
        // to 22. Once a start is chosen they are rebuilt up to 23.
        QCOMPARE(items(find<QComboBox>("cb_hr_fim_agenda")), startHours.mid(1));
        QCOMPARE(items(find<QComboBox>("cb_alm_ini")),
                 (QStringList{"10:00", "10:30", "11:00", "11:30", "12:00", "12:30", "13:00",
                              "13:30", "14:00"}));
        QCOMPARE(items(find<QComboBox>("cb_alm_fim")),
                 (QStringList{"11:00", "11:30", "12:00", "12:30", "13:00", "13:30", "14:00",
                              "14:30", "15:00", "15:30", "16:00"}));
        // No box shows a choice when the screen opens, including the professional box.
        for (const char *name : {"cb_hr_ini_agenda", "cb_hr_fim_agenda", "cb_alm_ini", "cb_alm_fim",
                                 "dbl_prof_cria_ag"})
            QCOMPARE(find<QComboBox>(name)->currentIndex(), -1);
        QCOMPARE(find<QComboBox>("cb_hr_ini_agenda")->maxVisibleItems(), 12);
        QCOMPARE(find<QComboBox>("cb_hr_fim_agenda")->maxVisibleItems(), 15);
        QCOMPARE(find<QComboBox>("cb_alm_ini")->maxVisibleItems(), 12);
        QCOMPARE(find<QComboBox>("cb_alm_fim")->maxVisibleItems(), 15);
        auto *group = find<RadioGroup>("rg_int_age");
        QCOMPARE(group->items(), (QStringList{"1", "5", "10", "15", "20", "30", "60", "120"}));
        QCOMPARE(group->columns(), 8);
        QCOMPARE(group->itemIndex(), -1);
        QCOMPARE(find<QDateEdit>("dtp_ini_ag")->date(), QDate(2020, 8, 8));
        QCOMPARE(find<QDateEdit>("dtp_fim_ag")->date(), QDate(2020, 8, 8));
        auto *calendar = find<OccupancyCalendar>("cal_gera_age");
        QCOMPARE(calendar->selectedDate(), QDate(2020, 8, 16));
        QCOMPARE(calendar->monthShown(), 8);
        const QFont title = find<QLabel>("Label49")->font();
        QCOMPARE(title.family(), "Tahoma");
        QCOMPARE(title.pixelSize(), 19);
        QVERIFY(title.bold());
        QVERIFY(title.underline());
        QCOMPARE(calendar->font().family(), "Segoe UI");
        QCOMPARE(calendar->font().pixelSize(), 20);
        QCOMPARE(calendar->headerTextFormat().font().family(), "Segoe UI");
        QCOMPARE(calendar->headerTextFormat().font().pixelSize(), 13);
        auto *grid = find<DbGrid>("dbg_abre_agenda");
        // Every column title of the grid must be bold at 11 pixels, not only the first column's.
        for (int column = 0; column < grid->columnCount(); ++column) {
            QCOMPARE(grid->titleFont(column).family(), "Tahoma");
            QCOMPARE(grid->titleFont(column).pixelSize(), 11);
            QVERIFY(grid->titleFont(column).bold());
        }
    }

    // Some styles open a non-editable box as a menu of every item; the boxes of this
    // screen show their given number of rows and scroll the rest.
    void dropDownsShowTheirNumberOfRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rows");
        QTest::newRow("start hour") << "cb_hr_ini_agenda" << 12;
        QTest::newRow("end hour after start 0") << "cb_hr_fim_agenda" << 15;
        QTest::newRow("lunch start, all 9") << "cb_alm_ini" << 9;
        QTest::newRow("lunch end, all 11") << "cb_alm_fim" << 11;
    }
    void dropDownsShowTheirNumberOfRows()
    {
        QFETCH(QString, name);
        QFETCH(int, rows);
        // Every stage is filled, so all four boxes are on screen. Start 0 gives end hours 1 to 23,
        // which is 23 items, more than the 15 rows shown.
        pickProfessional("ANA");
        tick("chb_dom");
        choose("cb_hr_ini_agenda", "0");
        choose("cb_hr_fim_agenda", "1");
        chooseInterval("60");
        auto *box = find<QComboBox>(qPrintable(name));
        box->showPopup();
        QAbstractItemView *view = box->view();
        QTRY_VERIFY(view->isVisible());
        view->scrollToTop();
        // A row counts only when its whole cell lies inside the viewport after scrolling to the
        // top. The 9 lunch starts and 11 lunch ends all fit, while the hour boxes stop at their
        // row limits.
        const int height = view->viewport()->height();
        int whole = 0; // rows wholly in view, top to bottom
        for (int row = 0; row < box->count(); ++row) {
            const QRect cell = view->visualRect(box->model()->index(row, 0));
            if (cell.top() >= 0 && cell.bottom() < height)
                ++whole;
        }
        box->hidePopup();
        QCOMPARE(whole, rows);
    }

    // A click into a date box, anywhere in its day, and the date typed as digits.
    void dateBoxesTakeTypedDigitsAfterOneClick_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("first day") << "dtp_ini_ag";
        QTest::newRow("last day") << "dtp_fim_ag";
    }
    void dateBoxesTakeTypedDigitsAfterOneClick()
    {
        QFETCH(QString, box);
        // The window has to be active for the click to give the date box keyboard focus; otherwise
        // the typed digits go elsewhere.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        pickProfessional("ANA");
        auto *dates = find<QDateEdit>(qPrintable(box));
        QVERIFY(dates->isVisible());
        auto *line = dates->findChild<QLineEdit *>();
        // The click lands 4 pixels in from the left, in the first section, so "15032024" fills day
        // 15, month 03 and year 2024 in turn.
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
        // Lets the focus change and the section selection settle before any key arrives.
        QCoreApplication::processEvents();
        QTest::keyClicks(dates, QStringLiteral("15032024"));
        QCOMPARE(dates->date(), QDate(2024, 3, 15));
    }

    void enteringListsEveryProfessionalAndShowsNone()
    {
        auto *box = find<DbLookupComboBox>("dbl_prof_cria_ag");
        // Professionals are listed sorted by name, even though init inserted id 2 first.
        QCOMPARE(items(box), (QStringList{"ANA", "BRUNO"}));
        QCOMPARE(box->currentIndex(), -1);
        // The box shows no choice, yet the professionals' dataset stands on the first row by name,
        // id 1.
        QCOMPARE(dm->cds_cria_ag->value("id_prof").toInt(), ana);

        pickProfessional("BRUNO");
        QCOMPARE(dm->cds_cria_ag->value("id_prof").toInt(), bruno);
        find<QCheckBox>("chb_qua")->click();
        // enter() again clears the box and moves the dataset back to id 1, but keeps the ticked
        // weekday and the start hour box that the tick revealed.
        screen->enter();
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(dm->cds_cria_ag->value("id_prof").toInt(), ana);
        QVERIFY(find<QCheckBox>("chb_qua")->isChecked());
        QVERIFY(shown("cb_hr_ini_agenda"));
    }

    void enteringResetsNothingElse()
    {
        // A slot of professional 2 on the 4th makes one row in the day list and the grid, which
        // enter() has to keep.
        addSlot("2024-03-04", "08:00:00", bruno);
        pickProfessional("BRUNO");
        doubleClickDay(QDate(2024, 3, 4));
        find<QListWidget>("ListBox1")->addItem("linha anterior");
        screen->enter();
        QCOMPARE(lines(find<QListWidget>("ListBox1")), QStringList{"linha anterior"});
        QVERIFY(dm->cds_calend_v->isActive());
        QCOMPARE(dm->cds_calend_v->recordCount(), 1);
        QCOMPARE(find<DbGrid>("dbg_abre_agenda")->model()->rowCount(), 1);
    }

    void inputsAreRevealedStageByStageAndStay()
    {
        // The date and weekday controls revealed by choosing a professional; only the first and
        // last weekday boxes are checked for the boxes between them.
        const QList<const char *> dates{"Label54", "dtp_ini_ag", "dtp_fim_ag",
                                        "Label55", "chb_dom",    "chb_sab"};
        const auto allShown = [&](const QList<const char *> &names) {
            for (const char *name : names)
                if (!shown(name))
                    return false;
            return true;
        };
        QVERIFY(!shown("Label54"));
        pickProfessional("ANA");
        QVERIFY(allShown(dates));
        QVERIFY(!shown("cb_hr_ini_agenda"));

        // Ticking any weekday reveals the start hour, and unticking it does not hide the start
        // hour again.
        tick("chb_sab");
        QVERIFY(allShown({"Label52", "cb_hr_ini_agenda"}));
        tick("chb_sab"); // unticked again
        QVERIFY(shown("cb_hr_ini_agenda"));
        QVERIFY(!shown("cb_hr_fim_agenda"));

        choose("cb_hr_ini_agenda", "8");
        QVERIFY(allShown({"Label57", "cb_hr_fim_agenda"}));
        QVERIFY(!shown("rg_int_age"));
        choose("cb_hr_fim_agenda", "12");
        QVERIFY(shown("rg_int_age"));
        QVERIFY(!shown("cb_alm_ini"));
        chooseInterval("30");
        QVERIFY(allShown({"Label56", "cb_alm_ini", "cb_alm_fim"}));

        // enter() hides none of the revealed stages and keeps the end hour that was chosen.
        screen->enter();
        QVERIFY(allShown(dates));
        QVERIFY(allShown({"cb_hr_ini_agenda", "cb_hr_fim_agenda", "rg_int_age", "cb_alm_fim"}));
        QCOMPARE(find<QComboBox>("cb_hr_fim_agenda")->currentText(), "12");
    }

    void endHoursAreRebuiltFromTheStartHour_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("ends");
        QTest::newRow("22 leaves only 23") << "22" << QStringList{"23"};
        QTest::newRow("8 gives 9 to 23")
            << "8" << QStringList{"9",  "10", "11", "12", "13", "14", "15", "16",
                                  "17", "18", "19", "20", "21", "22", "23"};
    }
    void endHoursAreRebuiltFromTheStartHour()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, ends);
        auto *end = find<QComboBox>("cb_hr_fim_agenda");
        // With start 5 and end 23 both chosen, a change of lunch start is shown to leave the end
        // hour as it was.
        choose("cb_hr_ini_agenda", "5");
        choose("cb_hr_fim_agenda", "23");
        choose("cb_alm_ini", "12:00"); // the lunch leaves the end hour alone
        QCOMPARE(end->currentText(), "23");
        // Choosing a start rebuilds the end list from start+1 up to 23 and drops the current
        // choice; for example, start 22 leaves only "23" and no current item.
        choose("cb_hr_ini_agenda", start);
        QCOMPARE(items(end), ends);
        QCOMPARE(end->currentIndex(), -1);
    }

    void tabGoesThroughTheInputsInTheirOrder()
    {
        // Every stage is filled so that all the inputs are visible and can take focus.
        pickProfessional("ANA");
        tick("chb_dom");
        choose("cb_hr_ini_agenda", "8");
        choose("cb_hr_fim_agenda", "9");
        chooseInterval("60");
        // Reading order, top to bottom: the inputs as they are revealed, the generation's
        // lines at their right, then the calendar and the day's slots.
        const QStringList expected{
            "dbl_prof_cria_ag", "dtp_ini_ag",       "dtp_fim_ag",   "chb_dom",        "chb_seg",
            "chb_ter",          "chb_qua",          "chb_qui",      "chb_sex",        "chb_sab",
            "cb_hr_ini_agenda", "cb_hr_fim_agenda", "rg_int_age",   "cb_alm_ini",     "cb_alm_fim",
            "bt_gera_agenda",   "ListBox1",         "cal_gera_age", "dbg_abre_agenda"};
        // Walks the whole focus chain once, starting from the professional box, and keeps widgets
        // that take Tab and are visible. Each one is mapped to its nearest ancestor named in
        // `expected`, such as a date box's inner editor or a group's radio buttons, and
        // consecutive repeats collapse, so each control counts once.
        QStringList chain;
        QWidget *w = find<QWidget>("dbl_prof_cria_ag");
        do {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(screen.get())) {
                QWidget *owner = w;
                while (owner && !expected.contains(owner->objectName()))
                    owner = owner->parentWidget();
                if (owner && (chain.isEmpty() || chain.last() != owner->objectName()))
                    chain << owner->objectName();
            }
            w = w->nextInFocusChain();
        } while (w != find<QWidget>("dbl_prof_cria_ag"));
        QCOMPARE(chain.join(' '), expected.join(' '));
    }

    void generationIsRefusedByTheFirstFailingCheck_data()
    {
        // The date range starts inverted, from the 5th back to the 4th, and Monday is ticked. So
        // `filled` 1 picks a professional and stops at the date check, 2 mends the last date, and
        // so on; the interval is never chosen here.
        QTest::addColumn<int>("filled"); // inputs made, in the order of the checks
        QTest::addColumn<QString>("message");
        QTest::newRow("no professional") << 0 << "Selecione o profissional da agenda.";
        QTest::newRow("first date after last")
            << 1 << "A data inicial nao pode ser maior que a data final da reserva";
        QTest::newRow("no start hour") << 2 << "Defina o horario inicial do atendimento.";
        QTest::newRow("no end hour") << 3 << "Defina o horario final do atendimento.";
        QTest::newRow("no interval") << 4 << "Defina um intervalo entre os procedimentos.";
    }
    void generationIsRefusedByTheFirstFailingCheck()
    {
        QFETCH(int, filled);
        QFETCH(QString, message);
        find<QListWidget>("ListBox1")->addItem("linha anterior");
        find<QDateEdit>("dtp_ini_ag")->setDate(QDate(2024, 3, 5));
        find<QDateEdit>("dtp_fim_ag")->setDate(QDate(2024, 3, 4));
        tick("chb_seg");
        if (filled >= 1)
            pickProfessional("ANA");
        if (filled >= 2)
            find<QDateEdit>("dtp_fim_ag")->setDate(QDate(2024, 3, 5));
        if (filled >= 3)
            choose("cb_hr_ini_agenda", "8");
        if (filled >= 4)
            choose("cb_hr_fim_agenda", "9");
        // Drops anything recorded while filling, so only the messages of the click are compared.
        dialogs->clear();
        // A refused generation leaves the earlier list line and the empty table untouched.
        find<QPushButton>("bt_gera_agenda")->click();
        QCOMPARE(dialogs->texts(), QStringList{message});
        QCOMPARE(lines(find<QListWidget>("ListBox1")), QStringList{"linha anterior"});
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda"), "0");
    }

    void generationListsEveryCandidateAndRemovesTheLunch()
    {
        // A booked slot at 12:30 is already there before the generation runs.
        addSlot("2024-03-04", "12:30:00", ana, "MARIA");
        fillGeneration("11", "13", "30");
        choose("cb_alm_ini", "12:00");
        choose("cb_alm_fim", "13:00");
        dialogs->clear();
        find<QPushButton>("bt_gera_agenda")->click();
        // A generation that succeeds, with its lunch reserved, shows no message.
        QCOMPARE(dialogs->texts(), QStringList());
        // From 11 to 13 every 30 minutes gives five candidates, all of them listed, including the
        // 12:30 one that already exists.
        QCOMPARE(
            lines(find<QListWidget>("ListBox1")),
            (QStringList{"04/03/2024 - 11:00:00", "04/03/2024 - 11:30:00", "04/03/2024 - 12:00:00",
                         "04/03/2024 - 12:30:00", "04/03/2024 - 13:00:00"}));
        // Lunch from 12:00 to 13:00 removes only 12:00. The booked 12:30 is kept once, neither
        // doubled nor removed, and 13:00 stays, so the lunch's end hour is not removed.
        QCOMPARE(slotsOf(ana, "2024-03-04"), "11:00,11:30,12:30,13:00");
        QCOMPARE(TestDatabase::scalar("select nome_pac_agenda from agenda where "
                                      "hora_agenda='12:30:00'"),
                 "MARIA");
    }

    void withoutLunchTheSlotsStayAndANoticeIsShown()
    {
        // 8 to 9 every 60 minutes gives 08:00 and 09:00, so the end hour itself gets a slot.
        fillGeneration("8", "9", "60");
        // A lunch start without a lunch end reserves no lunch; the slots stay and a notice is
        // shown.
        choose("cb_alm_ini", "12:00");
        dialogs->clear();
        find<QPushButton>("bt_gera_agenda")->click();
        QCOMPARE(dialogs->texts(), QStringList{"Nao foi reservado horario de almoco."});
        QCOMPARE(slotsOf(ana, "2024-03-04"), "08:00,09:00");
    }

    void generationThatWouldSilentlyMissIsRefusedBeforeWriting_data()
    {
        QTest::addColumn<bool>("weekday");
        QTest::addColumn<QString>("lunchStart");
        QTest::addColumn<QString>("lunchEnd");
        QTest::addColumn<QString>("message");
        // A weekday check comes before the lunch check, whether a lunch is filled in or not.
        QTest::newRow("no weekday ticked") << false << "12:00"
                                           << "13:00"
                                           << "Marque pelo menos um dia da semana.";
        QTest::newRow("no weekday and no lunch")
            << false << QString() << QString() << "Marque pelo menos um dia da semana.";
        QTest::newRow("lunch ends before it starts")
            << true << "13:00"
            << "12:00"
            << "O fim do almoco deve ser depois do inicio.";
        QTest::newRow("lunch ends where it starts") << true << "12:00"
                                                    << "12:00"
                                                    << "O fim do almoco deve ser depois do inicio.";
    }
    void generationThatWouldSilentlyMissIsRefusedBeforeWriting()
    {
        QFETCH(bool, weekday);
        QFETCH(QString, lunchStart);
        QFETCH(QString, lunchEnd);
        QFETCH(QString, message);
        // The existing 12:00 slot is the only row, so a count of 1 afterwards proves nothing was
        // written or removed.
        addSlot("2024-03-04", "12:00:00", ana);
        fillGeneration("11", "13", "30");
        if (!weekday)
            tick("chb_seg"); // ticked and unticked: the hours stay on screen
        if (!lunchStart.isEmpty()) {
            choose("cb_alm_ini", lunchStart);
            choose("cb_alm_fim", lunchEnd);
        }
        find<QListWidget>("ListBox1")->addItem("linha anterior");
        dialogs->clear();
        find<QPushButton>("bt_gera_agenda")->click();
        QCOMPARE(dialogs->texts(), QStringList{message});
        QCOMPARE(lines(find<QListWidget>("ListBox1")), QStringList{"linha anterior"});
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda"), "1");
    }

    void aLongGenerationRunsToItsEndBehindAProgressBar()
    {
        // 4 to 29 March 2024, Monday to Friday, is 20 days. 8:00 to 18:00 every 15 minutes is
        // 10×4+1 = 41 slots, so 820 lines and 820 rows, the last one at 18:00 on the 29th.
        fillGeneration("8", "18", "15");
        find<QDateEdit>("dtp_fim_ag")->setDate(QDate(2024, 3, 29));
        for (const char *day : {"chb_ter", "chb_qua", "chb_qui", "chb_sex"})
            tick(day);
        find<QPushButton>("bt_gera_agenda")->click();
        QCOMPARE(find<QListWidget>("ListBox1")->count(), 20 * 41);
        QCOMPARE(find<QListWidget>("ListBox1")->item(20 * 41 - 1)->text(), "29/03/2024 - 18:00:00");
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda"), QString::number(20 * 41));
        // Once the generation ends, no progress dialog is left under the window and no override
        // cursor remains set.
        QCOMPARE(screen->window()->findChildren<QProgressDialog *>().size(), 0);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void aFailingSlotEndsTheGenerationWithItsLineListed()
    {
        // The trigger refuses only the 09:00 insert; init drops it again with "drop trigger if
        // exists recusa", so it never reaches another case.
        TestDatabase::run("create trigger recusa before insert on agenda for each row "
                          "if new.hora_agenda = '09:00:00' then signal sqlstate '45000' set "
                          "message_text = 'horario recusado'; end if");
        // This slot lies inside the 10:00 to 11:00 lunch, so it would be removed if the lunch step
        // ran.
        addSlot("2024-03-04", "10:30:00", ana);
        fillGeneration("8", "10", "30");
        choose("cb_alm_ini", "10:00");
        choose("cb_alm_fim", "11:00");
        dialogs->clear();
        find<QPushButton>("bt_gera_agenda")->click();
        QCOMPARE(dialogs->texts(),
                 QStringList{"horario recusado.\nA geracao da agenda parou antes do fim. Nenhum "
                             "dia ficou completo. Gere a mesma agenda de novo para completar o "
                             "restante."});
        // The stop is reported as an error box, not as a notice.
        QCOMPARE(dialogs->shown.first().kind, ScriptedDialogs::Shown::Error);
        // The list keeps the lines up to and including the refused 09:00, while only 08:00 and
        // 08:30 reach the table.
        QCOMPARE(lines(find<QListWidget>("ListBox1")),
                 (QStringList{"04/03/2024 - 08:00:00", "04/03/2024 - 08:30:00",
                              "04/03/2024 - 09:00:00"}));
        QCOMPARE(slotsOf(ana, "2024-03-04"), "08:00,08:30,10:30"); // and no lunch removal
    }

    void theCalendarColoursTheListedDaysOfTheLoadedMonth()
    {
        // Four booked slots 15 minutes apart fill the 4th.
        for (int i = 0; i < 4; ++i)
            addSlot("2024-03-04", QTime(8, 0).addSecs(i * 900).toString(), ana, "P");
        addSlot("2024-03-05", "08:00:00", ana, "P");
        addSlot("2024-03-05", "08:15:00", ana);
        addSlot("2024-03-06", "08:00:00", ana);
        addSlot("2024-03-11", "08:00:00", ana);
        // The 11th and 1 April are among the slots of professional 1, and the 7th belongs to
        // professional 2 only.
        addSlot("2024-04-01", "08:00:00", ana);
        addSlot("2024-03-07", "08:00:00", bruno);
        pickProfessional("ANA");
        find<QDateEdit>("dtp_ini_ag")->setDate(QDate(2024, 3, 20));
        auto *calendar = find<OccupancyCalendar>("cal_gera_age");
        QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 20));
        // The 11th is deleted after March was loaded. It is then drawn like a day without slots,
        // so the colours depend on what a drawing reads, not only on the month list loaded
        // earlier.
        TestDatabase::run("delete from agenda where data_agenda='2024-03-11'");

        QImage image = calendar->grab().toImage();
        // The 12th never had slots, so its fill is the calendar's own, the reference for
        // uncoloured days.
        const QColor own = dayColour(image, QDate(2024, 3, 12));
        QCOMPARE(dayColour(image, QDate(2024, 3, 4)), QColor(255, 0, 0));
        QCOMPARE(dayColour(image, QDate(2024, 3, 5)), QColor(255, 255, 0));
        QCOMPARE(dayColour(image, QDate(2024, 3, 6)), QColor(0, 128, 0));
        QCOMPARE(dayColour(image, QDate(2024, 3, 7)), own);  // another professional's
        QCOMPARE(dayColour(image, QDate(2024, 3, 11)), own); // all its slots deleted
        // 1 April is drawn on the March page, yet only the loaded March days are coloured.
        QVERIFY(!calendar->dayRect(QDate(2024, 4, 1)).isNull());
        QVERIFY(dayColour(image, QDate(2024, 4, 1)) != QColor(0, 128, 0)); // the next month

        // browsing on colours only the loaded month's days still in view
        calendar->setCurrentPage(2024, 4);
        image = calendar->grab().toImage();
        QVERIFY(dayColour(image, QDate(2024, 4, 1)) != QColor(0, 128, 0));
        if (!calendar->dayRect(QDate(2024, 3, 31)).isNull())
            QCOMPARE(dayColour(image, QDate(2024, 3, 31)), own);

        // The calendar ends at y 679, and these fixed points below it must read green, yellow and
        // red, top to bottom, with black at (20,700).
        screen->resize(1284, 800);
        const QImage whole = screen->grab().toImage();
        QCOMPARE(whole.pixelColor(30, 710), QColor(0, 128, 0));
        QCOMPARE(whole.pixelColor(30, 735), QColor(255, 255, 0));
        QCOMPARE(whole.pixelColor(30, 760), QColor(255, 0, 0));
        QCOMPARE(whole.pixelColor(20, 700), QColor(Qt::black)); // the outline
    }

    // A calendar drawn again and again while its reads fail asks once per user action,
    // shows at most one error box for it and keeps the colours it had.
    void aCalendarThatCannotReadReportsOnceAndKeepsItsColours()
    {
        showAnaMarch();
        auto *calendar = find<OccupancyCalendar>("cal_gera_age");
        // The screen's own reads fail from here on, while TestDatabase still reaches the real
        // table.
        breakTheScreensReads();
        dialogs->clear();
        // A repaint whose count read fails shows no box and keeps the last colours.
        calendar->update();
        QCoreApplication::processEvents();
        QCOMPARE(march4to6(), coloured); // the counts cannot be read: no box, no change

        // A date change makes the screen reload the month list, which fails and shows one error
        // box. The five repaints after it show no more boxes and keep the colours.
        find<QDateEdit>("dtp_ini_ag")->setDate(QDate(2024, 3, 21)); // the month list too
        for (int drawing = 0; drawing < 5; ++drawing) {
            QCOMPARE(march4to6(), coloured);
            calendar->update();
            QCoreApplication::processEvents();
        }
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown.first().kind, ScriptedDialogs::Shown::Error);
    }

    void theCalendarReadsAgainAtTheNextUserAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("a day clicked") << "click";
        QTest::newRow("a day double-clicked") << "double-click";
        QTest::newRow("the month browsed") << "browse";
        QTest::newRow("the first date changed") << "date";
        QTest::newRow("the professional chosen") << "professional";
    }
    void theCalendarReadsAgainAtTheNextUserAction()
    {
        QFETCH(QString, action);
        showAnaMarch();
        // One failed drawing while the reads are broken, then reads mended and the 6th booked
        // behind the screen's back.
        breakTheScreensReads();
        march4to6(); // a drawing that fails
        mendTheScreensReads();
        TestDatabase::run("update agenda set nome_pac_agenda='P' where data_agenda='2024-03-06'");
        // Repaints alone keep the old green of the 6th: after a failed read the calendar asks
        // again only on a user action.
        QCOMPARE(march4to6(), coloured); // drawings alone do not ask again

        auto *calendar = find<OccupancyCalendar>("cal_gera_age");
        if (action == "click") {
            clickDay(QDate(2024, 3, 12));
        } else if (action == "double-click") {
            doubleClickDay(QDate(2024, 3, 12));
        } else if (action == "browse") {
            // Qt's calendar names its navigation buttons so; next and then previous month return
            // to March, which counts as browsing.
            calendar->findChild<QToolButton *>("qt_calendar_nextmonth")->click();
            calendar->findChild<QToolButton *>("qt_calendar_prevmonth")->click();
        } else if (action == "date") {
            find<QDateEdit>("dtp_ini_ag")->setDate(QDate(2024, 3, 22));
        } else {
            pickProfessional("ANA");
        }
        // After the action the 6th reads as fully booked, so the counts were read again, and no
        // message was shown for the earlier failure.
        QCOMPARE(march4to6(),
                 (QList<QColor>{QColor(255, 0, 0), QColor(255, 255, 0), QColor(255, 0, 0)}));
        QCOMPARE(dialogs->texts(), QStringList()); // the counts fail without a message
    }

    void doubleClickingADayListsItsSlots()
    {
        // Slots are added out of order, plus one of professional 2 on the same day; the day list
        // must hold the four slots of professional 1, in hour order.
        addSlot("2024-03-04", "09:00:00", ana);
        addSlot("2024-03-04", "08:00:00", ana);
        addSlot("2024-03-04", "08:30:00", ana, "MARIA");
        addSlot("2024-03-04", "09:30:00", ana);
        addSlot("2024-03-04", "08:00:00", bruno);
        pickProfessional("ANA");
        find<QDateEdit>("dtp_ini_ag")->setDate(QDate(2024, 3, 1));
        find<QListWidget>("ListBox1")->addItem("linha anterior");
        doubleClickDay(QDate(2024, 3, 4));
        // Double-clicking a day empties the generation list, dropping its earlier line.
        QCOMPARE(find<QListWidget>("ListBox1")->count(), 0);

        // The exact statement texts, including the doubled spaces before "order by" and at the
        // end, are part of what is checked.
        QCOMPARE(dm->sq_calend_v->sqlText(),
                 QStringLiteral("select id_agenda,hora_agenda,nome_pac_agenda,data_agenda,"
                                "id_profissional,nome_proced_agenda from agenda where "
                                "id_profissional = '%1' and data_agenda = '2024-03-04'  order by "
                                "hora_agenda")
                     .arg(ana));
        QCOMPARE(dm->sq_calend->sqlText(),
                 QStringLiteral("select hora_agenda,nome_pac_agenda,id_profissional,data_agenda "
                                "from agenda where id_profissional = '%1' and "
                                "date_format(data_agenda,'%Y-%m') = '2024-03'  ")
                     .arg(ana));
        QCOMPARE(dm->sq_calend_d->param("id_prof_agend").toString(), QString::number(ana));
        QCOMPARE(dm->sq_calend_d->param("dt_agendada").toString(), "2024-03");
        // The month dataset holds the four March slots of professional 1 only.
        QCOMPARE(dm->cds_calend->recordCount(), 4);

        auto *grid = find<DbGrid>("dbg_abre_agenda");
        QCOMPARE(dm->cds_calend_v->recordCount(), 4);
        QCOMPARE(dm->cds_calend_v->value("hora_agenda").toTime(), QTime(8, 0));
        QStringList titles;
        for (int c = 0; c < grid->columnCount(); ++c)
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"ID", "Data", "Hora", "Paciente", "Procedimento"}));
        QCOMPARE(grid->columnWidth(0), 42);
        QCOMPARE(grid->columnWidth(2), 64);
        QCOMPARE(grid->columnWidth(3), 201);
        QCOMPARE(grid->columnWidth(4), 226);

        // free, booked, free, free by time: the third is odd by position
        const QImage image = grid->viewport()->grab().toImage();
        QList<QColor> colours;
        for (int row = 0; row < 4; ++row)
            colours << image.pixelColor(grid->visualRect(grid->model()->index(row, 4)).topRight() +
                                        QPoint(-3, 3));
        QCOMPARE(colours, (QList<QColor>{QColor(255, 255, 255), QColor(255, 255, 0),
                                         QColor(255, 255, 255), QColor(243, 242, 241)}));

        // a day without slots empties the grid
        doubleClickDay(QDate(2024, 3, 5));
        // A day without slots leaves the day dataset open but with no rows.
        QCOMPARE(dm->cds_calend_v->recordCount(), 0);
        // choosing a professional closes the day list
        doubleClickDay(QDate(2024, 3, 4));
        pickProfessional("BRUNO");
        QVERIFY(!dm->cds_calend_v->isActive());
    }

    void deletingASlotAsksFirst_data()
    {
        QTest::addColumn<ScriptedDialogs::Answer>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("message");
        QTest::newRow("Yes deletes the booked slot")
            << ScriptedDialogs::Answer::Yes << QStringList{"08:00:00", "09:00:00"}
            << "Horario deletado com sucesso !";
        QTest::newRow("Cancel deletes nothing")
            << ScriptedDialogs::Answer::Cancel << QStringList{"08:00:00", "08:30:00", "09:00:00"}
            << QString();
    }
    void deletingASlotAsksFirst()
    {
        QFETCH(ScriptedDialogs::Answer, answer);
        QFETCH(QStringList, left);
        QFETCH(QString, message);
        addSlot("2024-03-04", "08:00:00", ana);
        addSlot("2024-03-04", "08:30:00", ana, "MARIA");
        addSlot("2024-03-04", "09:00:00", ana);
        pickProfessional("ANA");
        doubleClickDay(QDate(2024, 3, 4));
        // Row 1 is 08:30, the only booked slot, so the question names a patient.
        dm->cds_calend_v->moveTo(1);
        const QString id = dm->cds_calend_v->value("id_agenda").toString();
        dialogs->clear();
        dialogs->answers = {answer};
        find<QAction>("Deletarhorario1")->trigger();
        // The question carries the id, the hour and, when the slot is booked, the patient. Yes
        // adds the success message; Cancel adds nothing.
        QStringList expected{"Deletar horario de ID: " + id +
                             ", Hora: 08:30:00, Paciente: MARIA ?"};
        if (!message.isEmpty())
            expected << message;
        QCOMPARE(dialogs->texts(), expected);
        QCOMPARE(dialogs->shown.first().kind, ScriptedDialogs::Shown::Ask);
        // Reads the hours from the day dataset, which is reloaded after the delete, and compares
        // them with the rows the table holds.
        QStringList listed;
        for (int row = 0; row < dm->cds_calend_v->recordCount(); ++row)
            listed << dm->cds_calend_v->displayTextAt(row,
                                                      dm->cds_calend_v->fieldIndex("hora_agenda"));
        QCOMPARE(listed, left);
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda"), QString::number(left.size()));
    }

    void theDeleteQuestionHasYesAndCancelWithoutIcon()
    {
        addSlot("2024-03-04", "08:00:00", ana);
        pickProfessional("ANA");
        doubleClickDay(QDate(2024, 3, 4));
        const QString id = dm->cds_calend_v->value("id_agenda").toString();
        QCOMPARE(find<QAction>("Deletarhorario1")->text(), "Deletar horario");
        QCOMPARE(find<QMenu>("pop_del_agenda")->actions().size(), 1);
        dialogs->clear();
        dialogs->answers = {ScriptedDialogs::Answer::Cancel};
        find<QAction>("Deletarhorario1")->trigger();
        QCOMPARE(dialogs->shown.size(), 1);
        const ScriptedDialogs::Shown &question = dialogs->shown.first();
        QCOMPARE(question.kind, ScriptedDialogs::Shown::Ask);
        // For a free slot the question leaves out the patient part.
        QCOMPARE(question.text, "Deletar horario de ID: " + id + ", Hora: 08:00:00 ?");
        // The question offers Yes and Cancel, with no icon.
        QCOMPARE(question.buttons, Dialogs::Buttons::YesCancel);
        QVERIFY(!question.withIcon);
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda"), "1");
    }

    void theDeleteNamesTheSlotAsListed_data()
    {
        QTest::addColumn<QVariant>("patient");
        QTest::addColumn<QString>("statement");
        // Builds the delete statement without running it. A null patient matches with "is null"; a
        // name has its quote and backslash escaped with backslashes and is compared under a binary
        // collation, so case and accents count. An empty name is compared as '', not as null.
        QTest::newRow("free") << QVariant()
                              << "delete from agenda where id_agenda='4711' and "
                                 "nome_pac_agenda is null";
        QTest::newRow("booked, escaped") << QVariant("D'AVILA \\ JOSE")
                                         << "delete from agenda where id_agenda='4711' and "
                                            "nome_pac_agenda = 'D\\'AVILA \\\\ JOSE' collate "
                                            "utf8mb4_bin";
        QTest::newRow("empty name") << QVariant(QString(""))
                                    << "delete from agenda where "
                                       "id_agenda='4711' and "
                                       "nome_pac_agenda = '' collate "
                                       "utf8mb4_bin";
    }
    void theDeleteNamesTheSlotAsListed()
    {
        QFETCH(QVariant, patient);
        QFETCH(QString, statement);
        QCOMPARE(AgendaQueries::deleteListedSlot(dm->my_tolvana, 4711, patient), statement);
    }

    // The slot at 08:30 listed with `listed` as its patient; another workstation then runs
    // `elsewhere` on it (%1 its id) before Yes is answered.
    void onlyASlotStillAsListedIsDeleted_data()
    {
        QTest::addColumn<QVariant>("listed");
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("left");
        const QString changed =
            QStringLiteral("Horario alterado em outra estacao. A lista do dia foi recarregada.");
        const QString deleted = QStringLiteral("Horario deletado com sucesso !");
        QTest::newRow("free, booked elsewhere")
            << QVariant() << "update agenda set nome_pac_agenda='JOAO' where id_agenda=%1"
            << changed << "08:00,08:30 JOAO";
        QTest::newRow("booked, freed elsewhere")
            << QVariant("JOAO") << "update agenda set nome_pac_agenda=null where id_agenda=%1"
            << changed << "08:00,08:30";
        QTest::newRow("booked, rebooked elsewhere")
            << QVariant("JOAO") << "update agenda set nome_pac_agenda='MARIA' where id_agenda=%1"
            << changed << "08:00,08:30 MARIA";
        QTest::newRow("booked, accent corrected elsewhere")
            << QVariant("JOAO") << "update agenda set nome_pac_agenda='JOÃO' where id_agenda=%1"
            << changed << "08:00,08:30 JOÃO";
        QTest::newRow("booked, case corrected elsewhere")
            << QVariant("Joao") << "update agenda set nome_pac_agenda='JOAO' where id_agenda=%1"
            << changed << "08:00,08:30 JOAO";
        QTest::newRow("deleted elsewhere")
            << QVariant("JOAO") << "delete from agenda where id_agenda=%1" << changed << "08:00";
        QTest::newRow("free, unchanged") << QVariant() << QString() << deleted << "08:00";
        QTest::newRow("booked, unchanged")
            << QVariant("D'AVILA \\ JOSE") << QString() << deleted << "08:00";
        QTest::newRow("empty name, unchanged")
            << QVariant(QString("")) << QString() << deleted << "08:00";
    }
    void onlyASlotStillAsListedIsDeleted()
    {
        QFETCH(QVariant, listed);
        QFETCH(QString, elsewhere);
        QFETCH(QString, message);
        QFETCH(QString, left);
        addSlot("2024-03-04", "08:00:00", ana);
        // quoted() on the screen's connection escapes the name, so quotes and backslashes reach
        // the table as listed.
        TestDatabase::run(
            "insert into agenda (data_agenda,hora_agenda,id_profissional,"
            "nome_pac_agenda) values ('2024-03-04','08:30:00',1," +
            (listed.isNull() ? QStringLiteral("NULL") : dm->my_tolvana.quoted(listed.toString())) +
            ")");
        pickProfessional("ANA");
        doubleClickDay(QDate(2024, 3, 4));
        dm->cds_calend_v->moveTo(1);
        const QString id = dm->cds_calend_v->value("id_agenda").toString();
        // Runs on TestDatabase's connection between listing and answering, as another workstation
        // would.
        if (!elsewhere.isEmpty())
            TestDatabase::run(elsewhere.arg(id));
        dialogs->clear();
        dialogs->answers = {ScriptedDialogs::Answer::Yes};
        find<QAction>("Deletarhorario1")->trigger();
        // Only a slot that still holds exactly the listed name is deleted; any change, even of
        // case or accent, gives the "changed" message and reloads the day list.
        QCOMPARE(dialogs->texts().last(), message);
        const ClientDataSet &day = *dm->cds_calend_v;
        QStringList listedNow; // the list reloaded shows what the database holds
        for (int row = 0; row < day.recordCount(); ++row)
            listedNow << (day.displayTextAt(row, day.fieldIndex("hora_agenda")).left(5) + " " +
                          day.displayTextAt(row, day.fieldIndex("nome_pac_agenda")))
                             .trimmed();
        QCOMPARE(listedNow.join(','), left);
        QCOMPARE(TestDatabase::scalar("select group_concat(concat_ws(' ',left(hora_agenda,5),"
                                      "nullif(nome_pac_agenda,'')) order by hora_agenda) from "
                                      "agenda"),
                 left);
    }

    // The connection is lost while the delete waits for the table: whether the slot is gone
    // cannot be known, and the message says so instead of "Horario nao deletado.....".
    void aDeleteCutByALostConnectionSaysItMayNotHaveRun()
    {
        addSlot("2024-03-04", "08:00:00", ana);
        pickProfessional("ANA");
        doubleClickDay(QDate(2024, 3, 4));
        // A second connection holds a write lock, so the screen's delete blocks on the table.
        auto locker = TestDatabase::connect();
        locker->execute("lock tables agenda write");
        // The thread id of the connection the delete runs on, which the killer ends.
        const unsigned long victim = dm->sq_gera_age->connection().threadId();
        bool killed = false;
        // Polls the process list until the delete's connection is waiting for the table, kills
        // that connection, then unlocks. `killed` is written by this thread and read by the main
        // thread only after join.
        std::thread killer([&] {
            auto admin = TestDatabase::connect();
            const QString waiting = QStringLiteral("select count(*) from "
                                                   "information_schema.processlist where id=%1 "
                                                   "and state like 'Waiting for table%'")
                                        .arg(victim);
            const QDeadlineTimer giveUp(30000); // only so that a broken test cannot hang
            while (!killed && !giveUp.hasExpired()) {
                const auto rows = admin->select(waiting);
                // The count comes back as bytes; "1" means the delete is waiting.
                if (RowStore::bytes(rows->row(0), 0).toByteArray() == "1") {
                    admin->execute(QStringLiteral("kill connection %1").arg(victim));
                    killed = true;
                }
            }
            // Unlocking in every case keeps the table usable, whether or not the kill happened.
            locker->execute("unlock tables");
        });
        dialogs->clear();
        dialogs->answers = {ScriptedDialogs::Answer::Yes};
        // trigger() returns only after the killed delete has failed, with the question and then
        // the error recorded.
        find<QAction>("Deletarhorario1")->trigger();
        killer.join();
        QVERIFY(killed);
        QCOMPARE(dialogs->shown.size(), 2);
        QCOMPARE(dialogs->shown.last().kind, ScriptedDialogs::Shown::Error);
        QVERIFY2(dialogs->shown.last().text.contains("pode nao ter sido gravada"),
                 qPrintable(dialogs->shown.last().text));
        // The delete had not run when its connection was killed, so the slot is still there, which
        // the message cannot know.
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda"), "1");
    }

    void aDeletedSlotIsReportedEvenWhenTheListCannotBeReloaded()
    {
        addSlot("2024-03-04", "08:00:00", ana);
        pickProfessional("ANA");
        doubleClickDay(QDate(2024, 3, 4));
        // Breaks the day query only, so the delete succeeds but the reload that follows it fails.
        dm->sq_calend_v->setSql("select no_such_column from agenda");
        dialogs->answers = {ScriptedDialogs::Answer::Yes};
        dialogs->clear();
        find<QAction>("Deletarhorario1")->trigger();
        QCOMPARE(dialogs->texts().last(),
                 "Horario deletado com sucesso, mas a lista do dia nao pode ser recarregada.");
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda"), "0");
    }

    // With no day list loaded there is no row: the question shows an empty id, and Yes deletes
    // nothing.
    void deletingWithoutARowDeletesNothing()
    {
        addSlot("2024-03-04", "08:00:00", ana);
        dialogs->answers = {ScriptedDialogs::Answer::Yes};
        dialogs->clear();
        find<QAction>("Deletarhorario1")->trigger();
        QCOMPARE(dialogs->texts(),
                 (QStringList{"Deletar horario de ID:  ?", "Horario nao deletado....."}));
        QCOMPARE(TestDatabase::scalar("select count(*) from agenda"), "1");
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestAgendaScreen)
#include "tst_agendascreen.moc"
