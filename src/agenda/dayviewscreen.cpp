#include "dayviewscreen.h"

#include "agendahistory.h"
#include "bookingrules.h"
#include "connection.h"
#include "dialogs.h"
#include "gridkeys.h"
#include "handler.h"
#include "pixelfont.h"
#include "place.h"
#include "rowstore.h"
#include "schedulingqueries.h"
#include "slotbooking.h"
#include "slotquestions.h"
#include "tdm.h"
#include "writerunner.h"

#include <QComboBox>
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
// Patients offered at most for one search; more asks for a narrower one.
constexpr int offeredPatients = 50;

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
    m_book = place<QPushButton>(this, "bt_marcar_dia", QStringLiteral("Marcar"),
                                QRect(758, 670, 100, 27));
    m_free = place<QPushButton>(this, "bt_desmarcar_dia", QStringLiteral("Desmarcar"),
                                QRect(866, 670, 110, 27));
    auto *print =
        place<QPushButton>(this, "bt_imprimir_dia", QStringLiteral("Imprimir agenda do dia"),
                           QRect(1066, 670, 210, 27));
    auto *printWhoCaption = place<QLabel>(this, "lb_imprimir_prof", QStringLiteral("Imprimir:"),
                                          QRect(984, 706, 78, 22));
    printWhoCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_printWho = place<QComboBox>(this, "cb_imprimir_prof", QStringLiteral("Imprimir"),
                                  QRect(1066, 704, 210, 27));
    printWhoCaption->setBuddy(m_printWho);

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
    Handler::on(m_book, &QPushButton::clicked, this, [this] { bookChosen(); });
    Handler::on(m_free, &QPushButton::clicked, this, [this] { freeChosen(); });
    Handler::on(print, &QPushButton::clicked, this,
                [this] { emit printDayRequested(m_day, m_printWho->currentData().toInt()); });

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
    fillPrintChoice();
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
    m_book->setEnabled(slot && slot->isFree());
    m_free->setEnabled(booked);
}

void DayViewScreen::fillPrintChoice()
{
    const int chosen = m_printWho->currentData().toInt();
    const QSignalBlocker quiet(m_printWho);
    m_printWho->clear();
    m_printWho->addItem(QStringLiteral("Todos os profissionais"), 0);
    for (const FrontDeskDay::Column &column : std::as_const(m_grid.columns))
        m_printWho->addItem(column.name, column.professional);
    m_printWho->setCurrentIndex(std::max(0, m_printWho->findData(chosen)));
}

void DayViewScreen::reloadThenTell(bool done, const char *refused)
{
    // The message is read over the grid as it is now.
    reload();
    if (!done)
        Dialogs::current().inform(QLatin1String(refused));
}

std::optional<DayViewScreen::Found> DayViewScreen::askPatient()
{
    const std::optional<QString> typed = Dialogs::current().askText(
        QStringLiteral("Paciente a agendar (nome, telefone, CPF, nascimento ou #numero):"));
    if (!typed || typed->trimmed().isEmpty() || !m_patientSearch)
        return std::nullopt;
    Connection &connection = m_dm.my_tolvana;
    const auto rows = connection.select(
        QStringLiteral("select Id_paciente, nome_pac, nascimento, convenio from (%1) found "
                       "order by nome_pac, Id_paciente limit %2")
            .arg(m_patientSearch(connection, *typed))
            .arg(offeredPatients + 1));
    if (rows->rowCount() == 0) {
        Dialogs::current().inform(
            QStringLiteral("Nenhum paciente encontrado para \"%1\".").arg(typed->trimmed()));
        return std::nullopt;
    }
    if (rows->rowCount() > std::size_t(offeredPatients)) {
        Dialogs::current().inform(QStringLiteral("Mais de %1 pacientes encontrados para \"%2\". "
                                                 "Escreva mais do nome ou use #numero.")
                                      .arg(offeredPatients)
                                      .arg(typed->trimmed()));
        return std::nullopt;
    }
    QList<Found> found;
    QStringList items;
    for (std::size_t r = 0; r < rows->rowCount(); ++r) {
        found.append({rows->value(r, 0, FieldKind::Integer).toInt(),
                      rows->value(r, 1, FieldKind::Text).toString(),
                      rows->value(r, 3, FieldKind::Integer)});
        const QDate birth = rows->value(r, 2, FieldKind::Date).toDate();
        items << QStringLiteral("%1 (#%2%3)")
                     .arg(found.last().name)
                     .arg(found.last().number)
                     .arg(birth.isValid() ? QStringLiteral(", ") + birth.toString("dd/MM/yyyy")
                                          : QString());
    }
    if (found.size() == 1)
        return found.first();
    const std::optional<int> chosen =
        Dialogs::current().choose(QStringLiteral("Escolha o paciente:"), items);
    if (!chosen || *chosen < 0 || *chosen >= found.size())
        return std::nullopt;
    return found.at(*chosen);
}

std::optional<QString> DayViewScreen::askProcedure(const Found &patient)
{
    if (patient.insurer.isNull())
        return QString();
    const auto rows = m_dm.my_tolvana.select(SchedulingQueries::procedures(patient.insurer.toInt()));
    if (rows->rowCount() == 0)
        return QString();
    QStringList names{QStringLiteral("(sem procedimento)")};
    for (std::size_t r = 0; r < rows->rowCount(); ++r)
        names << rows->value(r, 0, FieldKind::Text).toString();
    const std::optional<int> chosen = Dialogs::current().choose(
        QStringLiteral("Procedimento de %1:").arg(patient.name), names);
    if (!chosen || *chosen < 0 || *chosen >= names.size())
        return std::nullopt;
    return *chosen == 0 ? QString() : names.at(*chosen);
}

void DayViewScreen::bookChosen()
{
    const FrontDeskDay::Slot *chosen = chosenSlot();
    if (!chosen || !chosen->isFree()) {
        Dialogs::current().inform(QStringLiteral("Escolha um horario livre na agenda do dia."));
        return;
    }
    // The questions may take a while: what was chosen is kept by value.
    const FrontDeskDay::Slot slot = *chosen;
    if (BookingRules::isPast(m_day, slot.time, QDateTime::currentDateTime())) {
        Dialogs::current().inform(QString::fromLatin1(BookingRules::pastMessage));
        return;
    }
    const std::optional<Found> patient = askPatient();
    if (!patient)
        return;
    if (patient->name.trimmed().isEmpty()) {
        Dialogs::current().inform(QString::fromLatin1(SlotBooking::noNameMessage));
        return;
    }
    const std::optional<QString> procedure = askProcedure(*patient);
    if (!procedure)
        return;
    if (!SlotQuestions::confirmBooking(m_dm.my_tolvana, {patient->number, patient->name}, m_day,
                                       slot.time, slot.professionalName, *procedure))
        return;
    const WriteRunner writes(m_dm.my_tolvana, [this] { reload(); });
    const bool done = SlotBooking::book(
        writes, {slot.idAgenda, patient->number, patient->name, *procedure},
        {m_professional.value_or(0), AgendaHistory::thisWorkstation()});
    reloadThenTell(done, SlotBooking::takenMessage);
}

void DayViewScreen::freeChosen()
{
    const FrontDeskDay::Slot *chosen = chosenSlot();
    if (!chosen || chosen->isFree()) {
        Dialogs::current().inform(QStringLiteral("Escolha um horario marcado na agenda do dia."));
        return;
    }
    const FrontDeskDay::Slot slot = *chosen;
    const std::optional<QString> reason =
        SlotQuestions::confirmFreeing(slot.patient, slot.professionalName, m_day, slot.time);
    if (!reason)
        return;
    // Guarded by the name the booking held when the grid was read.
    const WriteRunner writes(m_dm.my_tolvana, [this] { reload(); });
    const bool done =
        SlotBooking::unbook(writes, slot.idAgenda, slot.bookedName,
                            {m_professional.value_or(0), AgendaHistory::thisWorkstation()}, *reason);
    reloadThenTell(done, SlotBooking::changedMessage);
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
