#include "frontdeskday.h"

#include "rowstore.h"
#include "slotstatements.h"

#include <QMap>

namespace {

enum ColumnIndex
{
    IdAgenda,
    Professional,
    ProfessionalName,
    Time,
    PatientNumber,
    Patient,
    BookedName,
    Procedure,
    Status,
    Mobile,
    Landline,
    Insurer,
    Birth
};

quint64 cellKey(int row, int column)
{
    return quint64(quint32(row)) << 32 | quint32(column);
}

} // namespace

QString FrontDeskDay::statement(const QDate &day)
{
    return QStringLiteral(
               "select straight_join a.id_agenda,a.id_profissional,p.nome_prof,a.hora_agenda,"
               "if(a.nome_pac_agenda is null,null,a.id_paciente_agenda) as id_paciente_agenda,"
               "if(a.nome_pac_agenda is null,null,coalesce(c.nome_pac,a.nome_pac_agenda)) as "
               "paciente,a.nome_pac_agenda,a.nome_proced_agenda,a.situacao_agenda,c.cel_pac,"
               "c.tel_fixo_pac,v.nome_convenio,c.nascimento from c_prof p join agenda a on "
               "a.id_profissional=p.id_prof and a.data_agenda='%1' left join c_paciente c on "
               "c.Id_paciente=a.id_paciente_agenda and a.nome_pac_agenda is not null left join "
               "c_convenio v on v.id_convenio=c.convenio order by p.nome_prof,p.id_prof,"
               "a.hora_agenda")
        .arg(SlotStatements::dateText(day));
}

QList<FrontDeskDay::Slot> FrontDeskDay::read(const RowStore &rows)
{
    QList<Slot> daySlots;
    daySlots.reserve(int(rows.rowCount()));
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        const auto text = [&](int column) {
            return rows.value(r, column, FieldKind::Text).toString();
        };
        Slot slot;
        slot.idAgenda = rows.value(r, IdAgenda, FieldKind::Integer).toInt();
        slot.professional = rows.value(r, Professional, FieldKind::Integer).toInt();
        slot.professionalName = text(ProfessionalName);
        slot.time = rows.value(r, Time, FieldKind::Time).toTime();
        slot.patientNumber = rows.value(r, PatientNumber, FieldKind::Integer).toInt();
        slot.patient = text(Patient);
        slot.bookedName = text(BookedName);
        slot.procedure = text(Procedure);
        slot.status = BookingStatuses::fromCode(rows.value(r, Status, FieldKind::Text));
        QStringList phones;
        for (int column : {Mobile, Landline})
            if (const QString phone = text(column).trimmed(); !phone.isEmpty())
                phones << phone;
        slot.phones = phones.join(QStringLiteral(" / "));
        slot.insurer = text(Insurer);
        slot.birth = rows.value(r, Birth, FieldKind::Date).toDate();
        daySlots.append(slot);
    }
    return daySlots;
}

FrontDeskDay::Grid FrontDeskDay::arrange(const QList<Slot> &daySlots)
{
    Grid grid;
    QHash<int, int> columnOf;
    QMap<QTime, int> rowOf;
    for (const Slot &slot : daySlots) {
        if (!columnOf.contains(slot.professional)) {
            columnOf.insert(slot.professional, int(grid.columns.size()));
            grid.columns.append({slot.professional, slot.professionalName});
        }
        rowOf.insert(slot.time, 0);
    }
    int row = 0;
    for (auto it = rowOf.begin(); it != rowOf.end(); ++it, ++row) {
        it.value() = row;
        grid.times.append(it.key());
    }
    for (const Slot &slot : daySlots)
        grid.cells.insert(cellKey(rowOf.value(slot.time), columnOf.value(slot.professional)), slot);
    return grid;
}

const FrontDeskDay::Slot *FrontDeskDay::Grid::at(int row, int column) const
{
    const auto it = cells.constFind(cellKey(row, column));
    return it == cells.constEnd() ? nullptr : &it.value();
}

QString FrontDeskDay::cellText(const Slot &slot)
{
    if (slot.isFree())
        return QStringLiteral("livre");
    QStringList lines{slot.patient};
    if (!slot.procedure.trimmed().isEmpty())
        lines << slot.procedure;
    lines << BookingStatuses::caption(slot.status);
    if (!slot.phones.isEmpty())
        lines << QStringLiteral("Tel: ") + slot.phones;
    return lines.join(QLatin1Char('\n'));
}

int FrontDeskDay::age(const QDate &birth, const QDate &day)
{
    if (!birth.isValid() || !day.isValid() || birth > day)
        return -1;
    int years = day.year() - birth.year();
    if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day()))
        --years;
    return years;
}
