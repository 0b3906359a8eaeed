#include "dayviewscreen.h"

#include "agendahistory.h"
#include "bookingrules.h"
#include "dialogs.h"
#include "gridkeys.h"
#include "handler.h"
#include "pixelfont.h"
#include "place.h"
#include "tdm.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

constexpr int refreshMilliseconds = 60 * 1000;
constexpr int minimumColumnWidth = 230;
constexpr int rowHeight = 74;
const QColor noSlot(0xd8, 0xd8, 0xd8);
const QColor freeSlot(0xf4, 0xf9, 0xff);

} // namespace

DayViewScreen::DayViewScreen(Tdm &dm, QWidget *parent)
    : Screen(parent), m_dm(dm), m_refresh(new QTimer(this))
{
    setObjectName(QStringLiteral("pn_agenda_dia"));
    setAccessibleName(QStringLiteral("Agenda do dia"));
    setFont(tahoma(13, false));
    resize(1284, 741);

    place<QLabel>(this, "lb_titulo_dia", QStringLiteral("Agenda do dia"), QRect(8, 6, 400, 28))
        ->setFont(tahoma(20, true));
    auto *previous = place<QPushButton>(this, "bt_dia_anterior", QStringLiteral("< Dia anterior"),
                                        QRect(8, 40, 130, 27));
    m_dateEdit = new QDateEdit(this);
    m_dateEdit->setObjectName(QStringLiteral("dt_dia_recepcao"));
    m_dateEdit->setAccessibleName(QStringLiteral("Dia"));
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_dateEdit->setGeometry(146, 40, 130, 27);
    auto *today =
        place<QPushButton>(this, "bt_hoje", QStringLiteral("Hoje"), QRect(284, 40, 80, 27));
    auto *next = place<QPushButton>(this, "bt_dia_seguinte", QStringLiteral("Dia seguinte >"),
                                    QRect(372, 40, 130, 27));
    auto *refresh = place<QPushButton>(this, "bt_atualizar_dia", QStringLiteral("Atualizar"),
                                       QRect(510, 40, 100, 27));
    m_caption = place<QLabel>(this, "lb_dia_recepcao", QString(), QRect(8, 74, 900, 22));
    m_caption->setFont(tahoma(15, true));

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tb_dia_recepcao"));
    m_table->setAccessibleName(QStringLiteral("Horarios do dia"));
    m_table->setGeometry(8, 100, 1268, 560);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setWordWrap(true);
    GridKeys::apply(m_table);
    m_table->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->installEventFilter(this);

    m_arrived =
        place<QPushButton>(this, "bt_chegou", QStringLiteral("Chegou"), QRect(8, 670, 120, 27));
    m_missed =
        place<QPushButton>(this, "bt_faltou", QStringLiteral("Faltou"), QRect(136, 670, 120, 27));
    m_takeBack = place<QPushButton>(this, "bt_retirar_situacao", QStringLiteral("Retirar situacao"),
                                    QRect(264, 670, 150, 27));
    m_open = place<QPushButton>(this, "bt_abrir_paciente", QStringLiteral("Abrir paciente"),
                                QRect(422, 670, 140, 27));
    m_history = place<QPushButton>(this, "bt_historico_dia", QStringLiteral("Historico do horario"),
                                   QRect(570, 670, 180, 27));
    auto *print =
        place<QPushButton>(this, "bt_imprimir_dia", QStringLiteral("Imprimir agenda do dia"),
                           QRect(1066, 670, 210, 27));

    Handler::on(previous, &QPushButton::clicked, this, [this] { showDay(m_day.addDays(-1)); });
    Handler::on(next, &QPushButton::clicked, this, [this] { showDay(m_day.addDays(1)); });
    Handler::on(today, &QPushButton::clicked, this, [this] { showDay(QDate::currentDate()); });
    Handler::on(refresh, &QPushButton::clicked, this, [this] { reload(); });
    Handler::on(m_dateEdit, &QDateEdit::dateChanged, this, [this](const QDate &day) {
        if (day != m_day)
            showDay(day);
    });
    Handler::on(m_table, &QTableWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    Handler::on(m_table, &QTableWidget::cellDoubleClicked, this, [this] { openChosenPatient(); });
    Handler::on(m_arrived, &QPushButton::clicked, this,
                [this] { changeStatus(BookingStatus::Arrived); });
    Handler::on(m_missed, &QPushButton::clicked, this,
                [this] { changeStatus(BookingStatus::Missed); });
    Handler::on(m_takeBack, &QPushButton::clicked, this,
                [this] { changeStatus(BookingStatus::Booked); });
    Handler::on(m_open, &QPushButton::clicked, this, [this] { openChosenPatient(); });
    Handler::on(m_history, &QPushButton::clicked, this, [this] { showHistory(); });
    Handler::on(print, &QPushButton::clicked, this, [this] { emit printDayRequested(m_day); });

    // Arrivals marked at other workstations show up without a click.
    m_refresh->setInterval(refreshMilliseconds);
    Handler::on(m_refresh, &QTimer::timeout, this, [this] {
        if (isVisible())
            reload();
    });
    m_day = QDate::currentDate();
    m_dateEdit->setDate(m_day);
    updateButtons();
}

void DayViewScreen::enter()
{
    m_refresh->start();
    showDay(QDate::currentDate());
    m_table->setFocus();
}

void DayViewScreen::setLoggedInProfessional(std::optional<int> professional)
{
    m_professional = professional;
}

void DayViewScreen::showDay(const QDate &day)
{
    m_day = day;
    {
        const QSignalBlocker quiet(m_dateEdit);
        m_dateEdit->setDate(day);
    }
    m_caption->setText(QStringLiteral("Agenda de %1:").arg(BookingRules::dayText(day)));
    m_caption->setAccessibleName(m_caption->text());
    m_table->setCurrentCell(-1, -1);
    reload();
}

void DayViewScreen::reload()
{
    const FrontDeskDay::Slot *chosen = chosenSlot();
    const int chosenId = chosen ? chosen->idAgenda : 0;
    m_grid = FrontDeskDay::arrange(
        FrontDeskDay::read(*m_dm.my_tolvana.select(FrontDeskDay::statement(m_day))));
    fillGrid();
    for (int row = 0; chosenId && row < m_grid.times.size(); ++row)
        for (int column = 0; column < m_grid.columns.size(); ++column)
            if (const auto *slot = m_grid.at(row, column); slot && slot->idAgenda == chosenId)
                m_table->setCurrentCell(row, column);
    updateButtons();
}

void DayViewScreen::fillGrid()
{
    const QSignalBlocker quiet(m_table);
    m_table->clear();
    m_table->setColumnCount(int(m_grid.columns.size()));
    m_table->setRowCount(int(m_grid.times.size()));
    QStringList headers;
    for (const FrontDeskDay::Column &column : std::as_const(m_grid.columns))
        headers << column.name;
    m_table->setHorizontalHeaderLabels(headers);
    QStringList times;
    for (const QTime &time : std::as_const(m_grid.times))
        times << BookingRules::timeText(time);
    m_table->setVerticalHeaderLabels(times);
    const int available = m_table->viewport()->width();
    const int width = m_grid.columns.isEmpty()
                          ? minimumColumnWidth
                          : std::max(minimumColumnWidth, available / int(m_grid.columns.size()));
    for (int column = 0; column < m_grid.columns.size(); ++column)
        m_table->setColumnWidth(column, width);
    for (int row = 0; row < m_grid.times.size(); ++row) {
        for (int column = 0; column < m_grid.columns.size(); ++column) {
            auto *item = new QTableWidgetItem;
            if (const FrontDeskDay::Slot *slot = m_grid.at(row, column)) {
                item->setText(FrontDeskDay::cellText(*slot));
                item->setBackground(slot->isFree() ? freeSlot
                                                   : BookingStatuses::colour(slot->status));
            } else {
                item->setBackground(noSlot);
                item->setFlags(Qt::NoItemFlags);
            }
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_table->setItem(row, column, item);
        }
    }
}

const FrontDeskDay::Slot *DayViewScreen::chosenSlot() const
{
    const int row = m_table->currentRow();
    const int column = m_table->currentColumn();
    if (row < 0 || column < 0 || !m_table->item(row, column) ||
        !m_table->item(row, column)->isSelected())
        return nullptr;
    return m_grid.at(row, column);
}

void DayViewScreen::updateButtons()
{
    const FrontDeskDay::Slot *slot = chosenSlot();
    const bool booked = slot && !slot->isFree();
    const BookingStatus status = booked ? slot->status : BookingStatus::Booked;
    m_arrived->setEnabled(booked && BookingStatuses::allows(status, BookingStatus::Arrived));
    m_missed->setEnabled(booked && BookingStatuses::allows(status, BookingStatus::Missed));
    m_takeBack->setEnabled(booked && BookingStatuses::allows(status, BookingStatus::Booked));
    m_open->setEnabled(booked);
    m_history->setEnabled(slot != nullptr);
}

void DayViewScreen::changeStatus(BookingStatus to)
{
    const FrontDeskDay::Slot *slot = chosenSlot();
    if (!slot || slot->isFree() || !BookingStatuses::allows(slot->status, to))
        return;
    const bool stored =
        BookingStatuses::change(m_dm.my_tolvana, slot->idAgenda, slot->bookedName, slot->status, to,
                                {m_professional.value_or(0), AgendaHistory::thisWorkstation()});
    if (!stored)
        Dialogs::current().inform(QLatin1String(BookingStatuses::changedMessage));
    reload();
}

void DayViewScreen::openChosenPatient()
{
    const FrontDeskDay::Slot *slot = chosenSlot();
    if (!slot || slot->isFree())
        return;
    if (slot->patientNumber <= 0) {
        Dialogs::current().inform(
            QStringLiteral("Este agendamento guarda so o nome do paciente. Procure o paciente "
                           "pelo nome na tela de pacientes."));
        return;
    }
    emit openPatientRequested(slot->patientNumber);
}

void DayViewScreen::showHistory()
{
    const FrontDeskDay::Slot *slot = chosenSlot();
    if (!slot)
        return;
    Dialogs::current().inform(AgendaHistory::report(m_dm.my_tolvana, slot->idAgenda, m_day,
                                                    slot->time, slot->professionalName));
}

bool DayViewScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Handler::run([this] { openChosenPatient(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
