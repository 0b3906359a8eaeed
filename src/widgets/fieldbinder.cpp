#include "fieldbinder.h"

#include "field.h"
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
        m_link.writeText(m_text(), m_control ? m_control->accessibleName() : QString(),
                         m_lineBreaks);
}

void FieldBinder::writeReported()
{
    // The error box takes the focus away again: no second report while it is up.
    if (m_writing || !m_link.isModified())
        return;
    const QScopedValueRollback guard(m_writing, true);
    Handler::run([this] { write(); });
}

void FieldBinder::checkReported()
{
    const FieldDef *field = m_link.field();
    if (m_writing || !field || !m_link.isModified())
        return;
    const QScopedValueRollback guard(m_writing, true);
    Handler::run([&] { FieldText::parse(m_text(), *field); });
}

bool FieldBinder::restore()
{
    if (!m_link.isModified())
        return false;
    m_link.setModified(false);
    show();
    return true;
}

namespace {

// Set while a refused control takes the focus back: the control it leaves writes what it
// holds but reports nothing now, or two refused controls would pull the focus to and fro.
bool returningFocus = false;

} // namespace

void FieldBinder::left(Qt::FocusReason reason)
{
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    if (m_writing || !m_link.isModified())
        return;
    try {
        write();
    } catch (const std::exception &) {
        // Still pending: told by a later write if not now.
        if (!returningFocus)
            reportLater();
    }
}

void FieldBinder::reportLater()
{
    if (m_reportQueued)
        return;
    m_reportQueued = true;
    const int told = Handler::errorBoxesShown();
    // Queued behind the event that moved the focus, so the box never takes the key that
    // was being typed.
    QMetaObject::invokeMethod(
        this,
        [this, told] {
            m_reportQueued = false;
            if (!m_link.isModified())
                return; // corrected or dropped meanwhile
            if (m_control) {
                const QScopedValueRollback returning(returningFocus, true);
                m_control->setFocus(Qt::OtherFocusReason);
            }
            // A save that stopped on this value has already said why.
            if (Handler::errorBoxesShown() == told)
                writeReported();
        },
        Qt::QueuedConnection);
}
