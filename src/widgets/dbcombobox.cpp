#include "dbcombobox.h"

#include "dropdownrows.h"
#include "field.h"
#include "handler.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

DbComboBox::DbComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Typed text must not be completed into an item behind the user's back.
    setCompleter(nullptr);
    limitDropDownRows(this, 10);
    connect(&m_link, &FieldLink::changed, this, &DbComboBox::showField);
    connect(&m_link, &FieldLink::updateRecord, this, &DbComboBox::updateRecord);
    connect(lineEdit(), &QLineEdit::textEdited, this, &DbComboBox::typed);
    connect(this, &QComboBox::activated, this, &DbComboBox::chosen);
    showField();
}

void DbComboBox::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void DbComboBox::setDataField(const QString &name)
{
    m_link.setDataField(name);
}

void DbComboBox::showField()
{
    FieldLink::capLength(lineEdit(), m_link.maxLength());
    const QString text = m_link.displayText();
    const QSignalBlocker blocker(this);
    setCurrentIndex(findText(text, Qt::MatchExactly));
    setEditText(text);
    lineEdit()->setReadOnly(!m_link.canEdit());
}

void DbComboBox::typed()
{
    if (m_link.isModified())
        return;
    if (!m_link.startEdit()) {
        showField();
        return;
    }
    m_link.setModified(true);
}

void DbComboBox::chosen(int)
{
    if (!m_link.startEdit()) {
        showField();
        return;
    }
    m_link.setModified(true);
    writeReported();
}

void DbComboBox::updateRecord()
{
    if (m_link.isModified())
        m_link.writeText(currentText());
}

void DbComboBox::writeReported()
{
    if (m_writing || !m_link.isModified())
        return;
    const QScopedValueRollback guard(m_writing, true);
    Handler::run([this] { updateRecord(); });
}

void DbComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        writeReported();
    QComboBox::keyPressEvent(event);
}

void DbComboBox::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        writeReported();
    QComboBox::focusOutEvent(event);
}
