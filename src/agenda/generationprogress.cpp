#include "generationprogress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWindow>

namespace {

// The bar counts in thousandths: a count of slots may pass what an int holds.
constexpr int steps = 1000;

bool isUserInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Drop:
        return true;
    case QEvent::Close: // the window's close button; the program closing itself goes on
        return event->spontaneous();
    default:
        return false;
    }
}

} // namespace

GenerationProgress::GenerationProgress(QWidget *parent, qint64 total) : m_total(total)
{
    qApp->installEventFilter(this);
    if (total <= threshold)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_busy = true;
    m_dialog = new QProgressDialog(QStringLiteral("Gerando horarios da agenda..."), QString(), 0,
                                   steps, parent);
    m_dialog->setObjectName(QStringLiteral("progress_gera_agenda"));
    m_dialog->setWindowTitle(QStringLiteral("Gera agenda"));
    m_dialog->setAccessibleName(m_dialog->windowTitle());
    m_dialog->setCancelButton(nullptr); // a generation runs to its end, as before
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setValue(0);
    m_dialog->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

GenerationProgress::~GenerationProgress()
{
    // Input held back while the run kept the window busy reaches the filter now, and ends.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(this);
    delete m_dialog;
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

void GenerationProgress::setValue(qint64 done)
{
    if (!m_dialog)
        return;
    m_dialog->setValue(int(done * steps / std::max<qint64>(1, m_total)));
    // Paints the bar; input waits for the filter at the end of the run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool GenerationProgress::eventFilter(QObject *watched, QEvent *event)
{
    if (!isUserInput(event))
        return QObject::eventFilter(watched, event);
    // A message box that something else opened meanwhile (a calendar that cannot read its
    // counts) must still be answerable, or the window would wait on it for ever.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (const auto *widget = qobject_cast<QWidget *>(watched))
            return widget->window() != modal;
        if (const auto *window = qobject_cast<QWindow *>(watched))
            return window != modal->windowHandle();
    }
    return true;
}
