#include "dbedit.h"

#include "field.h"
#include "handler.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

DbEdit::DbEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(&m_link, &FieldLink::changed, this, &DbEdit::showField);
    connect(&m_link, &FieldLink::updateRecord, this, &DbEdit::updateRecord);
    connect(this, &QLineEdit::textEdited, this, &DbEdit::typed);
    showField();
}

void DbEdit::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void DbEdit::setDataField(const QString &name)
{
    m_link.setDataField(name);
}

void DbEdit::showField()
{
    const FieldDef *field = m_link.field();
    m_mask = field ? EditMask(field->editMask) : EditMask();
    const QString inputMask = m_mask.inputMask();
    if (this->inputMask() != inputMask)
        setInputMask(inputMask);
    FieldLink::capLength(this, m_mask.isEmpty() ? m_link.maxLength() : 0);
    setText(m_mask.toShown(m_link.displayText()));
    setReadOnly(m_fieldReadOnly || !m_link.canEdit());
}

void DbEdit::setFieldReadOnly(bool readOnly)
{
    m_fieldReadOnly = readOnly;
    showField();
}

void DbEdit::typed()
{
    if (m_link.isModified())
        return;
    if (!m_link.startEdit()) {
        showField();
        return;
    }
    m_link.setModified(true);
}

QString DbEdit::storedText() const
{
    // displayText keeps every position of a mask, blanks included; text() drops blanks.
    return m_mask.isEmpty() ? text() : m_mask.toStored(displayText());
}

void DbEdit::updateRecord()
{
    if (m_link.isModified())
        m_link.writeText(storedText());
}

void DbEdit::writeReported()
{
    // The error box takes the focus away again: no second report while it is up.
    if (m_writing || !m_link.isModified())
        return;
    const QScopedValueRollback guard(m_writing, true);
    Handler::run([this] { updateRecord(); });
}

void DbEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        writeReported();
        break;
    case Qt::Key_Escape:
        if (m_link.isModified()) {
            // Back to the field's value; the row stays in editing.
            m_link.setModified(false);
            showField();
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
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        writeReported();
    QLineEdit::focusOutEvent(event);
}
