#include "fieldbinder.h"

#include "handler.h"

#include <QScopedValueRollback>

FieldBinder::FieldBinder(std::function<void()> show, std::function<QString()> text, QObject *parent)
    : QObject(parent), m_show(std::move(show)), m_text(std::move(text))
{
    connect(&m_link, &FieldLink::changed, this, &FieldBinder::show);
    connect(&m_link, &FieldLink::updateRecord, this, &FieldBinder::write);
}

void FieldBinder::show()
{
    const QScopedValueRollback guard(m_showing, true);
    m_show();
}

void FieldBinder::typed()
{
    if (m_showing || m_link.isModified())
        return;
    if (!m_link.startEdit()) {
        show();
        return;
    }
    m_link.setModified(true);
}

void FieldBinder::chosen()
{
    if (!m_link.startEdit()) {
        show();
        return;
    }
    m_link.setModified(true);
    writeReported();
}

void FieldBinder::write()
{
    if (m_link.isModified())
        m_link.writeText(m_text());
}

void FieldBinder::writeReported()
{
    // The error box takes the focus away again: no second report while it is up.
    if (m_writing || !m_link.isModified())
        return;
    const QScopedValueRollback guard(m_writing, true);
    Handler::run([this] { write(); });
}

bool FieldBinder::restore()
{
    if (!m_link.isModified())
        return false;
    m_link.setModified(false);
    show();
    return true;
}

void FieldBinder::left(Qt::FocusReason reason)
{
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        writeReported();
}
