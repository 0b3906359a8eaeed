#include "bookingrules.h"

QString BookingRules::weekday(const QDate &date)
{
    static const char *const names[] = {"segunda", "terca",  "quarta", "quinta",
                                        "sexta",   "sabado", "domingo"};
    const int day = date.dayOfWeek();
    return day >= 1 && day <= 7 ? QLatin1String(names[day - 1]) : QString();
}

QString BookingRules::dayText(const QDate &date)
{
    return QStringLiteral("%1 (%2)").arg(date.toString(QStringLiteral("dd/MM/yyyy")),
                                         weekday(date));
}

QString BookingRules::timeText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

bool BookingRules::isPast(const QDate &date, const QTime &time, const QDateTime &now)
{
    if (date != now.date())
        return date < now.date();
    const QTime minute(now.time().hour(), now.time().minute());
    return time < minute;
}

BookingRules::Conflict BookingRules::conflict(const QList<Booking> &sameDay, const QTime &time)
{
    if (sameDay.isEmpty())
        return {};
    for (const Booking &booking : sameDay) {
        if (booking.time == time)
            return {Clash::SameHour, booking};
    }
    Booking first = sameDay.first();
    for (const Booking &booking : sameDay) {
        if (booking.time < first.time)
            first = booking;
    }
    return {Clash::SameDay, first};
}

QString BookingRules::bookQuestion(const QDate &date, const QTime &time,
                                   const QString &professional, const QString &patient,
                                   const QString &procedure)
{
    QString text = QStringLiteral("Marcar %1 %2 com %3 para %4")
                       .arg(dayText(date), timeText(time), professional, patient);
    if (!procedure.trimmed().isEmpty())
        text += QStringLiteral(", ") + procedure.trimmed();
    return text + QLatin1Char('?');
}

QString BookingRules::conflictQuestion(const QString &patient, const QDate &date,
                                       const Conflict &conflict)
{
    if (conflict.clash == Clash::None)
        return {};
    return QStringLiteral("%1 ja tem horario em %2 %3 com %4. Marcar outro horario %5?")
        .arg(patient, dayText(date), timeText(conflict.booking.time), conflict.booking.professional,
             conflict.clash == Clash::SameHour ? QStringLiteral("na mesma hora")
                                               : QStringLiteral("no mesmo dia"));
}

QString BookingRules::unbookQuestion(const QString &patient, const QString &professional,
                                     const QDate &date, const QTime &time)
{
    return QStringLiteral("Desmarcar o horario de %1 com %2 em %3 %4?")
        .arg(patient, professional, dayText(date), timeText(time));
}
