#pragma once

#include <QRegularExpression>
#include <QString>
#include <functional>

// The in-memory filter of a client dataset. It understands the comparisons the screens
// build: [upper(]field[)] like 'pattern' and field = 'value', optionally in parentheses,
// with '' standing for an apostrophe; % and _ are wildcards of like. With upper() both the
// field and the value compare in capitals without accents, as the server's accent- and
// case-insensitive collation compares names.
class FilterExpression
{
public:
    FilterExpression() = default;
    // Throws DatabaseError for an expression it does not understand.
    explicit FilterExpression(const QString &expression);

    bool isEmpty() const { return m_field.isEmpty(); }
    const QString &field() const { return m_field; }
    bool matches(const QString &fieldText, bool isNull) const;

private:
    QString m_field;
    bool m_upper = false;
    bool m_like = false;
    QString m_value;
    QRegularExpression m_pattern;
};
