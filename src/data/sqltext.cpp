/*
 * Builds SQL text by hand: literals for values, backtick-quoted names, where-terms comparing a
 * column with a value, and substitution of :name parameters into statements. scanParameters is the
 * single scanner behind both parameterNames and bindParameters, so the two agree on what counts as
 * a parameter. Text values go through Connection's quoting and escaping, and every other kind is
 * formatted here.
 */
#include "sqltext.h"

#include "connection.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Calls onParam(start, length, name) for every :name outside quotes and comments.
template <typename F> void scanParameters(const QString &sql, F onParam)
{
    // quote holds the opening quote character while inside a quoted run, and a null QChar outside
    // one.
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            // Inside quotes a backslash skips the next character, so an escaped quote such as \'
            // does not end the run.
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && isNameStart(sql[i + 1]) &&
                   (i == 0 || sql[i - 1] != QLatin1Char(':'))) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql[end]))
                ++end;
            onParam(i, end - i, sql.mid(i + 1, end - i - 1));
            // Jumping to end - 1 lets the loop's ++i resume right after the name. For "id=:id_pac
            // limit 1" the callback gets start 3, length 7 and "id_pac".
            i = end - 1;
        }
    }
}

} // namespace

QString SqlText::literal(const Connection &connection, const QVariant &value, FieldKind kind)
{
    // A null or invalid value is NULL whatever the kind.
    if (value.isNull() || !value.isValid())
        return QStringLiteral("NULL");
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::BigInt:
        return QString::number(value.toLongLong());
    case FieldKind::Double:
        // Seventeen significant digits are enough for a double to read back as the same value.
        return QString::number(value.toDouble(), 'g', 17);
    case FieldKind::Date:
        return QLatin1Char('\'') + value.toDate().toString(QStringLiteral("yyyy-MM-dd")) +
               QLatin1Char('\'');
    case FieldKind::Time:
        return QLatin1Char('\'') + value.toTime().toString(QStringLiteral("HH:mm:ss")) +
               QLatin1Char('\'');
    case FieldKind::DateTime: {
        // The wall-clock fields as given: a local time skipped by daylight saving makes an
        // invalid QDateTime whose text would be empty.
        const QDateTime dt = value.toDateTime();
        return QLatin1Char('\'') + dt.date().toString(QStringLiteral("yyyy-MM-dd")) +
               QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss")) +
               QLatin1Char('\'');
    }
    case FieldKind::Blob:
        // Bytes go out as a hex literal: the bytes 0x01 0xFF become X'01ff'.
        return QStringLiteral("X'") + QString::fromLatin1(value.toByteArray().toHex()) +
               QLatin1Char('\'');
    case FieldKind::Text:
        return connection.quoted(value.toString());
    }
    // Reached only for a kind outside the listed enum cases.
    return QStringLiteral("NULL");
}

QString SqlText::literal(const Connection &connection, const QVariant &value)
{
    // Types not listed here, QString among them, are quoted as text; an unset QVariant also lands
    // in the default branch, but the kind overload turns it into NULL first.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return literal(connection, value, FieldKind::BigInt);
    case QMetaType::Double:
    case QMetaType::Float:
        return literal(connection, value, FieldKind::Double);
    case QMetaType::QDate:
        return literal(connection, value, FieldKind::Date);
    case QMetaType::QTime:
        return literal(connection, value, FieldKind::Time);
    case QMetaType::QDateTime:
        return literal(connection, value, FieldKind::DateTime);
    case QMetaType::QByteArray:
        return literal(connection, value, FieldKind::Blob);
    default:
        return literal(connection, value, FieldKind::Text);
    }
}

QString SqlText::quotedName(const QString &name)
{
    QString escaped = name;
    // Backticks inside a name are doubled, so a`b becomes `a``b`.
    escaped.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + escaped + QLatin1Char('`');
}

namespace {

const QString binaryCollation = QStringLiteral(" COLLATE utf8mb4_bin");

bool isPlainInteger(QByteArrayView text)
{
    if (text.startsWith('-'))
        text = text.sliced(1);
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

QString SqlText::fetchedEquals(const Connection &connection, const QString &name,
                               const std::optional<QByteArray> &fetched, FieldKind kind)
{
    // A missing fetched value gives "is null", because "= NULL" matches no row.
    if (!fetched)
        return quotedName(name) + QStringLiteral(" is null");
    const bool integer = kind == FieldKind::Integer || kind == FieldKind::BigInt;
    // Only digits with an optional leading minus go out bare; "-", an empty text or "12.5" are
    // quoted instead.
    if (integer && isPlainInteger(*fetched))
        return quotedName(name) + QLatin1Char('=') + QString::fromLatin1(*fetched);
    // Dates, times and numbers go back as the text the server sent: a zero date or a
    // local-time gap compares as stored, where a decoded value would not exist.
    QString term = quotedName(name) + QStringLiteral("='") +
                   QString::fromUtf8(connection.escapeBytes(*fetched)) + QLatin1Char('\'');
    if (kind == FieldKind::Text)
        term += binaryCollation;
    return term;
}

QString SqlText::typedEquals(const Connection &connection, const QString &name,
                             const QVariant &value, FieldKind kind)
{
    if (value.isNull() || !value.isValid())
        return quotedName(name) + QStringLiteral(" is null");
    // Unlike fetchedEquals, integers here are formatted by literal from the typed value.
    QString term = quotedName(name) + QLatin1Char('=') + literal(connection, value, kind);
    if (kind == FieldKind::Text)
        term += binaryCollation;
    return term;
}

QStringList SqlText::parameterNames(const QString &sql)
{
    QStringList names;
    scanParameters(sql, [&](qsizetype, qsizetype, const QString &name) {
        // Names compare without case and the first spelling seen is kept, so ":Id" followed by
        // ":id" lists only "Id".
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    });
    return names;
}

QString SqlText::bindParameters(const Connection &connection, const QString &sql,
                                const QList<QPair<QString, QVariant>> &values)
{
    QString out;
    qsizetype copied = 0;
    scanParameters(sql, [&](qsizetype start, qsizetype length, const QString &name) {
        // Copies unchanged the text between the previous parameter and this one.
        out += QStringView(sql).mid(copied, start - copied);
        QVariant value;
        // The loop has no break, so the last matching pair wins; with no match, value stays an
        // invalid QVariant and becomes NULL.
        for (const auto &pair : values)
            if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
                value = pair.second;
        out += literal(connection, value);
        copied = start + length;
    });
    // Appends the tail after the last parameter, or the whole statement when there is none.
    out += QStringView(sql).mid(copied);
    return out;
}

QString SqlText::tableOf(const QString &sql)
{
    // Matches the first whole word "from" anywhere in the text and takes the name after it, with
    // optional backticks: "select * from `agenda` where" gives "agenda".
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+`?([A-Za-z0-9_$]+)`?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = from.match(sql);
    return match.hasMatch() ? match.captured(1) : QString();
}
