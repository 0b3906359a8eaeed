/*
 * Installs Qt's Brazilian Portuguese catalogue as an application translator. The translator is
 * parented to the application, so it lives exactly as long as the application does.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool Translations::install(QCoreApplication &app)
{
    auto *qt = new QTranslator(&app);
    // qt_pt_BR gathers the catalogues of every Qt module (qtbase_pt_BR...).
    if (!qt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"),
                  QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A catalogue that failed to load is deleted, so a failed load does not leave an unused
        // child on the application.
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}
