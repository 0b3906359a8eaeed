// tolvana-updater: installs a downloaded version once the program has ended.
//
//   tolvana-updater --wait PID --staging DIR --folder DIR --start PROGRAM -- FILE...
//
// Each FILE (a path inside the program's folder) is copied from the staging folder to a new
// file beside its target, then every target is swapped in with rename(), keeping the file it
// replaces as a hard link. The program is started again; when it does not confirm its start
// (see startconfirmation.h) the replaced files are put back and the old program is
// started instead. Exit code 0: installed; 1: nothing installed; 2: restored the old files,
// or a command line it does not understand (then nothing was touched).
#include "commandline.h"
#include "controlfile.h"
#include "interruptedupdate.h"
#include "startconfirmation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

const char usage[] = "uso: tolvana-updater --wait PID --staging DIR --folder DIR "
                     "--start PROGRAMA -- ARQUIVO...\n"
                     "     tolvana-updater --version | --help\n"
                     "  Instala a versao baixada pelo tolvana quando ele termina; o proprio\n"
                     "  tolvana o inicia, nao e para ser chamado a mao.\n";

constexpr int pollMs = 100;
// The program has this long to end after asking for the update, and the new version this long
// to confirm its start (it may first wait for the database).
constexpr int waitForExitMs = 120000;
constexpr int waitForStartMs = 120000;
const QString newSuffix = QLatin1String(InterruptedUpdate::newSuffix);
const QString oldSuffix = QLatin1String(InterruptedUpdate::oldSuffix);

void say(const QString &text)
{
    std::fprintf(stderr, "tolvana-updater: %s\n", qPrintable(text));
}

bool isRunning(qint64 pid)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
        return false;
    // A process that has ended but whose parent has not collected it yet is a zombie.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

struct Replacement
{
    QString target;
    bool hadOld = false;
    bool swapped = false;
};

class Installer
{
public:
    Installer(QString staging, QString folder, QStringList files)
        : m_staging(std::move(staging)), m_folder(std::move(folder)), m_files(std::move(files))
    {}

    // Copies every new file beside its target; nothing in the folder changes yet.
    bool prepare()
    {
        for (const QString &file : m_files) {
            const QString source = m_staging + QLatin1Char('/') + file;
            Replacement r{m_folder + QLatin1Char('/') + file};
            const QString beside = r.target + newSuffix;
            QDir().mkpath(QFileInfo(r.target).absolutePath());
            QFile::remove(beside);
            QFile::remove(r.target + oldSuffix); // left by an earlier update
            if (!QFile::copy(source, beside) ||
                !QFile::setPermissions(beside, QFile::permissions(source))) {
                say(QStringLiteral("nao foi possivel copiar %1 para %2").arg(source, beside));
                discardPrepared();
                return false;
            }
            m_replacements.append(r);
        }
        return true;
    }

    // Swaps the new files in. At every moment each target is either its old or its new file.
    bool swap()
    {
        for (Replacement &r : m_replacements) {
            const QString backup = r.target + oldSuffix;
            QFile::remove(backup);
            r.hadOld = QFileInfo::exists(r.target);
            if (r.hadOld && ::link(QFile::encodeName(r.target), QFile::encodeName(backup)) != 0 &&
                !QFile::copy(r.target, backup)) {
                say(QStringLiteral("nao foi possivel guardar %1").arg(r.target));
                return false;
            }
            if (::rename(QFile::encodeName(r.target + newSuffix), QFile::encodeName(r.target)) !=
                0) {
                say(QStringLiteral("nao foi possivel substituir %1: %2")
                        .arg(r.target, QString::fromLocal8Bit(std::strerror(errno))));
                return false;
            }
            r.swapped = true;
        }
        return true;
    }

    QList<InterruptedUpdate::Entry> entries() const
    {
        QList<InterruptedUpdate::Entry> list;
        for (qsizetype i = 0; i < m_files.size(); ++i)
            list.append({m_files[i], QFileInfo::exists(m_replacements[i].target)});
        return list;
    }

    void restore()
    {
        for (const Replacement &r : std::as_const(m_replacements)) {
            if (!r.swapped)
                continue;
            if (!r.hadOld)
                QFile::remove(r.target);
            else if (::rename(QFile::encodeName(r.target + oldSuffix),
                              QFile::encodeName(r.target)) != 0)
                say(QStringLiteral("nao foi possivel restaurar %1").arg(r.target));
        }
        discardPrepared();
    }

    void keep()
    {
        for (const Replacement &r : std::as_const(m_replacements))
            QFile::remove(r.target + oldSuffix);
    }

private:
    void discardPrepared()
    {
        for (const Replacement &r : std::as_const(m_replacements)) {
            QFile::remove(r.target + newSuffix);
            if (!r.swapped)
                QFile::remove(r.target + oldSuffix);
        }
    }

    QString m_staging;
    QString m_folder;
    QStringList m_files;
    QList<Replacement> m_replacements;
};

pid_t start(const QString &program, const QString &folder)
{
    const QByteArray path = QFile::encodeName(program);
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};
    if (::chdir(QFile::encodeName(folder).constData()) != 0)
        say(QStringLiteral("nao foi possivel entrar em %1").arg(folder));
    // The program gets the signals this updater ignores back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t ignored;
    sigemptyset(&ignored);
    for (int signal : {SIGHUP, SIGINT, SIGTERM})
        sigaddset(&ignored, signal);
    posix_spawnattr_setsigdefault(&attributes, &ignored);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.constData(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    return failed ? 0 : pid;
}

// True when the program started from the new files confirms its start.
bool startedAndConfirmed(const QString &program, const QString &folder, const QString &marker)
{
    QFile::remove(marker);
    qputenv(StartConfirmation::variable, QFile::encodeName(marker));
    const pid_t pid = start(program, folder);
    qunsetenv(StartConfirmation::variable);
    if (pid == 0)
        return false;
    for (int waited = 0; waited < waitForStartMs; waited += pollMs) {
        if (QFileInfo::exists(marker))
            return true;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return QFileInfo::exists(marker);
        QThread::msleep(pollMs);
    }
    // Still running after all this time (say, at a message box): it did start.
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const int answered =
        CommandLine::answer(argc, argv, "tolvana-updater", usage, CommandLine::Arguments::Own);
    if (answered >= 0)
        return answered;
    QCoreApplication app(argc, argv);
    // Closing the session or the terminal must not stop it between two renames.
    for (int signal : {SIGHUP, SIGINT, SIGTERM})
        std::signal(signal, SIG_IGN);
    QStringList args = app.arguments().mid(1);
    qint64 pid = 0;
    QString staging, folder, program;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--")) {
            files = args.mid(i + 1);
            break;
        }
        static const QStringList withValue{QStringLiteral("--wait"), QStringLiteral("--staging"),
                                           QStringLiteral("--folder"), QStringLiteral("--start")};
        if (!withValue.contains(a))
            return CommandLine::refuse("tolvana-updater", qPrintable(a), usage);
        if (i + 1 >= args.size())
            break;
        if (a == QLatin1String("--wait"))
            pid = args[++i].toLongLong();
        else if (a == QLatin1String("--staging"))
            staging = args[++i];
        else if (a == QLatin1String("--folder"))
            folder = args[++i];
        else if (a == QLatin1String("--start"))
            program = args[++i];
    }
    if (staging.isEmpty() || folder.isEmpty() || program.isEmpty() || files.isEmpty()) {
        std::fputs(usage, stderr);
        return 1;
    }
    for (const QString &file : std::as_const(files))
        if (!staysInsideProgramFolder(file)) {
            say(QStringLiteral("o caminho %1 sai da pasta do programa").arg(file));
            return 1;
        }

    int waited = 0;
    while (isRunning(pid) && waited < waitForExitMs) {
        QThread::msleep(pollMs);
        waited += pollMs;
    }
    if (isRunning(pid)) {
        say(QStringLiteral("o programa (pid %1) nao terminou; nada foi instalado").arg(pid));
        QDir(staging).removeRecursively();
        return 1;
    }

    Installer installer(staging, folder, files);
    const QString marker = staging + QStringLiteral("/iniciado");
    int code = 0;
    int journal = -1;
    if (!installer.prepare()) {
        code = 1;
    } else if ((journal = InterruptedUpdate::begin(folder, installer.entries())) < 0) {
        say(QStringLiteral("nao foi possivel gravar o diario da atualizacao em %1").arg(folder));
        installer.restore();
        code = 1;
    } else if (!installer.swap()) {
        installer.restore();
        code = 1;
    } else if (!startedAndConfirmed(program, folder, marker)) {
        say(QStringLiteral("a nova versao nao iniciou; os arquivos anteriores foram restaurados"));
        installer.restore();
        code = 2;
    } else {
        // The journal goes first: without it the old copies are mere leftovers.
        InterruptedUpdate::end(folder, journal);
        journal = -1;
        installer.keep();
        say(QStringLiteral("nova versao instalada"));
    }
    if (journal >= 0)
        InterruptedUpdate::end(folder, journal);
    QDir(staging).removeRecursively();
    if (code != 0)
        start(program, folder); // the workstation keeps working with what it had
    return code;
}
