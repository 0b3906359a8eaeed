#include "editmask.h"

#include "inputerror.h"

namespace {

bool isMaskChar(QChar c)
{
    return QStringLiteral("09#LlAaCc").contains(c);
}

bool isRequired(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('L') || c == QLatin1Char('A') ||
           c == QLatin1Char('C');
}

QChar qtMaskChar(QChar c)
{
    switch (c.toLatin1()) {
    case '0':
        return QLatin1Char('9');
    case '9':
        return QLatin1Char('0');
    case '#':
        return QLatin1Char('#');
    case 'L':
        return QLatin1Char('A');
    case 'l':
        return QLatin1Char('a');
    case 'A':
        return QLatin1Char('N');
    case 'a':
        return QLatin1Char('n');
    case 'C':
        return QLatin1Char('X');
    default:
        return QLatin1Char('x');
    }
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whether a typed character may stand in a position of the mask character.
bool accepts(QChar maskChar, QChar c)
{
    switch (maskChar.toLatin1()) {
    case '0':
    case '9':
        return isAsciiDigit(c);
    case '#':
        return isAsciiDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-');
    case 'L':
    case 'l':
        return c.isLetter();
    case 'A':
    case 'a':
        return c.isLetterOrNumber();
    default:
        return c.isPrint();
    }
}

[[noreturn]] void notInTheMask(const QString &shown, const QString &form)
{
    throw InputError(QStringLiteral("'%1' nao corresponde ao formato %2").arg(shown, form));
}

} // namespace

EditMask::EditMask(const QString &definition)
{
    // The last two ';'-separated parts are the flags; the mask itself may not hold ';'.
    const QStringList parts = definition.split(QLatin1Char(';'));
    QString mask = parts.value(0);
    if (parts.size() > 1)
        m_storeLiterals = parts[1].trimmed() != QLatin1String("0");
    if (parts.size() > 2 && !parts[2].isEmpty())
        m_blank = parts[2].at(0);
    else if (parts.size() > 2)
        m_blank = QLatin1Char(' ');
    if (mask.startsWith(QLatin1Char('!'))) {
        m_blankFirst = true;
        mask.remove(0, 1);
    }
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('\\') && i + 1 < mask.size())
            m_slots.append({mask[++i], true, false});
        else if (isMaskChar(c))
            m_slots.append({c, false, isRequired(c)});
        else
            m_slots.append({c, true, false});
    }
}

QString EditMask::inputMask() const
{
    if (isEmpty())
        return {};
    static const QString qtMeta = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\");
    QString out;
    for (const Slot &s : m_slots) {
        if (s.fixed) {
            if (qtMeta.contains(s.ch))
                out += QLatin1Char('\\');
            out += s.ch;
        } else {
            out += qtMaskChar(s.ch);
        }
    }
    return out + QLatin1Char(';') + (m_blank.isNull() ? QLatin1Char(' ') : m_blank);
}

QString EditMask::toStored(const QString &shown) const
{
    if (isEmpty())
        return shown;
    if (shown.size() > m_slots.size())
        notInTheMask(shown, emptyShown());
    // One character per position: the literal, a typed character or a space for a blank.
    QString chars(m_slots.size(), QLatin1Char(' '));
    bool typed = false;
    for (int i = 0; i < m_slots.size(); ++i) {
        const Slot &s = m_slots[i];
        const QChar c = i < shown.size() ? shown[i] : m_blank;
        if (s.fixed) {
            if (!isBlank(c) && c != s.ch)
                notInTheMask(shown, emptyShown());
            chars[i] = s.ch;
        } else if (!isBlank(c)) {
            if (!accepts(s.ch, c))
                notInTheMask(shown, emptyShown());
            chars[i] = c;
            typed = true;
        }
    }
    if (!typed)
        return {};
    // Blanks move within their own group of positions only: a typed digit never crosses a
    // literal, so "(3_)" stores "( 3)" and never shifts the rest of the number.
    for (int start = 0; start < m_slots.size();) {
        if (m_slots[start].fixed) {
            ++start;
            continue;
        }
        int end = start;
        QString filled;
        for (; end < m_slots.size() && !m_slots[end].fixed; ++end)
            if (chars[end] != QLatin1Char(' '))
                filled += chars[end];
        const QString blanks(end - start - filled.size(), QLatin1Char(' '));
        chars.replace(start, end - start, m_blankFirst ? blanks + filled : filled + blanks);
        start = end;
    }
    for (int i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].required && chars[i] == QLatin1Char(' ')) {
            QString seen = shown.leftJustified(m_slots.size(), m_blank);
            for (int j = 0; j < m_slots.size(); ++j)
                if (!m_slots[j].fixed && isBlank(seen[j]))
                    seen[j] = QLatin1Char('_');
            throw InputError(QStringLiteral("'%1' esta incompleto: preencha todas as "
                                            "posicoes ou apague o valor")
                                 .arg(seen));
        }
    if (m_storeLiterals)
        return chars;
    QString out;
    for (int i = 0; i < m_slots.size(); ++i)
        if (!m_slots[i].fixed)
            out += chars[i];
    return out;
}

QString EditMask::toShown(const QString &stored) const
{
    if (isEmpty() || stored.isEmpty() || m_storeLiterals || fitsShownForm(stored))
        return stored;
    QString out;
    int next = 0;
    for (const Slot &s : m_slots) {
        if (s.fixed)
            out += s.ch;
        else
            out += next < stored.size() ? stored[next++] : m_blank;
    }
    return out;
}

bool EditMask::isBlank(QChar c) const
{
    return c == m_blank || c == QLatin1Char(' ');
}

bool EditMask::fitsShownForm(const QString &text) const
{
    if (text.size() != m_slots.size())
        return false;
    for (int i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].fixed && text[i] != m_slots[i].ch)
            return false;
    return true;
}

QString EditMask::emptyShown() const
{
    QString out;
    for (const Slot &s : m_slots)
        out += s.fixed ? s.ch : QLatin1Char('_');
    return out;
}
