/*
 * Builds and drives the agenda screen. The inputs for generating a professional's slots appear one
 * step at a time: choosing a professional shows the dates and weekdays, a checked weekday shows
 * the start hour, a start hour fills and shows the end hours, an end hour shows the interval
 * group, and an interval shows the lunch range. The generate button reads these into
 * GenerationInputs, runs SlotGeneration in batches while listing each slot, and then reserves
 * lunch. The calendar colours each day from m_month, which it prepares before every drawing.
 * Double-clicking a day loads that day's slots into the grid, and the grid's menu deletes a slot
 * only while it is still as listed.
 */
#include "agendascreen.h"

#include "accessibility.h"
#include "agendaqueries.h"
#include "captionfit.h"
#include "databaseerror.h"
#include "datebox.h"
#include "dayslotcolour.h"
#include "dbgrid.h"
#include "dblookupcombobox.h"
#include "dialogs.h"
#include "dropdownrows.h"
#include "generationprogress.h"
#include "handler.h"
#include "occupancylegend.h"
#include "pixelfont.h"
#include "place.h"
#include "radiogroup.h"
#include "slotgenerator.h"
#include "slotstatements.h"
#include "slotwalk.h"
#include "tdm.h"
#include "writerunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCharFormat>
#include <QTimer>

namespace {

// The box is not editable and starts with no item chosen, so selectedNumber and selectedTime
// report nothing until the user picks one. rows caps how many items the open list shows.
QComboBox *dropDown(QWidget *parent, const char *name, const QStringList &items, int rows,
                    const QRect &at)
{
    auto *box = place<QComboBox>(parent, name, QString(), at);
    box->setEditable(false);
    box->addItems(items);
    box->setCurrentIndex(-1);
    limitDropDownRows(box, rows);
    return box;
}

// Whole hours from `from` to `to`, both ends included: hours(0, 22) gives 23 items, "0" to "22".
QStringList hours(int from, int to)
{
    QStringList items;
    for (int h = from; h <= to; ++h)
        items << QString::number(h);
    return items;
}

// Times every 30 minutes, both ends included: 10:00 to 14:00 gives 9 items, "10:00", "10:30", and
// so on up to "14:00".
QStringList halfHours(QTime from, QTime to)
{
    QStringList items;
    for (QTime t = from; t <= to; t = t.addSecs(30 * 60))
        items << t.toString(QStringLiteral("HH:mm"));
    return items;
}

// Empty while no item is chosen (index -1); otherwise the item's text read as a number.
std::optional<int> selectedNumber(const QComboBox *box)
{
    if (box->currentIndex() < 0)
        return std::nullopt;
    return box->currentText().toInt();
}

std::optional<QTime> selectedTime(const QComboBox *box)
{
    if (box->currentIndex() < 0)
        return std::nullopt;
    // The chosen item is read back in the same HH:mm form that halfHours wrote it in.
    return QTime::fromString(box->currentText(), QStringLiteral("HH:mm"));
}

} // namespace

// m_month is built on the same data module as the screen. Handlers are connected and the tab chain
// is set only after buildControls has created every widget they refer to.
AgendaScreen::AgendaScreen(Tdm &dm, QWidget *parent) : Screen(parent), m_dm(dm), m_month(dm)
{
    setObjectName(QStringLiteral("pn_abrir_agenda"));
    resize(1284, 741);
    buildControls();
    connectHandlers();
    setTabOrders();
    Accessibility::exposeObjectNames(this);
}

void AgendaScreen::buildControls()
{
    Label49 =
        place<QLabel>(this, "Label49", QStringLiteral("Abrindo horarios de agenda proofissional"),
                      QRect(315, 16, 394, 23));
    QFont title = pixelFont(QStringLiteral("Tahoma"), 19, true);
    title.setUnderline(true);
    Label49->setFont(title);

    Label50 = place<QLabel>(this, "Label50", QStringLiteral("Profissional"), QPoint(22, 48));
    dbl_prof_cria_ag =
        place<DbLookupComboBox>(this, "dbl_prof_cria_ag", QString(), QRect(22, 67, 260, 21));
    dbl_prof_cria_ag->setListSource(m_dm.ds_cria_ag);
    dbl_prof_cria_ag->setKeyField(QStringLiteral("id_prof"));
    dbl_prof_cria_ag->setListField(QStringLiteral("nome_prof"));
    Accessibility::setCaption(dbl_prof_cria_ag, Label50);

    Label54 =
        place<QLabel>(this, "Label54", QStringLiteral("Data inicial e final"), QPoint(22, 97));
    dtp_ini_ag = place<QDateEdit>(this, "dtp_ini_ag", QString(), QRect(22, 113, 125, 21));
    dtp_fim_ag = place<QDateEdit>(this, "dtp_fim_ag", QString(), QRect(167, 112, 103, 21));
    // Both pickers start on the same fixed date and stay hidden until a professional is chosen.
    for (QDateEdit *picker : {dtp_ini_ag, dtp_fim_ag}) {
        picker->setDate(QDate(2020, 8, 8));
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        DateBox::takeTypedDigits(picker);
        picker->hide();
    }
    Accessibility::setCaption(dtp_ini_ag, Label54);
    dtp_fim_ag->setAccessibleName(Label54->text());
    Label54->hide();

    Label55 = place<QLabel>(this, "Label55", QStringLiteral("Dias da Semana"), QPoint(22, 146));
    Label55->hide();
    // Each entry holds a member pointer by reference, so placing the box in the loop below also
    // sets chb_dom through chb_sab.
    const struct
    {
        QCheckBox *&box;
        const char *name, *caption;
        int left, top;
    } weekdays[] = {
        {chb_dom, "chb_dom", "Domingo", 22, 166}, {chb_seg, "chb_seg", "Segunda", 22, 183},
        {chb_ter, "chb_ter", "Terca", 22, 202},   {chb_qua, "chb_qua", "Quarta", 127, 166},
        {chb_qui, "chb_qui", "Quinta", 127, 183}, {chb_sex, "chb_sex", "Sexta", 127, 204},
        {chb_sab, "chb_sab", "Sabado", 203, 164},
    };
    for (const auto &day : weekdays) {
        day.box = place<QCheckBox>(this, day.name, QLatin1String(day.caption),
                                   QRect(day.left, day.top, 70, 17));
        day.box->hide();
    }

    Label52 = place<QLabel>(this, "Label52", QStringLiteral("Hr inicial"), QPoint(22, 244));
    // Start hours run from 0 to 22, so a later end hour always exists. The end list built here is
    // replaced once a start hour is chosen.
    cb_hr_ini_agenda = dropDown(this, "cb_hr_ini_agenda", hours(0, 22), 12, QRect(22, 257, 61, 21));
    Label57 = place<QLabel>(this, "Label57", QStringLiteral("Hr final"), QPoint(105, 244));
    cb_hr_fim_agenda =
        dropDown(this, "cb_hr_fim_agenda", hours(1, 22), 15, QRect(105, 257, 61, 21));
    Accessibility::setCaption(cb_hr_ini_agenda, Label52);
    Accessibility::setCaption(cb_hr_fim_agenda, Label57);

    rg_int_age = place<RadioGroup>(this, "rg_int_age",
                                   QStringLiteral("Intervalo entre procedimentos ( em minutos ):"),
                                   QRect(22, 286, 400, 44));
    rg_int_age->setColumns(8);
    // Each item's text is the interval in minutes, and readInputs reads it back with toInt.
    rg_int_age->setItems({"1", "5", "10", "15", "20", "30", "60", "120"});
    // one row of items under the title in 44 pixels
    rg_int_age->layout()->setContentsMargins(6, 0, 6, 2);
    rg_int_age->layout()->setSpacing(0);

    Label56 =
        place<QLabel>(this, "Label56", QStringLiteral("Intervalo de almoco"), QPoint(22, 335));
    cb_alm_ini = dropDown(this, "cb_alm_ini", halfHours(QTime(10, 0), QTime(14, 0)), 12,
                          QRect(22, 349, 61, 21));
    cb_alm_fim = dropDown(this, "cb_alm_fim", halfHours(QTime(11, 0), QTime(16, 0)), 15,
                          QRect(106, 349, 61, 21));
    Accessibility::setCaption(cb_alm_ini, Label56);
    cb_alm_fim->setAccessibleName(Label56->text());

    // The hour, interval and lunch inputs stay hidden until the steps before them are done.
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{Label52, cb_hr_ini_agenda, Label57, cb_hr_fim_agenda,
                                          rg_int_age, Label56, cb_alm_ini, cb_alm_fim})
        hidden->hide();

    bt_gera_agenda = place<QPushButton>(this, "bt_gera_agenda", QStringLiteral("Gera genda"),
                                        QRect(24, 384, 315, 25));

    Label60 = place<QLabel>(this, "Label60",
                            QStringLiteral("Agenda ja existente para o profissional (em verde):"),
                            QPoint(25, 420));
    cal_gera_age =
        place<OccupancyCalendar>(this, "cal_gera_age", QString(), QRect(22, 439, 267, 240));
    cal_gera_age->setSelectedDate(QDate(2020, 8, 16));
    cal_gera_age->setCurrentPage(2020, 8);
    Accessibility::setCaption(cal_gera_age, Label60);
    fitCaption(Label60, 311 - 2); // the day slot list starts at 311 a few pixels lower

    // Holds one line per slot written by a generation. Uniform item sizes let the view skip
    // measuring each of what may be thousands of lines.
    ListBox1 = place<QListWidget>(this, "ListBox1", QString(), QRect(440, 67, 329, 342));
    ListBox1->setUniformItemSizes(true);

    dbg_abre_agenda = place<DbGrid>(this, "dbg_abre_agenda", QString(), QRect(311, 429, 622, 254));
    dbg_abre_agenda->setDataSource(m_dm.ds_calend_v);
    dbg_abre_agenda->addColumn(QStringLiteral("id_agenda"), QStringLiteral("ID"), 42);
    dbg_abre_agenda->addColumn(QStringLiteral("data_agenda"), QStringLiteral("Data"));
    dbg_abre_agenda->addColumn(QStringLiteral("hora_agenda"), QStringLiteral("Hora"), 64);
    dbg_abre_agenda->addColumn(QStringLiteral("nome_pac_agenda"), QStringLiteral("Paciente"), 201);
    dbg_abre_agenda->addColumn(QStringLiteral("nome_proced_agenda"), QStringLiteral("Procedimento"),
                               226);
    // nothing typed here would ever reach the database
    dbg_abre_agenda->setReadOnly(true);
    dbg_abre_agenda->setContextMenuPolicy(Qt::CustomContextMenu);

    // Opened over the day grid by the context-menu request connected in connectHandlers.
    pop_del_agenda = place<QMenu>(this, "pop_del_agenda", QStringLiteral("Horario do dia"));
    Deletarhorario1 = pop_del_agenda->addAction(QStringLiteral("Deletar horario"));
    Deletarhorario1->setObjectName(QStringLiteral("Deletarhorario1"));
}

void AgendaScreen::connectHandlers()
{
    Handler::on(dbl_prof_cria_ag, &DbLookupComboBox::picked, this,
                [this] { dbl_prof_cria_agClick(); });
    // Every weekday box shares one handler, and that handler only checks whether any box is
    // checked.
    for (QCheckBox *box : {chb_dom, chb_seg, chb_ter, chb_qua, chb_qui, chb_sex, chb_sab})
        Handler::on(box, &QCheckBox::clicked, this, [this](bool) { chb_domClick(); });
    Handler::on(cb_hr_ini_agenda, &QComboBox::activated, this,
                [this](int) { cb_hr_ini_agendaChange(); });
    Handler::on(cb_hr_fim_agenda, &QComboBox::activated, this,
                [this](int) { cb_hr_fim_agendaChange(); });
    Handler::on(rg_int_age, &RadioGroup::clicked, this, [this] { rg_int_ageClick(); });
    Handler::on(dtp_ini_ag, &QDateEdit::dateChanged, this, [this](QDate) { dtp_ini_agChange(); });
    Handler::on(bt_gera_agenda, &QPushButton::clicked, this,
                [this](bool) { bt_gera_agendaClick(); });
    Handler::on(cal_gera_age, &QCalendarWidget::activated, this,
                [this](QDate) { cal_gera_ageDblClick(); });
    Handler::on(Deletarhorario1, &QAction::triggered, this,
                [this](bool) { Deletarhorario1Click(); });
    // The grid reports the point in viewport coordinates, so it is mapped from the viewport to
    // open the menu at the pointer.
    connect(dbg_abre_agenda, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        pop_del_agenda->popup(dbg_abre_agenda->viewport()->mapToGlobal(at));
    });

    // What the user does on the calendar lets it read again after a failed read.
    connect(cal_gera_age, &QCalendarWidget::currentPageChanged, this,
            [this] { m_month.retryAtNextDrawing(); });
    connect(cal_gera_age, &QCalendarWidget::clicked, this,
            [this] { m_month.retryAtNextDrawing(); });
    connect(bt_gera_agenda, &QPushButton::clicked, this, [this] { m_month.retryAtNextDrawing(); });
    // Runs before each painting of the calendar, so the month's occupancy for the current
    // professional is ready when the day cells ask cal_gera_ageDrawDayItem for their looks.
    cal_gera_age->setBeforeDrawing([this] {
        try {
            m_month.prepareDrawing(currentProfessional());
        } catch (const std::exception &error) {
            // Reported once the drawing is over: no message box inside a paint event.
            const QString text = Handler::errorText(Handler::messageOf(error));
            // The message text is captured by value, because the caught error does not outlive the
            // catch block.
            QTimer::singleShot(0, this, [text] { Dialogs::current().error(text); });
        }
    });
    cal_gera_age->setDayLook([this](QDate date) { return cal_gera_ageDrawDayItem(date); });
    dbg_abre_agenda->setCellPainter(
        [this](QPainter *painter, const QRect &rect, int row, int column, bool selected) {
            dbg_abre_agendaDrawColumnCell(painter, rect, row, column, selected);
        });
}

void AgendaScreen::setTabOrders()
{
    // Reading order, which is also the order in which the inputs are revealed.
    const QList<QWidget *> order{dbl_prof_cria_ag, dtp_ini_ag,   dtp_fim_ag,       chb_dom,
                                 chb_seg,          chb_ter,      chb_qua,          chb_qui,
                                 chb_sex,          chb_sab,      cb_hr_ini_agenda, cb_hr_fim_agenda,
                                 rg_int_age,       cb_alm_ini,   cb_alm_fim,       bt_gera_agenda,
                                 ListBox1,         cal_gera_age, dbg_abre_agenda};
    // The radio group's buttons are put into the chain in item order, in the group's place.
    QList<QWidget *> chain;
    for (QWidget *w : order) {
        if (w == rg_int_age) // the group takes no focus itself; its items do
            for (int i = 0; i < rg_int_age->items().size(); ++i)
                chain.append(rg_int_age->button(i));
        else
            chain.append(w);
    }
    // Links each widget to the next, so focus follows the chain in order: N widgets take N-1
    // calls.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// Empty when the professional list is closed, has no current row, or holds a null id. The lookup
// box's own index is not checked here.
std::optional<int> AgendaScreen::currentProfessional() const
{
    const ClientDataSet *list = m_dm.cds_cria_ag;
    if (!list->isActive() || list->recNo() < 0)
        return std::nullopt;
    const QVariant id = list->value(QStringLiteral("id_prof"));
    return id.isNull() ? std::nullopt : std::optional<int>(id.toInt());
}

void AgendaScreen::enter()
{
    dbl_prof_cria_ag->setKeyValue(QVariant()); // the reopened list stays on its first row
    // Closing and then opening the list reads the professionals again, so ones added elsewhere
    // appear.
    m_dm.cds_cria_ag->close();
    m_dm.cds_cria_ag->open();
}

// Any choice of professional clears the day grid by closing its data. The date and weekday inputs
// are shown only when the lookup box has a current item.
void AgendaScreen::dbl_prof_cria_agClick()
{
    m_dm.cds_calend_v->close();
    if (dbl_prof_cria_ag->currentIndex() >= 0) {
        for (QWidget *w :
             std::initializer_list<QWidget *>{Label54, dtp_ini_ag, dtp_fim_ag, Label55, chb_dom,
                                              chb_seg, chb_ter, chb_qua, chb_qui, chb_sex, chb_sab})
            w->show();
    }
    // Called even when nothing is chosen; m_month.load then gets an empty professional and the
    // calendar follows the start date.
    dtp_ini_agChange();
}

// Shows the start hour once any weekday is checked. Unchecking every box hides nothing again.
void AgendaScreen::chb_domClick()
{
    for (const QCheckBox *box : {chb_dom, chb_seg, chb_ter, chb_qua, chb_qui, chb_sex, chb_sab}) {
        if (box->isChecked()) {
            Label52->show();
            cb_hr_ini_agenda->show();
            return;
        }
    }
}

void AgendaScreen::cb_hr_ini_agendaChange()
{
    const std::optional<int> start = selectedNumber(cb_hr_ini_agenda);
    if (!start)
        return;
    // Refills the end hours from start+1 to 23. With a start of 8 the list runs from 9 to 23, so
    // an end hour at or before the start cannot be picked.
    cb_hr_fim_agenda->clear();
    cb_hr_fim_agenda->addItems(hours(*start + 1, 23));
    cb_hr_fim_agenda->setCurrentIndex(-1); // an end hour chosen before must be chosen again
    Label57->show();
    cb_hr_fim_agenda->show();
}

void AgendaScreen::cb_hr_fim_agendaChange()
{
    rg_int_age->show();
}

void AgendaScreen::rg_int_ageClick()
{
    Label56->show();
    cb_alm_ini->show();
    cb_alm_fim->show();
}

void AgendaScreen::dtp_ini_agChange()
{
    const QDate first = dtp_ini_ag->date();
    cal_gera_age->setSelectedDate(first);
    cal_gera_age->setCurrentPage(first.year(), first.month());
    if (m_month.load(currentProfessional(), first))
        cal_gera_age->redrawCells();
}

// The professional is left empty unless the lookup box shows a choice. A dropdown or radio group
// with nothing chosen leaves its optional empty.
GenerationInputs AgendaScreen::readInputs() const
{
    GenerationInputs in;
    if (dbl_prof_cria_ag->currentIndex() >= 0)
        in.professional = currentProfessional();
    in.first = dtp_ini_ag->date();
    in.last = dtp_fim_ag->date();
    const QCheckBox *boxes[] = {chb_dom, chb_seg, chb_ter, chb_qua, chb_qui, chb_sex, chb_sab};
    // The weekday flags go from Sunday at index 0 to Saturday at index 6, in the order of the
    // boxes above.
    for (int i = 0; i < 7; ++i)
        in.weekdays[i] = boxes[i]->isChecked();
    in.startHour = selectedNumber(cb_hr_ini_agenda);
    in.endHour = selectedNumber(cb_hr_fim_agenda);
    if (rg_int_age->itemIndex() >= 0)
        in.intervalMinutes = rg_int_age->itemText().toInt();
    in.lunchStart = selectedTime(cb_alm_ini);
    in.lunchEnd = selectedTime(cb_alm_fim);
    return in;
}

void AgendaScreen::bt_gera_agendaClick()
{
    const GenerationInputs in = readInputs();
    // A non-empty refusal is shown to the user, and nothing is written.
    if (const QString refusal = in.refusal(); !refusal.isEmpty()) {
        Dialogs::current().inform(refusal);
        return;
    }
    SlotGeneration generation(m_dm.sq_gera_age->connection(), in);
    // Up to askAbove slots run without asking; a larger generation needs a Yes first.
    if (generation.total() > SlotGeneration::askAbove &&
        Dialogs::current().ask(generation.question(), Dialogs::Buttons::YesNo) !=
            Dialogs::Answer::Yes)
        return;
    // The list is emptied before the run, so after a failure it shows only the slots of this run.
    ListBox1->clear();
    std::optional<DatabaseError> failure;
    {
        GenerationProgress progress(window(), generation.total());
        try {
            qint64 listed = 0;
            // Each batch becomes lines that are added in one call. listed keeps the running count
            // that the progress bar shows.
            generation.run([&](const QList<Slot> &batch) {
                QStringList lines;
                lines.reserve(batch.size());
                for (const Slot &slot : batch)
                    lines.append(SlotWalk::line(slot));
                ListBox1->addItems(lines);
                listed += batch.size();
                progress.setValue(listed);
            });
            // Runs only when hasLunch is true. The lunch times and the professional are
            // dereferenced here, so the checks before this point must leave them set.
            if (in.hasLunch())
                gera_almoco(*m_dm.sq_gera_age, in.first, in.last, *in.lunchStart, *in.lunchEnd,
                            *in.professional);
        } catch (const DatabaseError &error) {
            // The error is kept rather than rethrown here, so the progress window closes before
            // anything reports it.
            failure = error;
        }
    } // input made during the run is gone before any message box listens
    // Rethrown with the same kind, place and code. Its message gains stoppedNotice, which uses the
    // number of slots generation.written() reports as already stored.
    if (failure)
        throw DatabaseError(failure->kind(), failure->where(),
                            Handler::errorText(failure->message()) + QLatin1Char('\n') +
                                stoppedNotice(in, generation.written()),
                            failure->code());
    // Reached only after a run without failure.
    if (!in.hasLunch())
        Dialogs::current().inform(QStringLiteral("Nao foi reservado horario de almoco."));
}

std::optional<OccupancyCalendar::DayLook> AgendaScreen::cal_gera_ageDrawDayItem(QDate date)
{
    // An Own day keeps the calendar's default look. Every other state gets its own background
    // colour with black text.
    const DayState state = m_month.state(date);
    if (state == DayState::Own)
        return std::nullopt;
    return OccupancyCalendar::DayLook{DayStates::background(state), Qt::black};
}

void AgendaScreen::cal_gera_ageDblClick()
{
    // The day list is emptied and the grid closed before anything else. With no professional the
    // method returns at that point, and a database error leaves the grid closed without a message.
    m_month.retryAtNextDrawing();
    ListBox1->clear();
    try {
        m_dm.cds_calend_v->close();
        m_dm.sq_calend_v->close();
        const std::optional<int> professional = currentProfessional();
        if (!professional)
            return;
        // Reads the selected day's slots for the professional, ordered by time, into the query
        // behind cds_calend_v.
        m_dm.sq_calend_v->setSql(
            AgendaQueries::dayList(*professional, cal_gera_age->selectedDate()));
        m_dm.sq_calend_v->open();
        m_dm.cds_calend_v->open();
    } catch (const DatabaseError &) {
        m_dm.cds_calend_v->close(); // a failed load leaves the grid empty, without a message
    }
}

void AgendaScreen::dbg_abre_agendaDrawColumnCell(QPainter *painter, const QRect &rect, int row,
                                                 int column, bool selected)
{
    // The day grid's cells are painted by paintDaySlotCell, which reads the grid's rows.
    paintDaySlotCell(painter, rect, *dbg_abre_agenda, row, column, selected);
}

void AgendaScreen::Deletarhorario1Click()
{
    m_month.retryAtNextDrawing();
    const ClientDataSet *list = m_dm.cds_calend_v;
    // hasRow needs an open list with a current row. Without one, id and patient stay null, the
    // question reads "Deletar horario de ID:  ?", and answering Yes ends in notDeleted.
    const bool hasRow = list->isActive() && list->recNo() >= 0;
    const QVariant id = hasRow ? list->value(QStringLiteral("id_agenda")) : QVariant();
    // The slot as the list shows it: the question names it, and only that slot is deleted.
    const QVariant patient = hasRow ? list->value(QStringLiteral("nome_pac_agenda")) : QVariant();
    QString question = QStringLiteral("Deletar horario de ID: ") + id.toString();
    if (hasRow) {
        // The question shows the hour and patient as displayed in the list, and leaves out the
        // patient when the slot is free.
        question += QStringLiteral(", Hora: ") + list->displayText(QStringLiteral("hora_agenda"));
        const QString shownPatient = list->displayText(QStringLiteral("nome_pac_agenda"));
        if (!shownPatient.isEmpty())
            question += QStringLiteral(", Paciente: ") + shownPatient;
    }
    question += QStringLiteral(" ?");
    if (Dialogs::current().ask(question, Dialogs::Buttons::YesCancel, false) !=
        Dialogs::Answer::Yes)
        return;
    const QString notDeleted = QStringLiteral("Horario nao deletado.....");
    if (id.isNull()) {
        Dialogs::current().inform(notDeleted); // no slot to delete
        return;
    }
    Connection &connection = m_dm.sq_gera_age->connection();
    // Whether a slot cut off by a lost connection is gone, the day list shows once read again;
    // the error box says it may not have run, not "nao deletado".
    const WriteRunner writes(connection, [this] { m_dm.cds_calend_v->refresh(); });
    // An empty result shows notDeleted. Otherwise the result is the number of rows deleted, and 0
    // means the slot no longer matched the id and patient read above.
    const std::optional<quint64> deleted = writes.runOrRefuse(
        {.name = QStringLiteral("slot deletion"),
         .statement = AgendaQueries::deleteListedSlot(connection, id.toInt(), patient)});
    if (!deleted) {
        Dialogs::current().inform(notDeleted);
        return;
    }
    // Nothing deleted: the slot is no longer as listed, so the list shows it as it is now.
    const bool changedElsewhere = *deleted == 0;
    // The list is read again in both cases. The message tells whether the slot was deleted or
    // changed elsewhere, and whether the reload worked, which gives four different texts.
    try {
        m_dm.cds_calend_v->refresh();
    } catch (const DatabaseError &) {
        Dialogs::current().inform(
            changedElsewhere
                ? QStringLiteral(
                      "Horario alterado em outra estacao. A lista do dia nao pode ser recarregada.")
                : QStringLiteral("Horario deletado com sucesso, mas a lista do dia nao pode ser "
                                 "recarregada."));
        return;
    }
    Dialogs::current().inform(
        changedElsewhere
            ? QStringLiteral("Horario alterado em outra estacao. A lista do dia foi recarregada.")
            : QStringLiteral("Horario deletado com sucesso !"));
}

void AgendaScreen::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The occupancy legend is painted on the screen itself at (20, 700), below the calendar, after
    // the widget's own painting.
    QPainter painter(this);
    drawOccupancyLegend(painter, QPoint(20, 700));
}
