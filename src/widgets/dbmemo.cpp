#include "dbmemo.h"

#include <QFocusEvent>
#include <QKeyEvent>

DbMemo::DbMemo(QWidget *parent)
    : QPlainTextEdit(parent), m_binder([this] { showField(); }, [this] { return toPlainText(); })
{
    m_binder.setControl(this);
    // textChanged also fires when the field is shown; the binder tells the two apart.
    connect(this, &QPlainTextEdit::textChanged, &m_binder, &FieldBinder::typed);
    m_binder.show();
}

void DbMemo::setDataSource(DataSource *source)
{
    m_binder.link().setDataSource(source);
}

void DbMemo::setDataField(const QString &name)
{
    m_binder.link().setDataField(name);
}

void DbMemo::showField()
{
    setPlainText(m_binder.link().displayText());
    setReadOnly(!m_binder.link().canEdit());
}

void DbMemo::updateRecord()
{
    m_binder.write();
}

void DbMemo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_binder.restore()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DbMemo::focusOutEvent(QFocusEvent *event)
{
    m_binder.left(event->reason());
    QPlainTextEdit::focusOutEvent(event);
}
