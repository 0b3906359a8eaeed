#pragma once

#include <QString>
#include <QVector>

// An edit mask "mask;store-literals;blank". In the mask 0 is a required digit, 9 an
// optional digit, # a digit or sign, L/l a letter, A/a a letter or digit, C/c any
// character (upper case required, lower optional); a backslash makes the next character
// fixed, other characters are fixed; a leading ! puts unfilled optional positions first.
class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const QString &definition);

    bool isEmpty() const { return m_slots.isEmpty(); }
    bool storesLiterals() const { return m_storeLiterals; }
    QChar blank() const { return m_blank; }

    // The same mask in QLineEdit's inputMask syntax.
    QString inputMask() const;
    // What is stored for the text an edit shows (blanks as the blank character or spaces).
    // Nothing typed gives an empty text.
    QString toStored(const QString &shown) const;
    // The text an edit shows for a stored value.
    QString toShown(const QString &stored) const;

private:
    struct Slot
    {
        QChar ch;           // the fixed character, or the mask character
        bool fixed = false; // a literal
        bool required = false;
    };
    QVector<Slot> m_slots;
    bool m_storeLiterals = true;
    bool m_blankFirst = false;
    QChar m_blank = QLatin1Char('_');
};
