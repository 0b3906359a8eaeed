#pragma once

#include <QPointer>

class QProgressDialog;
class QWidget;

// A progress bar for a long generation. Only past a few hundred slots; it lets the window
// repaint between batches but takes no input, so nothing can be pressed meanwhile.
class GenerationProgress
{
public:
    static constexpr int threshold = 300;

    GenerationProgress(QWidget *parent, int total);
    ~GenerationProgress();
    GenerationProgress(const GenerationProgress &) = delete;
    GenerationProgress &operator=(const GenerationProgress &) = delete;

    void setValue(int done);

private:
    QPointer<QProgressDialog> m_dialog;
    bool m_busy = false;
};
