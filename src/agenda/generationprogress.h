#pragma once

#include <QObject>
#include <QPointer>

class QProgressDialog;
class QWidget;

// Keeps the program deaf to the user while a generation runs: clicks, keys and shortcuts made
// meanwhile are thrown away, not carried out afterwards (a second press of "Gera genda" would
// start a second generation). Past a few hundred slots it also shows a progress bar and lets
// the window repaint between batches.
class GenerationProgress : public QObject
{
public:
    static constexpr int threshold = 300;

    GenerationProgress(QWidget *parent, qint64 total);
    // Throws away the input that arrived during the run before the program listens again.
    ~GenerationProgress() override;
    GenerationProgress(const GenerationProgress &) = delete;
    GenerationProgress &operator=(const GenerationProgress &) = delete;

    void setValue(qint64 done);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QProgressDialog> m_dialog;
    qint64 m_total;
    bool m_busy = false;
};
