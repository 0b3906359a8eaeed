#include "bookingstatus.h"

#include "connection.h"
#include "transientretry.h"

namespace {

struct Entry
{
    BookingStatus status;
    char code; // 0 for NULL
    const char *caption;
    QRgb colour;
};

constexpr Entry entries[] = {
    {BookingStatus::Booked, 0, "Marcado", 0xffffff},
    {BookingStatus::Arrived, 'C', "Chegou", 0xfff3b0},
    {BookingStatus::InAttendance, 'E', "Em atendimento", 0xbfe3ff},
    {BookingStatus::Attended, 'A', "Atendido", 0xc8f0c8},
    {BookingStatus::Missed, 'F', "Faltou", 0xf4c7c3},
};

const Entry &entry(BookingStatus status)
{
    for (const Entry &e : entries)
        if (e.status == status)
            return e;
    return entries[0];
}

QString sqlValue(const Connection &connection, BookingStatus status)
{
    const QVariant value = BookingStatuses::code(status);
    return value.isNull() ? QStringLiteral("NULL") : connection.quoted(value.toString());
}

} // namespace

QVariant BookingStatuses::code(BookingStatus status)
{
    const char letter = entry(status).code;
    return letter ? QVariant(QString(QLatin1Char(letter))) : QVariant();
}

BookingStatus BookingStatuses::fromCode(const QVariant &value)
{
    const QString text = value.isNull() ? QString() : value.toString();
    if (text.size() == 1)
        for (const Entry &e : entries)
            if (e.code && text.at(0) == QLatin1Char(e.code))
                return e.status;
    return BookingStatus::Booked;
}

QString BookingStatuses::caption(BookingStatus status)
{
    return QString::fromLatin1(entry(status).caption);
}

QString BookingStatuses::captionSql(const QString &column)
{
    QString sql = QStringLiteral("case %1").arg(column);
    for (const Entry &e : entries)
        if (e.code)
            sql += QStringLiteral(" when '%1' then '%2'")
                       .arg(QString(QLatin1Char(e.code)), QLatin1String(e.caption));
    return sql + QStringLiteral(" else '%1' end").arg(caption(BookingStatus::Booked));
}

QColor BookingStatuses::colour(BookingStatus status)
{
    return QColor::fromRgb(entry(status).colour);
}

bool BookingStatuses::allows(BookingStatus from, BookingStatus to)
{
    using S = BookingStatus;
    switch (to) {
    case S::Booked: // a mark given by mistake is taken back
    case S::Arrived:
    case S::Missed:
        return from != to && (from == S::Booked || from == S::Arrived || from == S::Missed);
    case S::InAttendance:
        return from == S::Booked || from == S::Arrived;
    case S::Attended:
        return from == S::InAttendance;
    }
    return false;
}

QString BookingStatuses::changeStatement(const Connection &connection, int idAgenda,
                                         const QString &patientName, BookingStatus from,
                                         BookingStatus to)
{
    return QStringLiteral("update agenda set situacao_agenda=%1 where id_agenda='%2' and "
                          "nome_pac_agenda = %3 collate utf8mb4_bin and situacao_agenda <=> %4")
        .arg(sqlValue(connection, to), QString::number(idAgenda), connection.quoted(patientName),
             sqlValue(connection, from));
}

bool BookingStatuses::change(Connection &connection, int idAgenda, const QString &patientName,
                             BookingStatus from, BookingStatus to,
                             const AgendaHistory::Author &author)
{
    const QString update = changeStatement(connection, idAgenda, patientName, from, to);
    const QString record = AgendaHistory::recordStatement(
        connection, idAgenda,
        code(to).isNull() ? QLatin1String(AgendaHistory::statusTakenBack) : code(to).toString(),
        author);
    return runTransaction(connection, [&] {
        if (connection.execute(update) != 1)
            return false;
        connection.execute(record);
        return true;
    });
}
