#include "startup.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QMessageBox>
#include <cstdio>

void Startup::applyLocaleAndFont(QApplication &app)
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Debian's fonts-wine ships Tahoma outside fontconfig's folders.
    for (const char *file :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
        if (QFile::exists(QLatin1String(file)))
            QFontDatabase::addApplicationFont(QLatin1String(file));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    font.setBold(true);
    app.setFont(font);
}

void Startup::showApplicationError(const QString &kind, const QString &where,
                                   const QString &message)
{
    const QString text = where.isEmpty() ? QStringLiteral("%1: %2").arg(kind, message)
                                         : QStringLiteral("%1 em %2: %3").arg(kind, where, message);
    std::fprintf(stderr, "Application Error: %s\n", qPrintable(text));
    if (qEnvironmentVariableIntValue("TOLVANA_UNATTENDED") == 1)
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"), text,
                    QMessageBox::Ok);
    box.exec();
}
