/*
 * Binds a line edit to one field through a FieldBinder, which calls showField to display the field
 * and storedText to read the value back. showField rebuilds m_mask from the field's edit mask each
 * time, and storedText converts through that same mask, so the two stay paired. For date fields
 * without a mask, typedDate places separators as digits are typed and asks the binder to check any
 * complete date.
 */
#include "dbedit.h"

#include "datetyping.h"
#include "field.h"

#include <QFocusEvent>
#include <QKeyEvent>

DbEdit::DbEdit(QWidget *parent)
    : QLineEdit(parent), m_binder([this] { showField(); }, [this] { return storedText(); })
{
    m_binder.setControl(this);
    connect(this, &QLineEdit::textEdited, &m_binder, &FieldBinder::typed);
    connect(this, &QLineEdit::textEdited, this, &DbEdit::typedDate);
    m_binder.show();
}

void DbEdit::setDataSource(DataSource *source)
{
    m_binder.link().setDataSource(source);
}

void DbEdit::setDataField(const QString &name)
{
    m_binder.link().setDataField(name);
}

void DbEdit::showField()
{
    const FieldLink &link = m_binder.link();
    const FieldDef *field = link.field();
    // A missing field gives an empty mask, which turns off both the input mask and the mask
    // conversion of the text.
    m_mask = field ? EditMask(field->editMask) : EditMask();
    const QString inputMask = m_mask.inputMask();
    // Set only when it differs, so redisplaying the same field leaves the current input mask
    // alone.
    if (this->inputMask() != inputMask)
        setInputMask(inputMask);
    // With a mask in force, 0 is passed in place of the field's length, so the field's length cap
    // applies only to unmasked text.
    FieldLink::capLength(this, m_mask.isEmpty() ? link.maxLength() : 0);
    setText(m_mask.toShown(link.displayText()));
    // Read-only when setFieldReadOnly asked for it or when the link allows no editing.
    setReadOnly(m_fieldReadOnly || !link.canEdit());
}

void DbEdit::typedDate()
{
    const FieldDef *field = m_binder.link().field();
    if (!field || field->kind != FieldKind::Date || !m_mask.isEmpty())
        return;
    // Digits only: the slashes of dd/mm/aaaa are placed as they are typed, and a whole date
    // that does not exist is refused at once.
    QString shown = text();
    int cursor = cursorPosition();
    // place rewrites the text and moves the cursor to match the slashes it adds. setText would put
    // the cursor at the end, so it is restored, and only when the text changed.
    DateTyping::place(shown, cursor);
    if (shown != text()) {
        setText(shown);
        setCursorPosition(cursor);
    }
    if (DateTyping::isWhole(shown))
        m_binder.checkReported();
}

void DbEdit::setFieldReadOnly(bool readOnly)
{
    m_fieldReadOnly = readOnly;
    m_binder.show();
}

QString DbEdit::storedText() const
{
    // displayText keeps every position of a mask, blanks included; text() drops blanks.
    return m_mask.isEmpty() ? text() : m_mask.toStored(displayText());
}

void DbEdit::updateRecord()
{
    m_binder.write();
}

void DbEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The binder writes first; the key then still reaches QLineEdit, so its own Enter handling
        // runs too.
        m_binder.writeReported();
        break;
    case Qt::Key_Escape:
        // Escape goes to the binder first. When the binder puts back the field's text, that text
        // is selected and the key is kept from the line edit.
        if (m_binder.restore()) {
            selectAll();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void DbEdit::focusOutEvent(QFocusEvent *event)
{
    m_binder.left(event->reason());
    QLineEdit::focusOutEvent(event);
}
