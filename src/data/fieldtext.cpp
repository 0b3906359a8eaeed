#include "field.h"
#include "inputerror.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>

namespace {

QDate parseDate(const QString &text)
{
    const QLocale locale;
    QDate date = locale.toDate(text, QLocale::ShortFormat);
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("d/M/yyyy"));
    if (!date.isValid())
        date = QDate::fromString(text, Qt::ISODate);
    return date;
}

QTime parseTime(const QString &text)
{
    for (const char *format : {"hh:mm:ss", "h:mm:ss", "hh:mm", "h:mm"}) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return {};
}

// "'31/02/2020' nao e uma data valida"
[[noreturn]] void invalid(const QString &text, const char *what)
{
    throw InputError(QStringLiteral("'%1' nao e %2").arg(text, QLatin1String(what)));
}

// The digits of a code typed in groups ("30110-012", "30.110 012"); the text as it was
// when anything but digits and single separators between them is in it.
QString digitsOfCode(const QString &text)
{
    static const QRegularExpression grouped(QStringLiteral("^[0-9]+([-. ][0-9]+)*$"));
    if (!grouped.match(text).hasMatch())
        return text;
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("[-. ]")));
    return digits;
}

} // namespace

QVariant FieldText::decode(const char *data, qsizetype size, FieldKind kind)
{
    const QByteArrayView raw(data, size);
    switch (kind) {
    case FieldKind::Integer:
        return raw.toInt();
    case FieldKind::BigInt:
        return raw.toLongLong();
    case FieldKind::Double:
        return raw.toDouble();
    case FieldKind::Text:
        return QString::fromUtf8(data, size);
    case FieldKind::Blob:
        return QByteArray(data, size);
    case FieldKind::Date: {
        const QDate date = QDate::fromString(QLatin1String(data, size), Qt::ISODate);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case FieldKind::Time: {
        const QTime time = QTime::fromString(QLatin1String(data, size).left(8), Qt::ISODate);
        return time.isValid() ? QVariant(time) : QVariant();
    }
    case FieldKind::DateTime: {
        // A stored date-time belongs to no time zone: read it as UTC, where every wall-clock
        // time exists (a local midnight skipped by daylight saving would read as invalid).
        // Zero dates stay null here; the where-condition compares the server's own text.
        const QLatin1String text(data, size);
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        const QTime time =
            size > 11 ? QTime::fromString(text.sliced(11).left(8), Qt::ISODate) : QTime(0, 0);
        if (!date.isValid() || !time.isValid())
            return {};
        return QDateTime(date, time, Qt::UTC);
    }
    }
    return {};
}

QString FieldText::display(const QVariant &value, FieldKind kind)
{
    if (value.isNull())
        return {};
    const QLocale locale;
    switch (kind) {
    case FieldKind::Date:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case FieldKind::Time:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldKind::DateTime: {
        const QDateTime dt = value.toDateTime();
        const QString date = locale.toString(dt.date(), QLocale::ShortFormat);
        return dt.time() == QTime(0, 0)
                   ? date
                   : date + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case FieldKind::Double: {
        // General form: the decimal comma and no thousands separator (1234.5 reads 1234,5).
        QLocale numbers = locale;
        numbers.setNumberOptions(QLocale::OmitGroupSeparator);
        return numbers.toString(value.toDouble(), 'g', 15);
    }
    case FieldKind::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

QVariant FieldText::parse(const QString &text, const FieldDef &field)
{
    if (field.kind != FieldKind::Text && text.trimmed().isEmpty())
        return {};
    bool ok = true;
    switch (field.kind) {
    case FieldKind::Text:
        if (text.isEmpty())
            return {};
        return cut(text, field.size);
    case FieldKind::Integer: {
        const QString t = text.trimmed();
        const int v = (field.digitCode ? digitsOfCode(t) : t).toInt(&ok);
        if (!ok)
            invalid(text, "um numero inteiro valido");
        return v;
    }
    case FieldKind::BigInt: {
        const QString t = text.trimmed();
        const qlonglong v = (field.digitCode ? digitsOfCode(t) : t).toLongLong(&ok);
        if (!ok)
            invalid(text, "um numero inteiro valido");
        return v;
    }
    case FieldKind::Double: {
        double v = QLocale().toDouble(text.trimmed(), &ok);
        if (!ok)
            v = text.trimmed().toDouble(&ok);
        if (!ok)
            invalid(text, "um numero valido");
        return v;
    }
    case FieldKind::Date: {
        const QDate date = parseDate(text.trimmed());
        if (!date.isValid())
            invalid(text, "uma data valida");
        return date;
    }
    case FieldKind::Time: {
        const QTime time = parseTime(text.trimmed());
        if (!time.isValid())
            invalid(text, "uma hora valida");
        return time;
    }
    case FieldKind::DateTime: {
        const QString t = text.trimmed();
        const int blank = t.indexOf(QLatin1Char(' '));
        const QDate date = parseDate(blank < 0 ? t : t.left(blank));
        const QTime time = blank < 0 ? QTime(0, 0) : parseTime(t.mid(blank + 1));
        if (!date.isValid() || !time.isValid())
            invalid(text, "uma data e hora valida");
        return QDateTime(date, time);
    }
    case FieldKind::Blob:
        return text.toUtf8();
    }
    return {};
}

QString FieldText::cut(const QString &text, int characters)
{
    if (characters <= 0 || text.size() <= characters)
        return text;
    qsizetype end = 0;
    for (int counted = 0; end < text.size() && counted < characters; ++counted)
        end +=
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()
                ? 2
                : 1;
    return text.left(end);
}

bool FieldText::capAt(QString &text, qsizetype &pos, int characters)
{
    if (characters <= 0)
        return false;
    qsizetype excess = -qsizetype(characters);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++excess;
    if (excess <= 0)
        return false;
    qsizetype start = std::clamp<qsizetype>(pos, 0, text.size());
    const qsizetype end = start;
    for (; excess > 0 && start > 0; --excess)
        start -= start >= 2 && text[start - 1].isLowSurrogate() && text[start - 2].isHighSurrogate()
                     ? 2
                     : 1;
    text.remove(start, end - start);
    pos = start;
    if (excess > 0) {
        text = cut(text, characters);
        pos = std::min(pos, text.size());
    }
    return true;
}

QString FieldText::controlCharacterRefusal(const QString &text, const QString &caption,
                                           bool lineBreaks)
{
    const auto refused = [lineBreaks](QChar c) {
        if (c.category() != QChar::Other_Control)
            return false;
        return !lineBreaks ||
               (c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t'));
    };
    if (std::none_of(text.begin(), text.end(), refused))
        return {};
    // "Nome:" and "Convenio :" are named "Nome" and "Convenio".
    QString name = caption.trimmed();
    while (name.endsWith(QLatin1Char(':')))
        name = name.chopped(1).trimmed();
    return QStringLiteral("O campo %1 contem caracteres de controle; apague-os e digite de novo.")
        .arg(name);
}

void FieldText::refuseControlCharacters(const QString &text, const QString &caption,
                                        bool lineBreaks)
{
    const QString refusal = controlCharacterRefusal(text, caption, lineBreaks);
    if (!refusal.isEmpty())
        throw InputError(refusal);
}

QString FieldText::cutNotice(int characters)
{
    return QStringLiteral("Texto cortado em %1 caracteres (tamanho do campo).").arg(characters);
}
