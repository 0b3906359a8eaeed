#include "attendancescreen.h"

#include "accessibility.h"
#include "databaseerror.h"
#include "daybookings.h"
#include "dbedit.h"
#include "dbgrid.h"
#include "dialogs.h"
#include "handler.h"
#include "numberedit.h"
#include "patientload.h"
#include "pixelfont.h"
#include "readlist.h"
#include "schema.h"
#include "tdm.h"

#include <QDate>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &caption, int left, int top)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(tahoma(13, true));
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

AttendanceScreen::AttendanceScreen(Tdm &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("pn_atendimento"));
    setFont(tahoma(16, true));
    resize(1284, 741);

    Label77 = label(this, "Label77", QStringLiteral("Agenda:"), 10, 2);
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(8, 21, 244, 177);
    DBGrid1->setDefaultTitleFont(tahoma(16, true));
    Accessibility::setCaption(DBGrid1, Label77);
    m_day = new ReadList(
        QStringLiteral("dia"), dm.my_tolvana,
        Schema::fields(QStringLiteral("agenda"),
                       {QStringLiteral("hora_agenda"), QStringLiteral("nome_pac_agenda"),
                        QStringLiteral("nome_proced_agenda")}),
        this);
    DBGrid1->setDataSource(m_day->source);
    DBGrid1->addColumn(QStringLiteral("hora_agenda"), QStringLiteral("Hora"), 72);
    DBGrid1->addColumn(QStringLiteral("nome_pac_agenda"), QStringLiteral("Paciente"), 150);
    DBGrid1->addColumn(QStringLiteral("nome_proced_agenda"), QStringLiteral("Procedimento"), 150);
    DBGrid1->setReadOnly(true);
    DBGrid1->viewport()->installEventFilter(this);

    Button3 = new QPushButton(QStringLiteral("Inicar atendimento"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setAccessibleName(Button3->text());
    Button3->setGeometry(32, 221, 188, 25);

    Label66 = label(this, "Label66", QStringLiteral("Prontuario: "), 262, 2);
    ed_pront_pac = new NumberEdit(this);
    ed_pront_pac->setObjectName(QStringLiteral("ed_pront_pac"));
    ed_pront_pac->setFont(tahoma(13, true));
    ed_pront_pac->setGeometry(267, 18, 70, 24);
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
        QLabel *caption = label(this, f.label, QLatin1String(f.caption), f.at.x(), f.at.y());
        auto *edit = new DbEdit(this);
        edit->setObjectName(QLatin1String(f.edit));
        edit->setFont(tahoma(13, true));
        edit->setGeometry(f.box);
        edit->setDataSource(dm.ds_pac_atend);
        edit->setDataField(QLatin1String(f.field));
        edit->setFieldReadOnly(true);
        Accessibility::setCaption(edit, caption);
    }

    Handler::on(DBGrid1, &DbGrid::dblClick, this, [this] { DBGrid1DblClick(); });
    Accessibility::exposeObjectNames(this);
}

void AttendanceScreen::setProfessional(std::optional<int> professional)
{
    m_professional = professional;
}

void AttendanceScreen::enterScreen()
{
    m_day->close();
    if (!m_professional)
        return;
    try {
        m_day->load(DayBookings::statement(*m_professional, QDate::currentDate()));
    } catch (const DatabaseError &) {
        // the number can still be typed: an empty day list says enough
    }
}

bool AttendanceScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The grid reports a double-click anywhere; whether it hit a booking is seen here,
    // before the grid handles it.
    if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex cell =
            DBGrid1->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        m_clickedRow = cell.isValid() && m_day->list->isActive() ? cell.row() : -1;
    }
    return QWidget::eventFilter(watched, event);
}

bool AttendanceScreen::loadBookedPatient(int row)
{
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
    ed_pront_pac->setText(found->value(0, 0, FieldKind::Integer).toString());
    return true;
}

void AttendanceScreen::DBGrid1DblClick()
{
    const int row = std::exchange(m_clickedRow, -1);
    if (row >= 0 && row < m_day->list->recordCount() && !loadBookedPatient(row))
        return;
    // The insurer's name is looked up in cds_lista_conv, which shows nothing while closed.
    if (!m_dm.cds_lista_conv->isActive())
        m_dm.cds_lista_conv->open();
    PatientLoad::load(*m_dm.cds_pac_atend, *m_dm.sq_pac_atend, QStringLiteral("id_pac"),
                      ed_pront_pac->text());
}
