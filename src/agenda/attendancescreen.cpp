/*
 * Runs the attendance screen for the logged-in professional. It shows today's bookings in a grid,
 * coloured by status and read again every minute while visible, and read-only fields for the
 * patient whose number is typed or taken from a booking. The two buttons move the chosen booking
 * to in attendance or attended through BookingStatuses::change, passing the author for the
 * history; the list is then read again and the same booking is chosen again. A double-click or
 * Enter on a booking puts its patient's number in the field and loads that patient.
 * setLoggedInProfessional must be called before enter, or the day list stays empty.
 */
#include "attendancescreen.h"

#include "accessibility.h"
#include "agendahistory.h"
#include "bookingrules.h"
#include "bookingstatus.h"
#include "databaseerror.h"
#include "daybookings.h"
#include "dbedit.h"
#include "dbgrid.h"
#include "dialogs.h"
#include "handler.h"
#include "numberedit.h"
#include "patientload.h"
#include "pixelfont.h"
#include "place.h"
#include "readlist.h"
#include "schedulingqueries.h"
#include "schema.h"
#include "tdm.h"

#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// Widths of the day list's columns to start with, in pixels.
constexpr int hourWidth = 80;
// Also the least width fitColumns gives each name column.
constexpr int nameWidth = 420;
// fitColumns replaces this width with the width of the longest status caption.
constexpr int statusWidth = 160;
// Arrivals marked at the front desk show up without entering the screen again.
constexpr int refreshMilliseconds = 60 * 1000;
// Room around a cell's text.
constexpr int textMargin = 16;

// The status's caption as the day list reads it.
FieldDef statusCaptionField()
{
    // A 20-character text field named situacao, added to the agenda fields so the list has the
    // status caption for the grid's last column.
    FieldDef field;
    field.name = QStringLiteral("situacao");
    field.kind = FieldKind::Text;
    field.size = 20;
    return field;
}

} // namespace

AttendanceScreen::AttendanceScreen(Tdm &dm, QWidget *parent) : Screen(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("pn_atendimento"));
    setFont(tahoma(16, true));
    resize(1284, 741);

    // The day's list runs under the patient's fields, as wide as they are, so that names and
    // procedures show whole; its caption says which day it lists.
    // Captions and fields in a smaller font than the screen's.
    const QFont small = tahoma(13, true);
    Label77 = place<QLabel>(this, "Label77", QStringLiteral("Agenda:"), QPoint(10, 182));
    Label77->setFont(small);
    DBGrid1 = place<DbGrid>(this, "DBGrid1", QString(), QRect(8, 204, 1221, 420));
    DBGrid1->setDefaultTitleFont(tahoma(16, true));
    Accessibility::setCaption(DBGrid1, Label77);
    // The list reads these agenda fields plus the hour and status-caption fields. The columns
    // below refer to hora and situacao from these added fields.
    m_day = new ReadList(
        QStringLiteral("dia"), dm.my_tolvana,
        Schema::fields(QStringLiteral("agenda"),
                       {QStringLiteral("nome_pac_agenda"), QStringLiteral("nome_proced_agenda"),
                        QStringLiteral("id_agenda"), QStringLiteral("id_paciente_agenda"),
                        QStringLiteral("situacao_agenda")}) +
            QList<FieldDef>{SchedulingQueries::hourField(), statusCaptionField()},
        this);
    DBGrid1->setDataSource(m_day->source);
    DBGrid1->addColumn(QStringLiteral("hora"), QStringLiteral("Hora"), hourWidth);
    DBGrid1->addColumn(QStringLiteral("nome_pac_agenda"), QStringLiteral("Paciente"), nameWidth);
    DBGrid1->addColumn(QStringLiteral("nome_proced_agenda"), QStringLiteral("Procedimento"),
                       nameWidth);
    DBGrid1->addColumn(QStringLiteral("situacao"), QStringLiteral("Situacao"), statusWidth);
    DBGrid1->setCellPainter(
        [this](QPainter *painter, const QRect &rect, int row, int column, bool selected) {
            paintStatusCell(painter, rect, row, column, selected);
        });
    DBGrid1->setReadOnly(true);
    // The viewport filter sees double-clicks with their position, and the grid filter sees Enter;
    // eventFilter handles both.
    DBGrid1->viewport()->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    // The caption names today before anything is loaded.
    showDay(QDate::currentDate());

    Button3 = place<QPushButton>(this, "Button3", QStringLiteral("Inicar atendimento"),
                                 QRect(8, 634, 188, 25));
    bt_encerrar_atend =
        place<QPushButton>(this, "bt_encerrar_atend", QStringLiteral("Encerrar atendimento"),
                           QRect(204, 634, 200, 25));

    Label66 = place<QLabel>(this, "Label66", QStringLiteral("Prontuario: "), QPoint(262, 2));
    Label66->setFont(small);
    Label66->adjustSize();
    ed_pront_pac = place<NumberEdit>(this, "ed_pront_pac", QString(), QRect(267, 18, 70, 24));
    ed_pront_pac->setFont(small);
    Accessibility::setCaption(ed_pront_pac, Label66);

    // Each field's own name is its caption.
    const struct
    {
        const char *label, *edit, *caption, *field;
        QPoint at;
        QRect box;
    } fields[] = {
        {"Label68", "DBEdit2", "nome_pac", "nome_pac", {346, 13}, {427, 6, 328, 24}},
        {"Label69", "DBEdit5", "nome_social_pac", "nome_social_pac", {776, 12}, {894, 7, 335, 24}},
        {"Label70", "DBEdit10", "nascimento", "nascimento", {346, 44}, {426, 42, 116, 24}},
        {"Label72", "DBEdit27", "estado_civil", "estado_civil", {346, 79}, {429, 74, 113, 24}},
        {"Label75", "DBEdit30", "cel_pac", "cel_pac", {363, 105}, {427, 109, 115, 24}},
        {"Label71", "DBEdit24", "convenio", "conv_nome", {352, 145}, {429, 142, 254, 24}},
        {"Label73", "DBEdit28", "mae_pac", "mae_pac", {563, 41}, {635, 40, 299, 24}},
        {"Label74", "DBEdit29", "profissao", "profissao", {557, 75}, {635, 76, 299, 24}},
        {"Label76", "DBEdit38", "cidade_pac", "cidade_pac", {559, 114}, {638, 110, 296, 24}},
    };
    for (const auto &f : fields) {
        auto *caption = place<QLabel>(this, f.label, QLatin1String(f.caption), f.at);
        caption->setFont(small);
        caption->adjustSize();
        auto *edit = place<DbEdit>(this, f.edit, QString(), f.box);
        edit->setFont(small);
        edit->setDataSource(dm.ds_pac_atend);
        edit->setDataField(QLatin1String(f.field));
        edit->setFieldReadOnly(true);
        Accessibility::setCaption(edit, caption);
    }

    Handler::on(DBGrid1, &DbGrid::dblClick, this, [this] { DBGrid1DblClick(); });
    Handler::on(ed_pront_pac, &QLineEdit::returnPressed, this, [this] { loadTypedPatient(); });
    Handler::on(Button3, &QPushButton::clicked, this,
                [this] { changeStatus(BookingStatus::InAttendance); });
    Handler::on(bt_encerrar_atend, &QPushButton::clicked, this,
                [this] { changeStatus(BookingStatus::Attended); });
    m_refresh = new QTimer(this);
    m_refresh->setInterval(refreshMilliseconds);
    // A tick while the screen is hidden does nothing; the next enter reads the list again anyway.
    Handler::on(m_refresh, &QTimer::timeout, this, [this] {
        if (isVisible())
            reloadDay();
    });
    Accessibility::exposeObjectNames(this);
}

void AttendanceScreen::setLoggedInProfessional(std::optional<int> professional)
{
    // Used by reloadDay, and as the author of status changes, where an empty value is recorded as
    // 0.
    m_professional = professional;
}

void AttendanceScreen::enter()
{
    // start restarts the minute each time the screen is entered.
    m_refresh->start();
    reloadDay();
}

void AttendanceScreen::reloadDay()
{
    const QDate today = QDate::currentDate();
    showDay(today);
    // The chosen booking is read before the list is closed, so the same booking can be chosen
    // again after the read.
    const QVariant chosen = chosenBooking();
    m_day->close();
    if (!m_professional)
        return;
    try {
        // After a failed read the loop below runs only if the list still reports itself active.
        m_day->load(DayBookings::statement(*m_professional, today));
    } catch (const DatabaseError &) {
        // the number can still be typed: an empty day list says enough
    }
    ClientDataSet &list = *m_day->list;
    const int slotField = list.fieldIndex(QStringLiteral("id_agenda"));
    // Moves to the row whose id_agenda equals the booking chosen before. With nothing chosen, or a
    // closed list, the loop does not run.
    for (int row = 0; !chosen.isNull() && list.isActive() && row < list.recordCount(); ++row)
        if (list.valueAt(row, slotField) == chosen)
            list.moveTo(row);
    fitColumns();
}

QVariant AttendanceScreen::chosenBooking() const
{
    const ClientDataSet &list = *m_day->list;
    // A booking counts as chosen only when the list has a current row and the grid also has a
    // current cell.
    if (!list.isActive() || list.recNo() < 0 || !DBGrid1->currentIndex().isValid())
        return {};
    return list.value(QStringLiteral("id_agenda"));
}

void AttendanceScreen::changeStatus(BookingStatus to)
{
    const QVariant slot = chosenBooking();
    const ClientDataSet &list = *m_day->list;
    // With nothing chosen the status defaults to Booked; that value is only used to reach the
    // message below.
    const BookingStatus from =
        slot.isNull() ? BookingStatus::Booked
                      : BookingStatuses::fromCode(list.value(QStringLiteral("situacao_agenda")));
    // allows decides whether the step is permitted. When it is not, the message names the kind of
    // row to pick, which depends on the target status.
    if (slot.isNull() || !BookingStatuses::allows(from, to)) {
        Dialogs::current().inform(
            to == BookingStatus::Attended
                ? QStringLiteral("Escolha na lista um atendimento em andamento.")
                : QStringLiteral("Escolha na lista um agendamento marcado ou com chegada."));
        return;
    }
    // The booking's name and its status as listed go along with its id. A false result shows
    // changedMessage, and the list is read again either way, so it shows the booking as it is now.
    const bool stored = BookingStatuses::change(
        m_dm.my_tolvana, slot.toInt(), list.value(QStringLiteral("nome_pac_agenda")).toString(),
        from, to, {m_professional.value_or(0), AgendaHistory::thisWorkstation()});
    if (!stored)
        Dialogs::current().inform(QLatin1String(BookingStatuses::changedMessage));
    // The row is read before reloadDay, which can move the current row.
    const int row = m_day->list->recNo();
    reloadDay();
    // The patient who comes in is the one shown.
    if (stored && to == BookingStatus::InAttendance && loadBookedPatient(row))
        loadTypedPatient();
}

void AttendanceScreen::paintStatusCell(QPainter *painter, const QRect &rect, int row, int column,
                                       bool selected) const
{
    const ClientDataSet &list = *m_day->list;
    // Nothing is painted here for a selected cell or while the list is closed.
    if (selected || !list.isActive())
        return;
    // Every cell of a row takes the colour of that row's status. Its text is the display text of
    // the column's field, inset by 2 pixels.
    painter->fillRect(rect, BookingStatuses::colour(BookingStatuses::fromCode(list.valueAt(
                                row, list.fieldIndex(QStringLiteral("situacao_agenda"))))));
    painter->setPen(Qt::black);
    painter->drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      list.displayTextAt(row, list.fieldIndex(DBGrid1->columnField(column))));
}

void AttendanceScreen::showDay(const QDate &day)
{
    Label77->setText(QStringLiteral("Atendimentos de %1:").arg(BookingRules::dayText(day)));
    Label77->adjustSize();
    DBGrid1->setAccessibleName(Label77->text());
}

void AttendanceScreen::fitColumns()
{
    // Each name column as wide as its longest text, no narrower than it starts; when both
    // do not fit beside the time, they share the room by their widths.
    const QFontMetrics metrics(DBGrid1->font());
    // Example: longest names of 500 and 700 pixels with 1000 pixels of room give a first column of
    // 1000*500/1200 = 416 and a second of 584.
    const ClientDataSet &list = *m_day->list;
    int widths[2] = {nameWidth, nameWidth};
    for (int column = 1; column <= 2; ++column) {
        const int field = list.fieldIndex(DBGrid1->columnField(column));
        for (int row = 0; list.isActive() && row < list.recordCount(); ++row)
            widths[column - 1] =
                qMax(widths[column - 1],
                     metrics.horizontalAdvance(list.displayTextAt(row, field)) + textMargin);
    }
    // The status column as wide as its longest caption.
    int status = 0;
    for (BookingStatus each :
         {BookingStatus::Booked, BookingStatus::Arrived, BookingStatus::InAttendance,
          BookingStatus::Attended, BookingStatus::Missed})
        status = qMax(status, metrics.horizontalAdvance(BookingStatuses::caption(each)));
    status += textMargin;
    DBGrid1->setColumnWidth(3, status);
    // The room is the grid's inner width minus the hour column, the status column and the width of
    // a vertical scroll bar.
    const int room = DBGrid1->width() - 2 * DBGrid1->frameWidth() - hourWidth - status -
                     DBGrid1->verticalScrollBar()->sizeHint().width();
    if (widths[0] + widths[1] > room) {
        const int first = room * widths[0] / (widths[0] + widths[1]);
        widths[0] = first;
        widths[1] = room - first;
    }
    DBGrid1->setColumnWidth(1, widths[0]);
    DBGrid1->setColumnWidth(2, widths[1]);
}

void AttendanceScreen::loadTypedPatient()
{
    // The insurer's name is looked up in cds_lista_conv, which shows nothing while closed.
    if (!m_dm.cds_lista_conv->isActive())
        m_dm.cds_lista_conv->open();
    PatientLoad::load(*m_dm.cds_pac_atend, *m_dm.sq_pac_atend, QStringLiteral("id_pac"),
                      ed_pront_pac->text());
}

bool AttendanceScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The grid reports a double-click anywhere; whether it hit a booking is seen here,
    // before the grid handles it.
    if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex cell =
            DBGrid1->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // -1 when the double-click missed every cell or the list is closed, so DBGrid1DblClick
        // then loads the typed number instead.
        m_clickedRow = cell.isValid() && m_day->list->isActive() ? cell.row() : -1;
    }
    // Enter on a booking opens its patient, as a double-click on it does.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const ClientDataSet &list = *m_day->list;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list.isActive() &&
            list.recNo() >= 0) {
            m_clickedRow = list.recNo();
            // Runs the same handler as a double-click. Returning true stops the grid from handling
            // the key itself.
            Handler::run([this] { DBGrid1DblClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Puts the booking's patient number into the number field and returns true. It returns false with
// a message when the booking has no number and its name matches no patient or more than one.
bool AttendanceScreen::loadBookedPatient(int row)
{
    const QVariant number =
        m_day->list->valueAt(row, m_day->list->fieldIndex(QStringLiteral("id_paciente_agenda")));
    if (!number.isNull()) {
        ed_pront_pac->setText(number.toString());
        return true;
    }
    // A booking from before the agenda kept numbers: the one patient of that name.
    const QString name =
        m_day->list->valueAt(row, m_day->list->fieldIndex(QStringLiteral("nome_pac_agenda")))
            .toString();
    const std::shared_ptr<RowStore> found =
        m_dm.my_tolvana.select(DayBookings::patientsNamed(m_dm.my_tolvana, name));
    if (found->rowCount() == 0) {
        Dialogs::current().inform(QStringLiteral(
            "Nenhum paciente cadastrado com este nome. Digite o numero do paciente."));
        return false;
    }
    if (found->rowCount() > 1) {
        Dialogs::current().inform(
            QStringLiteral("Ha mais de um paciente com este nome. Digite o numero do paciente."));
        return false;
    }
    // The one row found gives the patient's number, read from its first column as an integer.
    ed_pront_pac->setText(found->value(0, 0, FieldKind::Integer).toString());
    return true;
}

void AttendanceScreen::DBGrid1DblClick()
{
    // The row is taken and m_clickedRow reset to -1 in one step, so a later call cannot reuse a
    // stale row.
    const int row = std::exchange(m_clickedRow, -1);
    // A row that is missing or out of range loads whatever number is already typed. A booking
    // whose patient cannot be found stops here after its message.
    if (row >= 0 && row < m_day->list->recordCount() && !loadBookedPatient(row))
        return;
    loadTypedPatient();
}
