/*
 * Binds an editable combo box to one text field through a FieldBinder, which calls showField to
 * display the field and reads currentText back as the value to store. Typed edits go to the
 * binder's typed slot and chosen items go to its chosen slot. Enter asks the binder to write with
 * errors reported, and losing focus passes the focus reason to left.
 */
#include "dbcombobox.h"

#include "dropdownrows.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

DbComboBox::DbComboBox(QWidget *parent)
    : QComboBox(parent), m_binder([this] { showField(); }, [this] { return currentText(); })
{
    m_binder.setControl(this);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Typed text must not be completed into an item behind the user's back.
    setCompleter(nullptr);
    limitDropDownRows(this, 10);
    connect(lineEdit(), &QLineEdit::textEdited, &m_binder, &FieldBinder::typed);
    connect(this, &QComboBox::activated, &m_binder, &FieldBinder::chosen);
    m_binder.show();
}

void DbComboBox::setDataSource(DataSource *source)
{
    m_binder.link().setDataSource(source);
}

void DbComboBox::setDataField(const QString &name)
{
    m_binder.link().setDataField(name);
}

void DbComboBox::showField()
{
    const FieldLink &link = m_binder.link();
    FieldLink::capLength(lineEdit(), link.maxLength());
    const QString text = link.displayText();
    // Blocks this box's own signals while the field's text is put in place, so listeners on its
    // index or text signals hear nothing of it.
    const QSignalBlocker blocker(this);
    // An item is selected only on an exact text match; otherwise the index becomes -1. The edit
    // text is set after the index so that text still shows.
    setCurrentIndex(findText(text, Qt::MatchExactly));
    setEditText(text);
    lineEdit()->setReadOnly(!link.canEdit());
}

void DbComboBox::updateRecord()
{
    m_binder.write();
}

void DbComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_binder.writeReported();
    QComboBox::keyPressEvent(event);
}

void DbComboBox::focusOutEvent(QFocusEvent *event)
{
    m_binder.left(event->reason());
    QComboBox::focusOutEvent(event);
}
