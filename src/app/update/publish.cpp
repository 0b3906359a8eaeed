// tolvana-publish: makes the publisher's keys and publishes a version for the workstations.
#include "commandline.h"
#include "publication.h"
#include "signature.h"
#include "version.h"
#include "versionorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <stdexcept>

namespace {

// Printed for --help, on a bad or missing argument, and by CommandLine::refuse.
const char usage[] =
    "uso:\n"
    "  tolvana-publish --version | --help\n"
    "  tolvana-publish keys ARQUIVO_CHAVE_PRIVADA\n"
    "      cria o par de chaves; a publica vai para ARQUIVO_CHAVE_PRIVADA.pub e e mostrada\n"
    "  tolvana-publish publish --key ARQUIVO_CHAVE_PRIVADA --from PASTA --to RAIZ_DO_SITE\n"
    "                  [--version VERSAO] [--whatsnew ARQUIVO] [--licence ARQUIVO]\n"
    "                  [--silent-restart] [--valid-days DIAS]\n"
    "      publica os arquivos de PASTA em RAIZ_DO_SITE/administracao/tolvana/; a versao\n"
    "      padrao e a gravada em PASTA/tolvana; a publicacao vale DIAS dias (padrao 7):\n"
    "      publique de novo antes disso, ou as estacoes a recusam\n";

// An empty path means the option was not given and yields empty text, so the matching section is
// not written. A file's content is trimmed.
QString textOfFile(const QString &path)
{
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("nao foi possivel ler " + path).toStdString());
    return QString::fromUtf8(file.readAll()).trimmed();
}

// The secret key is written first. Since writeKeyFile refuses an existing secret file, the command
// stops before touching the .pub file. The public key is printed in the [update] key= form that
// workstation settings expect.
int makeKeys(const QString &secretPath)
{
    const Signature::KeyPair pair = Signature::generate();
    Publication::writeKeyFile(secretPath, pair.secretKey, true);
    Publication::writeKeyFile(secretPath + QStringLiteral(".pub"), pair.publicKey, false);
    std::printf("chave privada: %s (guarde-a so com quem publica)\n"
                "em cada estacao, no arquivo de configuracao:\n[update]\nkey=%s\n",
                qPrintable(secretPath), pair.publicKey.toBase64().constData());
    return 0;
}

int publish(const QStringList &args)
{
    QString key, from, to, version, whatsNew, licence;
    int validDays = Publication::defaultValidDays;
    bool silent = false;
    // Options may come in any order, and a repeated option keeps its last value. --silent-restart
    // takes no value; every other known option consumes the next argument.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--silent-restart")) {
            silent = true;
            continue;
        }
        static const QStringList withValue{
            QStringLiteral("--key"),       QStringLiteral("--from"),
            QStringLiteral("--to"),        QStringLiteral("--version"),
            QStringLiteral("--whatsnew"),  QStringLiteral("--licence"),
            QStringLiteral("--valid-days")};
        // An unknown word stops parsing; CommandLine::refuse's result is the exit code.
        if (!withValue.contains(a))
            return CommandLine::refuse("tolvana-publish", qPrintable(a), usage);
        // A valued option given last with nothing after it throws, which main reports with exit
        // code 1.
        if (i + 1 >= args.size())
            throw std::runtime_error(("falta o valor de " + a).toStdString());
        const QString value = args[++i];
        if (a == QLatin1String("--key"))
            key = value;
        else if (a == QLatin1String("--from"))
            from = value;
        else if (a == QLatin1String("--to"))
            to = value;
        else if (a == QLatin1String("--version"))
            version = value;
        else if (a == QLatin1String("--whatsnew"))
            whatsNew = value;
        else if (a == QLatin1String("--licence"))
            licence = value;
        else if (a == QLatin1String("--valid-days")) {
            bool ok = false;
            validDays = value.toInt(&ok);
            // Non-numbers and counts outside 1 to 3660 are refused before anything is read or
            // written.
            if (!ok || validDays < 1 || validDays > 3660)
                throw std::runtime_error(
                    ("--valid-days deve ser de 1 a 3660 dias, nao " + value).toStdString());
        }
    }
    // Without the key, source and target the command prints the usage text and exits with 2, the
    // same as an empty command line.
    if (key.isEmpty() || from.isEmpty() || to.isEmpty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    // Folders and files given relative to where the publisher stands.
    for (QString *path : {&key, &from, &to, &whatsNew, &licence})
        if (!path->isEmpty())
            *path = QDir::cleanPath(QDir::current().absoluteFilePath(*path));
    // The version recorded in the folder's tolvana file is used when --version is absent. When
    // both are present they must compare equal, so a mislabelled publication is refused.
    const QString recorded = versionTextOf(QDir(from).filePath(QStringLiteral("tolvana")));
    if (version.isEmpty())
        version = recorded;
    if (!isVersionText(version))
        throw std::runtime_error(
            "informe --version (a pasta nao tem um tolvana com versao gravada)");
    if (!recorded.isEmpty() && compareVersions(recorded, version) != 0)
        throw std::runtime_error(QStringLiteral("a versao %1 difere da gravada em tolvana (%2)")
                                     .arg(version, recorded)
                                     .toStdString());

    // describe fixes the file list and expiry; the texts and the restart flag are added before
    // write signs the whole body.
    ControlFile control = Publication::describe(from, version, validDays);
    control.whatsNew = textOfFile(whatsNew);
    control.licence = textOfFile(licence);
    control.silentRestart = silent;
    // The secret key is read only after every check has passed, just before signing.
    Publication::write(control, from, to, Publication::readKeyFile(key));
    std::printf("versao %s publicada em %s/administracao/tolvana/ (%d arquivos), valida ate "
                "%s: publique de novo antes disso\n",
                qPrintable(version), qPrintable(to), int(control.files.size()),
                qPrintable(control.expires.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // A non-negative result means the command line was answered without needing the Qt
    // application.
    const int answered =
        CommandLine::answer(argc, argv, "tolvana-publish", usage, CommandLine::Arguments::Own);
    if (answered >= 0)
        return answered;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        // "keys" needs exactly one argument, and "publish" takes the rest. Any other first word is
        // refused, and an empty command prints the usage text with exit code 2.
        if (args.size() == 2 && args[0] == QLatin1String("keys"))
            return makeKeys(args[1]);
        if (!args.isEmpty() && args[0] == QLatin1String("publish"))
            return publish(args.mid(1));
        if (args.isEmpty()) {
            std::fputs(usage, stderr);
            return 2;
        }
        return CommandLine::refuse("tolvana-publish", qPrintable(args[0]), usage);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tolvana-publish: %s\n", e.what());
        return 1;
    }
}
