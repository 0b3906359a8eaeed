#include "datetyping.h"

#include <QRegularExpression>
#include <array>

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int digitsBefore(const QString &text, int position)
{
    int count = 0;
    for (int i = 0; i < position && i < text.size(); ++i)
        count += isDigit(text[i]) ? 1 : 0;
    return count;
}

} // namespace

void DateTyping::place(QString &text, int &cursor)
{
    const bool atEnd = cursor >= text.size();
    const int digitsAtCursor = digitsBefore(text, cursor);
    static constexpr std::array<int, 3> widths{2, 2, 4};
    std::array<QString, 3> parts;
    std::size_t part = 0;
    bool slashAfterLast = false; // the last part was closed by a typed slash
    for (const QChar c : text) {
        if (isDigit(c)) {
            if (parts[part].size() == widths[part]) {
                if (part + 1 == parts.size())
                    break; // digits beyond the year
                ++part;
            }
            parts[part] += c;
            slashAfterLast = false;
        } else if (c == QLatin1Char('/') && !parts[part].isEmpty() && part + 1 < parts.size()) {
            if (parts[part].size() < widths[part])
                parts[part].prepend(QLatin1Char('0'));
            ++part;
            slashAfterLast = true;
        }
    }
    QString out = parts[0];
    for (std::size_t i = 1; i < parts.size() && !parts[i].isEmpty(); ++i)
        out += QLatin1Char('/') + parts[i];
    if (slashAfterLast)
        out += QLatin1Char('/');
    if (atEnd) {
        cursor = int(out.size());
    } else {
        int position = 0;
        for (int seen = 0; position < out.size() && seen < digitsAtCursor; ++position)
            seen += isDigit(out[position]) ? 1 : 0;
        cursor = position;
    }
    text = out;
}

bool DateTyping::isWhole(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    return whole.match(text).hasMatch();
}
