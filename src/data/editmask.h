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
    // What is stored for the text an edit shows. Nothing typed gives an empty text. Blanks
    // are stored as spaces and move to the front (with !) or the back of their own group of
    // positions, never across a fixed character. Throws InputError
    // when a required position stays blank or the text does not fit the mask: what is
    // stored is always what the user saw.
    QString toStored(const QString &shown) const;
    // The text an edit shows for a stored value; a text already in the shown form is kept.
    QString toShown(const QString &stored) const;

private:
    struct Slot
    {
        QChar ch;           // the fixed character, or the mask character
        bool fixed = false; // a literal
        bool required = false;
    };
    bool isBlank(QChar c) const;
    bool fitsShownForm(const QString &text) const;
    // The mask with every input position blank, as an empty edit shows it.
    QString emptyShown() const;

    QVector<Slot> m_slots;
    bool m_storeLiterals = true;
    bool m_blankFirst = false;
    QChar m_blank = QLatin1Char('_');
};
