/*
 * Entry point of the desktop program. It answers --version and --help from the usage text before
 * any window system exists. Otherwise it builds the QApplication and hands it to Startup::run,
 * whose result becomes the process's exit code.
 */
#include "commandline.h"
#include "startup.h"

#include <QApplication>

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
    // A value of zero or more is an exit code for a command line that was fully answered; a
    // negative value means the program should go on and start.
    if (answered >= 0)
        return answered;
    QApplication app(argc, argv);
    return Startup::run(app);
}
