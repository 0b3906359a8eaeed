#include "commandline.h"
#include "connectiontrial.h"
#include "databaseerror.h"
#include "mainwindow.h"
#include "rvs.h"
#include "settings.h"
#include "settingswindow.h"
#include "startconfirmation.h"
#include "startup.h"
#include "tdm.h"
#include "translations.h"
#include "webupdate.h"

#include <QApplication>
#include <cstdio>
#include <memory>

namespace {

const char usage[] =
    "uso: tolvana [--version | --help]\n"
    "  Programa da clinica: pacientes, profissionais, convenios, agenda e impressao.\n"
    "  Nao recebe outros argumentos. As configuracoes ficam em\n"
    "  ~/.config/tolvana/tolvana.conf ou /etc/tolvana/tolvana.conf\n"
    "  (ou no arquivo indicado pela variavel TOLVANA_CONFIG).\n"
    "  --version  mostra a versao e termina\n"
    "  --help     mostra este texto e termina\n";

} // namespace

int main(int argc, char *argv[])
{
    // Before the window system: "tolvana --version" works without a display.
    const int answered =
        CommandLine::answer(argc, argv, "tolvana", usage, CommandLine::Arguments::None);
    if (answered >= 0)
        return answered;
    QApplication app(argc, argv);
    // Tells an updater that is waiting that this version starts.
    StartConfirmation::confirm();
    Startup::applyLocaleAndFont(app);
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
        Startup::showApplicationError(QStringLiteral("SettingsError"), QString(), e.message());
        return 1;
    } catch (const DatabaseError &e) {
        Startup::showApplicationError(e.kind(), e.where(), e.message());
        return 1;
    }

    Trvs rvs;
    rvs.setObjectName(QStringLiteral("rvs"));
    rvs.setTemplateFolder(settings.reportsFolder);

    f_prin_tolvana.setStartPrinters(settings);
    f_prin_tolvana.attach(*dm, &rvs);
    f_prin_tolvana.showMaximized();
    if (f_prin_tolvana.quitRequested())
        return 0;
    Startup::warnAboutSettings(settings);
    return app.exec();
}
