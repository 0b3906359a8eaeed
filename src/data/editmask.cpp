#include "editmask.h"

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
    QString typed; // one character per input position, blank where nothing was typed
    QString out;
    int input = 0;
    for (int i = 0; i < m_slots.size(); ++i) {
        const Slot &s = m_slots[i];
        const QChar c = i < shown.size() ? shown[i] : QLatin1Char(' ');
        if (s.fixed)
            continue;
        typed += (c == m_blank || c.isSpace()) ? QLatin1Char(' ') : c;
        ++input;
    }
    if (typed.trimmed().isEmpty())
        return {};
    if (m_blankFirst) {
        // Unfilled positions move to the front, the typed characters to the end.
        const QString filled = QString(typed).remove(QLatin1Char(' '));
        typed = QString(typed.size() - filled.size(), QLatin1Char(' ')) + filled;
    }
    int next = 0;
    for (const Slot &s : m_slots) {
        if (s.fixed) {
            if (m_storeLiterals)
                out += s.ch;
        } else {
            out += typed[next++];
        }
    }
    return m_storeLiterals ? out : out.remove(QLatin1Char(' '));
}

QString EditMask::toShown(const QString &stored) const
{
    if (isEmpty() || stored.isEmpty())
        return stored;
    if (m_storeLiterals)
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
