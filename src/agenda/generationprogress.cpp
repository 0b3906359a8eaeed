#include "generationprogress.h"

#include <QApplication>
#include <QProgressDialog>

GenerationProgress::GenerationProgress(QWidget *parent, int total)
{
    if (total <= threshold)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_busy = true;
    m_dialog = new QProgressDialog(QStringLiteral("Gerando horarios da agenda..."), QString(), 0,
                                   total, parent);
    m_dialog->setObjectName(QStringLiteral("progress_gera_agenda"));
    m_dialog->setWindowTitle(QStringLiteral("Gera agenda"));
    m_dialog->setCancelButton(nullptr); // a generation runs to its end, as before
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setValue(0);
    m_dialog->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

GenerationProgress::~GenerationProgress()
{
    delete m_dialog;
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

void GenerationProgress::setValue(int done)
{
    if (!m_dialog)
        return;
    m_dialog->setValue(done);
    // Paints the bar; user input waits until the generation has ended.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
