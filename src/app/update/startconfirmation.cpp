#include "startconfirmation.h"

#include <QFile>

void StartConfirmation::confirm()
{
    const QString marker = qEnvironmentVariable(variable);
    if (marker.isEmpty())
        return;
    QFile(marker).open(QIODevice::WriteOnly);
    qunsetenv(variable);
}
