#include "schedulingscreen.h"

#include "accessibility.h"
#include "agendahistory.h"
#include "captionfit.h"
#include "clientdataset.h"
#include "dayslotcolour.h"
#include "dbgrid.h"
#include "dblookupcombobox.h"
#include "dbtext.h"
#include "dialogs.h"
#include "field.h"
#include "gridchoice.h"
#include "handler.h"
#include "monthoccupancy.h"
#include "numberedit.h"
#include "occupancycalendar.h"
#include "occupancylegend.h"
#include "patientload.h"
#include "pixelfont.h"
#include "place.h"
#include "readlist.h"
#include "schedulingqueries.h"
#include "schema.h"
#include "slotbooking.h"
#include "slotquestions.h"
#include "taborder.h"
#include "tdm.h"
#include "writerunner.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QValidator>

namespace {

// Where the legend of the calendar's colours is drawn.
constexpr QPoint legendAt(11, 420);

} // namespace

SchedulingScreen::SchedulingScreen(Tdm &dm, QWidget *parent) : Screen(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("pn_agendamento"));
    setFont(tahoma(11, true));
    resize(1284, 741);

    Label78 = place<QLabel>(this, "Label78", QStringLiteral("Numero do paciente a ser agendado: "),
                            QPoint(11, 17));
    ed_busca_dados_agend =
        place<NumberEdit>(this, "ed_busca_dados_agend", QString(), QRect(226, 14, 64, 21));
    ed_busca_dados_agend->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Accessibility::setCaption(ed_busca_dados_agend, Label78);
    fitCaption(Label78, 226 - 2);

    bt_dados_agend = place<QPushButton>(this, "bt_dados_agend", QStringLiteral("Busaca dados"),
                                        QRect(296, 13, 100, 25));

    // The four texts have no captions on screen; screen readers still name them.
    const struct
    {
        DbText *&control;
        const char *name, *field, *spoken;
        int top;
    } texts[] = {
        {DBText1, "DBText1", "nome_pac", "Nome do paciente", 49},
        {DBText2, "DBText2", "nascimento", "Nascimento", 69},
        {DBText3, "DBText3", "mae_pac", "Nome da mae", 89},
        {DBText4, "DBText4", "cpf", "CPF", 110},
    };
    for (const auto &text : texts) {
        text.control = place<DbText>(this, text.name, QLatin1String(text.spoken),
                                     QRect(106, text.top, 290, 17));
        text.control->setDataSource(dm.ds_agend);
        text.control->setDataField(QLatin1String(text.field));
    }

    m_professionals =
        new ReadList(QStringLiteral("prof_agend"), dm.my_tolvana,
                     Schema::fields(QStringLiteral("c_prof"),
                                    {QStringLiteral("id_prof"), QStringLiteral("nome_prof")}),
                     this);
    m_day = new ReadList(
        QStringLiteral("dia_agend"), dm.my_tolvana,
        Schema::fields(QStringLiteral("agenda"),
                       {QStringLiteral("id_agenda"), QStringLiteral("hora_agenda"),
                        QStringLiteral("nome_pac_agenda"), QStringLiteral("data_agenda"),
                        QStringLiteral("id_profissional"), QStringLiteral("nome_proced_agenda"),
                        QStringLiteral("id_paciente_agenda")}) +
            QList<FieldDef>{SchedulingQueries::hourField()},
        this);
    m_nextBookings = new ReadList(
        QStringLiteral("proximos_agend"), dm.my_tolvana,
        Schema::fields(QStringLiteral("agenda"),
                       {QStringLiteral("id_agenda"), QStringLiteral("id_profissional"),
                        QStringLiteral("data_agenda"), QStringLiteral("hora_agenda"),
                        QStringLiteral("nome_pac_agenda"), QStringLiteral("nome_proced_agenda"),
                        QStringLiteral("id_paciente_agenda")}) +
            Schema::fields(QStringLiteral("c_prof"), {QStringLiteral("nome_prof")}) +
            QList<FieldDef>{SchedulingQueries::hourField()},
        this);

    buildBookingControls();
    Handler::on(bt_dados_agend, &QPushButton::clicked, this, [this] { bt_dados_agendClick(); });
    Handler::on(ed_busca_dados_agend, &QLineEdit::returnPressed, this,
                [this] { bt_dados_agendClick(); });
    connectBookingHandlers();
    Accessibility::exposeObjectNames(this);
}

void SchedulingScreen::buildBookingControls()
{
    lbl_prof_agend =
        place<QLabel>(this, "lbl_prof_agend", QStringLiteral("Profissional:"), QPoint(11, 145));
    dbl_prof_agend =
        place<DbLookupComboBox>(this, "dbl_prof_agend", QString(), QRect(106, 142, 290, 21));
    dbl_prof_agend->setListSource(m_professionals->source);
    dbl_prof_agend->setKeyField(QStringLiteral("id_prof"));
    dbl_prof_agend->setListField(QStringLiteral("nome_prof"));
    Accessibility::setCaption(dbl_prof_agend, lbl_prof_agend);

    lbl_cal_agend =
        place<QLabel>(this, "lbl_cal_agend", QStringLiteral("Dias com horarios (escolha o dia):"),
                      QPoint(11, 172));
    cal_agend = place<OccupancyCalendar>(this, "cal_agend", QString(), QRect(11, 190, 267, 220));
    cal_agend->setSelectedDate(QDate::currentDate());
    Accessibility::setCaption(cal_agend, lbl_cal_agend);

    lbl_dia_agend =
        place<QLabel>(this, "lbl_dia_agend", QStringLiteral("Horarios do dia:"), QPoint(420, 145));
    dbg_dia_agend = place<DbGrid>(this, "dbg_dia_agend", QString(), QRect(420, 163, 430, 330));
    dbg_dia_agend->setDataSource(m_day->source);
    dbg_dia_agend->addColumn(QStringLiteral("hora"), QStringLiteral("Hora"), 64);
    dbg_dia_agend->addColumn(QStringLiteral("nome_pac_agenda"), QStringLiteral("Paciente"), 175);
    dbg_dia_agend->addColumn(QStringLiteral("nome_proced_agenda"), QStringLiteral("Procedimento"),
                             170);
    dbg_dia_agend->setReadOnly(true);
    Accessibility::setCaption(dbg_dia_agend, lbl_dia_agend);
    m_dayChoice = new GridChoice(dbg_dia_agend);

    lbl_proced_agend =
        place<QLabel>(this, "lbl_proced_agend", QStringLiteral("Procedimento:"), QPoint(420, 506));
    cb_proced_agend =
        place<QComboBox>(this, "cb_proced_agend", QString(), QRect(510, 502, 340, 21));
    cb_proced_agend->setEditable(true);
    cb_proced_agend->setInsertPolicy(QComboBox::NoInsert);
    cb_proced_agend->setMaxVisibleItems(15);
    Accessibility::setCaption(cb_proced_agend, lbl_proced_agend);
    fitCaption(lbl_proced_agend, 510 - 2);
    // The slot's column holds 70 characters; more would be cut when booking.
    FieldLink::capLength(cb_proced_agend->lineEdit(), SlotBooking::nameColumnSize);

    bt_marcar_agend = place<QPushButton>(this, "bt_marcar_agend", QStringLiteral("Marcar horario"),
                                         QRect(510, 532, 160, 25));
    bt_desmarcar_agend = place<QPushButton>(this, "bt_desmarcar_agend", QStringLiteral("Desmarcar"),
                                            QRect(690, 532, 160, 25));
    // Offered right after a booking is freed, naming it.
    bt_desfazer_agend = place<QPushButton>(this, "bt_desfazer_agend", QStringLiteral("Desfazer"),
                                           QRect(690, 562, 160, 25));
    bt_desfazer_agend->setEnabled(false);
    bt_historico_agend = place<QPushButton>(this, "bt_historico_agend", QStringLiteral("Historico"),
                                            QRect(510, 562, 160, 25));
    lbl_desfazer_agend = place<QLabel>(this, "lbl_desfazer_agend", QString(), QPoint(420, 596));
    lbl_desfazer_agend->setAccessibleName(QStringLiteral("Horario desmarcado"));
    lbl_desfazer_agend->setFixedWidth(430);
    lbl_desfazer_agend->setWordWrap(true);
    lbl_desfazer_agend->hide();

    lbl_proximos_agend =
        place<QLabel>(this, "lbl_proximos_agend", QStringLiteral("Proximos horarios do paciente:"),
                      QPoint(870, 145));
    // Within the screen's design width: the times are short now, and it needs no scrolling.
    dbg_proximos_agend =
        place<DbGrid>(this, "dbg_proximos_agend", QString(), QRect(870, 163, 404, 200));
    dbg_proximos_agend->setDataSource(m_nextBookings->source);
    dbg_proximos_agend->addColumn(QStringLiteral("data_agenda"), QStringLiteral("Data"), 80);
    dbg_proximos_agend->addColumn(QStringLiteral("hora"), QStringLiteral("Hora"), 48);
    dbg_proximos_agend->addColumn(QStringLiteral("nome_prof"), QStringLiteral("Profissional"), 125);
    dbg_proximos_agend->addColumn(QStringLiteral("nome_proced_agenda"),
                                  QStringLiteral("Procedimento"), 147);
    dbg_proximos_agend->setReadOnly(true);
    Accessibility::setCaption(dbg_proximos_agend, lbl_proximos_agend);
    dbg_proximos_agend->installEventFilter(this);
    m_nextChoice = new GridChoice(dbg_proximos_agend);
    // Tab reads the buttons line by line, "Historico" before "Desfazer".
    setTabChain({bt_marcar_agend, bt_desmarcar_agend, bt_historico_agend, bt_desfazer_agend,
                 dbg_proximos_agend});
}

void SchedulingScreen::connectBookingHandlers()
{
    Handler::on(dbl_prof_agend, &DbLookupComboBox::picked, this, [this] {
        reloadMonth();
        reloadDay();
    });
    Handler::on(cal_agend, &QCalendarWidget::currentPageChanged, this,
                [this](int, int) { reloadMonth(); });
    Handler::on(cal_agend, &QCalendarWidget::selectionChanged, this, [this] { reloadDay(); });
    Handler::on(bt_marcar_agend, &QPushButton::clicked, this, [this] { bt_marcar_agendClick(); });
    Handler::on(bt_desmarcar_agend, &QPushButton::clicked, this,
                [this] { bt_desmarcar_agendClick(); });
    Handler::on(bt_desfazer_agend, &QPushButton::clicked, this,
                [this] { bt_desfazer_agendClick(); });
    Handler::on(bt_historico_agend, &QPushButton::clicked, this,
                [this] { bt_historico_agendClick(); });
    Handler::on(dbg_proximos_agend, &DbGrid::dblClick, this,
                [this] { dbg_proximos_agendDblClick(); });
    // One choice at a time, so that what Desmarcar frees is the one highlighted.
    connect(m_dayChoice, &GridChoice::changed, this, [this](int row) {
        if (row >= 0)
            m_nextChoice->clear();
    });
    connect(m_nextChoice, &GridChoice::changed, this, [this](int row) {
        if (row >= 0)
            m_dayChoice->clear();
    });
    cal_agend->setDayLook([this](QDate date) -> std::optional<OccupancyCalendar::DayLook> {
        const auto counts = m_counts.find(date);
        const DayState state = DayStates::decide(
            counts != m_counts.end(),
            counts != m_counts.end() ? std::optional<DayCounts>(*counts) : std::nullopt);
        if (state == DayState::Own)
            return std::nullopt;
        return OccupancyCalendar::DayLook{DayStates::background(state), Qt::black};
    });
    dbg_dia_agend->setCellPainter(
        [this](QPainter *painter, const QRect &rect, int row, int column, bool selected) {
            paintDaySlotCell(painter, rect, *dbg_dia_agend, row, column, selected);
        });
}

void SchedulingScreen::schedulePatient(int patientNumber)
{
    reloadAgenda();
    ed_busca_dados_agend->setText(QString::number(patientNumber));
    bt_dados_agendClick();
}

void SchedulingScreen::bt_dados_agendClick()
{
    m_nextBookings->close();
    cb_proced_agend->clear();
    m_loadedNumber.reset();
    PatientLoad::load(*m_dm.cds_agend, *m_dm.sq_agend, QStringLiteral("id_pac_agend"),
                      ed_busca_dados_agend->text());
    m_loadedNumber = PatientLoad::number(ed_busca_dados_agend->text());
    reloadProcedures();
    reloadNextBookings();
}

void SchedulingScreen::loadTypedPatient()
{
    if (m_loadedNumber != PatientLoad::number(ed_busca_dados_agend->text()))
        bt_dados_agendClick();
}

void SchedulingScreen::enter()
{
    reloadAgenda();
    reloadNextBookings();
}

void SchedulingScreen::reloadAgenda()
{
    const QVariant chosen = dbl_prof_agend->keyValue();
    dbl_prof_agend->setKeyValue(QVariant()); // the reopened list must not move the box
    m_professionals->load(SchedulingQueries::professionals());
    dbl_prof_agend->setKeyValue(chosen);
    reloadMonth();
    const std::optional<ListedSlot> slot = chosenSlot();
    reloadDay(slot ? std::optional<int>(slot->id) : std::nullopt);
}

std::optional<int> SchedulingScreen::professional() const
{
    const QVariant key = dbl_prof_agend->keyValue();
    if (key.isNull())
        return std::nullopt;
    return key.toInt();
}

SchedulingQueries::Patient SchedulingScreen::patient() const
{
    const ClientDataSet &patient = *m_dm.cds_agend;
    if (!patient.isActive() || patient.recNo() < 0)
        return {};
    return {patient.value(QStringLiteral("Id_paciente")).toInt(),
            patient.value(QStringLiteral("nome_pac")).toString()};
}

QString SchedulingScreen::patientName() const
{
    const ClientDataSet &patient = *m_dm.cds_agend;
    if (!patient.isActive() || patient.recNo() < 0)
        return {};
    return patient.value(QStringLiteral("nome_pac")).toString();
}

void SchedulingScreen::reloadMonth()
{
    m_counts.clear();
    cal_agend->redrawCells();
    const std::optional<int> who = professional();
    if (!who)
        return;
    const QDate first(cal_agend->yearShown(), cal_agend->monthShown(), 1);
    m_counts =
        MonthOccupancy::readCounts(m_dm.my_tolvana, *who, first, first.addMonths(1).addDays(-1));
    cal_agend->redrawCells();
}

void SchedulingScreen::reloadDay(std::optional<int> keepSlot)
{
    const QDate day = cal_agend->selectedDate();
    lbl_dia_agend->setText(QStringLiteral("Horarios do dia %1:").arg(BookingRules::dayText(day)));
    lbl_dia_agend->adjustSize();
    dbg_dia_agend->setAccessibleName(lbl_dia_agend->text());
    m_day->close();
    const std::optional<int> who = professional();
    if (!who)
        return;
    // A day just read has no slot chosen: the receptionist picks one.
    m_day->load(SchedulingQueries::dayList(*who, day));
    if (!keepSlot)
        return;
    const ClientDataSet &list = *m_day->list;
    const int id = list.fieldIndex(QStringLiteral("id_agenda"));
    for (int row = 0; row < list.recordCount(); ++row) {
        if (list.valueAt(row, id).toInt() == *keepSlot) {
            m_dayChoice->choose(row);
            break;
        }
    }
}

void SchedulingScreen::reloadProcedures()
{
    cb_proced_agend->clear();
    const ClientDataSet &patient = *m_dm.cds_agend;
    if (!patient.isActive() || patient.recNo() < 0)
        return;
    const QVariant insurer = patient.value(QStringLiteral("convenio"));
    if (insurer.isNull())
        return;
    const auto rows = m_dm.my_tolvana.select(SchedulingQueries::procedures(insurer.toInt()));
    QStringList names;
    for (std::size_t r = 0; r < rows->rowCount(); ++r)
        names << rows->value(r, 0, FieldKind::Text).toString();
    cb_proced_agend->addItems(names);
    cb_proced_agend->setCurrentIndex(-1);
    cb_proced_agend->clearEditText();
}

void SchedulingScreen::reloadNextBookings()
{
    m_nextBookings->close();
    const QString name = patientName();
    if (name.trimmed().isEmpty())
        return;
    m_nextBookings->load(
        SchedulingQueries::nextBookings(m_dm.my_tolvana, patient(), QDate::currentDate()));
}

void SchedulingScreen::reloadAfterChange(int slot)
{
    reloadDay(slot);
    reloadMonth();
    reloadNextBookings();
}

void SchedulingScreen::reloadThenTell(int slot, const QString &message)
{
    // The message is read over the lists as they are now.
    try {
        reloadAfterChange(slot);
    } catch (...) {
        if (!message.isEmpty())
            Dialogs::current().inform(message);
        throw;
    }
    if (!message.isEmpty())
        Dialogs::current().inform(message);
}

void SchedulingScreen::rereadUnreadDay()
{
    // Nothing is booked from a list just read: the receptionist chooses again in it.
    if (professional() && !m_day->list->isActive())
        reloadDay();
}

bool SchedulingScreen::changeSlot(const ListedSlot &slot, SlotChange change,
                                  const std::function<void()> &changed, const QString &reason)
{
    // Changed or not, the lists say which once they can be read again.
    const WriteRunner writes(m_dm.my_tolvana, [&] { reloadAfterChange(slot.id); });
    const bool book = change != SlotChange::Free;
    const AgendaHistory::Author author{m_professional.value_or(0),
                                       AgendaHistory::thisWorkstation()};
    const bool done =
        book ? SlotBooking::book(
                   writes, {slot.id, slot.patientNumber, slot.patient, slot.procedure}, author,
                   change == SlotChange::Rebook ? AgendaHistory::undone : AgendaHistory::booked)
             : SlotBooking::unbook(writes, slot.id, slot.patient, author, reason);
    if (done) {
        if (changed)
            changed();
        offerUndo(book ? std::nullopt : std::optional(slot));
    }
    const char *refused = book ? SlotBooking::takenMessage : SlotBooking::changedMessage;
    reloadThenTell(slot.id, done ? QString() : QString::fromLatin1(refused));
    return done;
}

std::optional<SchedulingScreen::ListedSlot>
SchedulingScreen::listedSlot(const ClientDataSet &list, int row, const QString &professional)
{
    if (!list.isActive() || row < 0 || row >= list.recordCount())
        return std::nullopt;
    const auto value = [&](const char *field) {
        return list.valueAt(row, list.fieldIndex(QLatin1String(field)));
    };
    return ListedSlot{value("id_agenda").toInt(),
                      value("nome_pac_agenda").toString(),
                      value("nome_proced_agenda").toString(),
                      professional.isNull() ? value("nome_prof").toString() : professional,
                      value("data_agenda").toDate(),
                      value("hora_agenda").toTime(),
                      value("id_paciente_agenda").toInt()};
}

std::optional<SchedulingScreen::ListedSlot> SchedulingScreen::chosenSlot() const
{
    // The day's list is one professional's: the one chosen above it.
    return listedSlot(*m_day->list, m_dayChoice->row(), dbl_prof_agend->text());
}

std::optional<SchedulingScreen::ListedSlot> SchedulingScreen::chosenBooking() const
{
    return listedSlot(*m_nextBookings->list, m_nextChoice->row(), QString());
}

void SchedulingScreen::bt_marcar_agendClick()
{
    loadTypedPatient();
    const QString patient = patientName();
    if (!m_dm.cds_agend->isActive() || m_dm.cds_agend->recNo() < 0) {
        Dialogs::current().inform(
            QStringLiteral("Busque o paciente a ser agendado antes de marcar o horario."));
        return;
    }
    if (patient.trimmed().isEmpty()) {
        Dialogs::current().inform(QString::fromLatin1(SlotBooking::noNameMessage));
        return;
    }
    const std::optional<ListedSlot> slot = chosenSlot();
    if (!slot) {
        rereadUnreadDay();
        Dialogs::current().inform(QStringLiteral("Escolha um horario livre na lista do dia."));
        return;
    }
    if (!slot->patient.isEmpty()) {
        Dialogs::current().inform(QStringLiteral(
            "Este horario ja esta ocupado. Escolha um horario livre na lista do dia."));
        return;
    }
    if (BookingRules::isPast(slot->date, slot->time, QDateTime::currentDateTime())) {
        Dialogs::current().inform(QString::fromLatin1(BookingRules::pastMessage));
        return;
    }
    const QString procedure = cb_proced_agend->currentText().trimmed();
    // The box is no field control: the rule the field controls keep is kept here too.
    if (const QString refusal =
            FieldText::controlCharacterRefusal(procedure, cb_proced_agend->accessibleName(), false);
        !refusal.isEmpty()) {
        Dialogs::current().inform(refusal);
        cb_proced_agend->setFocus();
        return;
    }
    if (!SlotQuestions::confirmBooking(m_dm.my_tolvana, this->patient(), slot->date, slot->time,
                                       slot->professional, procedure))
        return;
    ListedSlot booking = *slot;
    booking.patient = patient;
    booking.procedure = procedure;
    booking.patientNumber = this->patient().number;
    changeSlot(booking, SlotChange::Book, [this] {
        cb_proced_agend->setCurrentIndex(-1);
        cb_proced_agend->clearEditText();
    });
}

void SchedulingScreen::bt_desmarcar_agendClick()
{
    std::optional<ListedSlot> slot = chosenBooking();
    if (!slot)
        slot = chosenSlot();
    if (!slot || slot->patient.isEmpty()) {
        rereadUnreadDay();
        Dialogs::current().inform(QStringLiteral(
            "Escolha um horario marcado na lista do dia ou nos proximos horarios do paciente."));
        return;
    }
    const std::optional<QString> reason =
        SlotQuestions::confirmFreeing(slot->patient, slot->professional, slot->date, slot->time);
    if (!reason)
        return;
    changeSlot(*slot, SlotChange::Free, {}, *reason);
}

void SchedulingScreen::bt_desfazer_agendClick()
{
    if (!m_undo)
        return;
    const ListedSlot slot = *m_undo;
    // Once tried, booked again or taken meanwhile, there is nothing left to undo.
    offerUndo(std::nullopt);
    changeSlot(slot, SlotChange::Rebook);
}

void SchedulingScreen::bt_historico_agendClick()
{
    std::optional<ListedSlot> slot = chosenBooking();
    if (!slot)
        slot = chosenSlot();
    if (!slot) {
        Dialogs::current().inform(QStringLiteral(
            "Escolha um horario na lista do dia ou nos proximos horarios do paciente."));
        return;
    }
    Dialogs::current().inform(AgendaHistory::report(m_dm.my_tolvana, slot->id, slot->date,
                                                    slot->time, slot->professional));
}

void SchedulingScreen::setLoggedInProfessional(std::optional<int> professional)
{
    m_professional = professional;
}

void SchedulingScreen::offerUndo(const std::optional<ListedSlot> &freed)
{
    m_undo = freed;
    bt_desfazer_agend->setEnabled(freed.has_value());
    lbl_desfazer_agend->setVisible(freed.has_value());
    if (!freed)
        return;
    QString text = QStringLiteral("Desmarcado: %1 %2 com %3 para %4")
                       .arg(BookingRules::dayText(freed->date), BookingRules::timeText(freed->time),
                            freed->professional, freed->patient);
    if (!freed->procedure.trimmed().isEmpty())
        text += QStringLiteral(", ") + freed->procedure.trimmed();
    lbl_desfazer_agend->setText(text + QLatin1Char('.'));
    lbl_desfazer_agend->adjustSize();
    bt_desfazer_agend->setAccessibleDescription(lbl_desfazer_agend->text());
}

void SchedulingScreen::dbg_proximos_agendDblClick()
{
    const ClientDataSet &list = *m_nextBookings->list;
    const int row = m_nextChoice->row();
    if (!list.isActive() || row < 0 || row >= list.recordCount())
        return;
    const auto value = [&](const char *field) {
        return list.valueAt(row, list.fieldIndex(QLatin1String(field)));
    };
    const QVariant professional = value("id_profissional");
    const QDate day = value("data_agenda").toDate();
    const int slot = value("id_agenda").toInt();
    const QVariant before = dbl_prof_agend->keyValue();
    dbl_prof_agend->setKeyValue(professional);
    if (dbl_prof_agend->text().isEmpty()) {
        dbl_prof_agend->setKeyValue(before);
        Dialogs::current().inform(QStringLiteral(
            "O profissional deste horario nao esta ativo na lista de profissionais."));
        return;
    }
    {
        // One read of the month and the day below, not one per signal.
        const QSignalBlocker quiet(cal_agend);
        cal_agend->setSelectedDate(day);
    }
    reloadMonth();
    reloadDay(slot);
    dbg_dia_agend->setFocus();
}

bool SchedulingScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbg_proximos_agend && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Handler::run([this] { dbg_proximos_agendDblClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SchedulingScreen::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    drawOccupancyLegend(painter, legendAt);
}
