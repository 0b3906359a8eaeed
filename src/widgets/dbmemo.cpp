#include "dbmemo.h"

#include "dialogs.h"
#include "field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

DbMemo::DbMemo(QWidget *parent)
    : QPlainTextEdit(parent), m_binder([this] { showField(); }, [this] { return toPlainText(); })
{
    m_binder.setControl(this);
    m_binder.acceptLineBreaks(true);
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::capTyped);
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

void DbMemo::capTyped()
{
    // A multi-line box has no length of its own: what goes over the field is dropped where
    // it was typed or pasted, and the user is told so.
    const int characters = m_binder.link().maxLength();
    if (m_capping || characters <= 0)
        return;
    QString text = toPlainText();
    qsizetype pos = textCursor().position();
    if (!FieldText::capAt(text, pos, characters))
        return;
    {
        const QScopedValueRollback capping(m_capping, true);
        setPlainText(text);
        QTextCursor cursor = textCursor();
        cursor.setPosition(int(pos));
        setTextCursor(cursor);
    }
    Dialogs::current().notice(FieldText::cutNotice(characters), this);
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
