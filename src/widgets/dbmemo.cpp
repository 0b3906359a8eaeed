#include "dbmemo.h"

#include "handler.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

DbMemo::DbMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    connect(&m_link, &FieldLink::changed, this, &DbMemo::showField);
    connect(&m_link, &FieldLink::updateRecord, this, &DbMemo::updateRecord);
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::typed);
    showField();
}

void DbMemo::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void DbMemo::setDataField(const QString &name)
{
    m_link.setDataField(name);
}

void DbMemo::showField()
{
    const QScopedValueRollback guard(m_showing, true);
    setPlainText(m_link.displayText());
    setReadOnly(!m_link.canEdit());
}

void DbMemo::typed()
{
    if (m_showing || m_link.isModified())
        return;
    if (!m_link.startEdit()) {
        showField();
        return;
    }
    m_link.setModified(true);
}

void DbMemo::updateRecord()
{
    if (m_link.isModified())
        m_link.writeText(toPlainText());
}

void DbMemo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_link.isModified()) {
        m_link.setModified(false);
        showField();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DbMemo::focusOutEvent(QFocusEvent *event)
{
    if (!m_writing && m_link.isModified() && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::ActiveWindowFocusReason) {
        const QScopedValueRollback guard(m_writing, true);
        Handler::run([this] { updateRecord(); });
    }
    QPlainTextEdit::focusOutEvent(event);
}
