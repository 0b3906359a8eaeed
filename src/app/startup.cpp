#include "startup.h"

#include "accessibility.h"
#include "connectiontrial.h"
#include "databaseerror.h"
#include "dialogs.h"
#include "mainwindow.h"
#include "pixelfont.h"
#include "rvs.h"
#include "settings.h"
#include "settingswindow.h"
#include "startconfirmation.h"
#include "tdm.h"
#include "translations.h"
#include "webupdate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <memory>

int Startup::run(QApplication &app, const std::function<void(Tf_prin_tolvana &)> &beforeShow)
{
    // Tells an updater that is waiting that this version starts.
    StartConfirmation::confirm();
    applyLocaleAndFont(app);
    Translations::install(app);

    Tf_prin_tolvana f_prin_tolvana;

    Settings settings;
    std::unique_ptr<Tdm> dm;
    try {
        // A first start, with no settings file, asks for the server instead of ending.
        if (Settings::find().isEmpty() && qEnvironmentVariableIntValue("TOLVANA_UNATTENDED") != 1) {
            SettingsWindow window(Settings::userPath(), Settings());
            if (window.exec() != QDialog::Accepted)
                return 1;
            settings = window.settings();
            dm = window.takeDataModule();
        } else {
            settings = Settings::load();
            dm = ConnectionTrial::open(settings);
        }
        f_prin_tolvana.setUpdateCheck(
            std::make_unique<WebUpdate>(settings.updateServer, settings.updateKey));
    } catch (const SettingsError &e) {
        showApplicationError(QStringLiteral("SettingsError"), QString(), e.message());
        return 1;
    } catch (const DatabaseError &e) {
        showApplicationError(e.kind(), e.where(), e.message());
        return 1;
    }

    Trvs rvs;
    rvs.setObjectName(QStringLiteral("rvs"));
    rvs.setTemplateFolder(settings.reportsFolder);

    f_prin_tolvana.setStartPrinters(settings);
    f_prin_tolvana.attach(*dm, &rvs);
    if (beforeShow)
        beforeShow(f_prin_tolvana);
    f_prin_tolvana.showMaximized();
    if (f_prin_tolvana.quitRequested())
        return 0;
    warnAboutSettings(settings);
    return app.exec();
}

void Startup::applyLocaleAndFont(QApplication &app)
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Debian's fonts-wine ships Tahoma outside fontconfig's folders. Its bold face has
    // wider letters but strokes as thin as the regular one, so it is left out: bold is
    // then drawn by thickening the regular face, and looks bold.
    const QString tahomaFile = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(tahomaFile))
        QFontDatabase::addApplicationFont(tahomaFile);
    app.setFont(tahoma(11, true));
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
    box.setObjectName(QStringLiteral("dlg_application_error"));
    QAbstractButton *ok = box.button(QMessageBox::Ok);
    ok->setObjectName(QStringLiteral("bt_ok"));
    ok->setText(QStringLiteral("OK"));
    ok->setAccessibleName(QStringLiteral("OK"));
    Accessibility::exposeObjectNames(&box);
    box.exec();
}

QString Startup::settingsWarning(const Settings &settings)
{
    if (!settings.readableByOthers)
        return {};
    return QStringLiteral("O arquivo de configuracao %1 pode ser lido por outros usuarios e "
                          "contem a senha do banco de dados. Use chmod 600 %1.")
        .arg(settings.path);
}

void Startup::warnAboutSettings(const Settings &settings)
{
    const QString text = settingsWarning(settings);
    if (text.isEmpty())
        return;
    std::fprintf(stderr, "Aviso: %s\n", qPrintable(text));
    if (qEnvironmentVariableIntValue("TOLVANA_UNATTENDED") == 1)
        return;
    QTimer::singleShot(0, qApp, [text] { Dialogs::current().inform(text); });
}
