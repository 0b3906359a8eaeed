/*
 * Either tells the updater that this start succeeded by creating its marker file, or, started
 * without one, restores an interrupted update's files.
 */
#include "startconfirmation.h"

#include "interruptedupdate.h"

#include <QCoreApplication>
#include <QFile>

void StartConfirmation::confirm()
{
    const QString marker = qEnvironmentVariable(variable);
    if (marker.isEmpty()) {
        if (QCoreApplication::instance())
            InterruptedUpdate::restore(QCoreApplication::applicationDirPath());
        return;
    }
    QFile(marker).open(QIODevice::WriteOnly);
    qunsetenv(variable);
}
