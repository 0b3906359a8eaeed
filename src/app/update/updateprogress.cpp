/*
 * Sets up a modal progress dialog on a 0 to 1000 scale with a named Cancelar button, which its
 * users show themselves.
 */
#include "updateprogress.h"

#include <QPushButton>

#include <limits>

UpdateProgress::UpdateProgress(const QString &label)
{
    setObjectName(QStringLiteral("dlg_atualizacao"));
    setAccessibleName(QStringLiteral("Atualizacao"));
    setWindowTitle(QStringLiteral("Atualizacao"));
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("bt_cancelar"));
    cancel->setAccessibleName(QStringLiteral("Cancelar"));
    setCancelButton(cancel);
    setWindowModality(Qt::ApplicationModal);
    // Shown by whoever waits on the server, not by the dialog's own estimate.
    setMinimumDuration(std::numeric_limits<int>::max());
    // Without auto-reset, reaching 1000 neither rewinds nor hides the dialog, so the final value
    // set after a download stays on screen.
    setAutoReset(false);
    setRange(0, 1000);
    setValue(0);
    setLabelText(label);
}
