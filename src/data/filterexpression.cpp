#include "filterexpression.h"

#include "databaseerror.h"

namespace {

[[noreturn]] void invalid(const QString &expression)
{
    throw DatabaseError(QStringLiteral("EDatabaseError"), QString(),
                        QStringLiteral("Invalid filter expression: %1").arg(expression));
}

QString likeToRegex(const QString &pattern)
{
    QString regex;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('%'))
            regex += QStringLiteral(".*");
        else if (c == QLatin1Char('_'))
            regex += QLatin1Char('.');
        else
            regex += QRegularExpression::escape(QString(c));
    }
    return QStringLiteral("\\A") + regex + QStringLiteral("\\z");
}

// Capitals with the accents dropped: "Congênita" reads CONGENITA.
QString folded(const QString &text)
{
    QString plain;
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    }
    return plain.toUpper();
}

} // namespace

FilterExpression::FilterExpression(const QString &expression)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*\\(?\\s*(upper\\s*\\(\\s*(\\w+)\\s*\\)|(\\w+))\\s+(like|=)\\s+"
                       "'((?:[^']|'')*)'\\s*\\)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(expression);
    if (!match.hasMatch())
        invalid(expression);
    m_upper = !match.captured(2).isEmpty();
    m_field = m_upper ? match.captured(2) : match.captured(3);
    m_like = match.captured(4).compare(QLatin1String("like"), Qt::CaseInsensitive) == 0;
    m_value = match.captured(5).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (m_upper)
        m_value = folded(m_value);
    if (m_like)
        m_pattern = QRegularExpression(likeToRegex(m_value),
                                       QRegularExpression::DotMatchesEverythingOption);
}

bool FilterExpression::matches(const QString &fieldText, bool isNull) const
{
    if (isEmpty())
        return true;
    if (isNull)
        return false;
    const QString text = m_upper ? folded(fieldText) : fieldText;
    return m_like ? m_pattern.match(text).hasMatch() : text == m_value;
}
