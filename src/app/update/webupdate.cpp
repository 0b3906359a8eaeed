/*
 * Checks an HTTP update server for a signed control file and, when it names a newer version,
 * downloads the listed files into a temporary staging folder, checks each file's size and SHA-256,
 * asks the user and hands the install to the separate updater process. The network code comes from
 * a module loaded on first use. The control file passes signature, expiry and version-floor checks
 * before its version is trusted. UpdateRefused and UpdateStopped end the flow with a message or
 * silently; other exceptions leave update().
 */
#include "webupdate.h"

#include "controlfile.h"
#include "dialogs.h"
#include "programmodule.h"
#include "updatenetwork.h"
#include "updateprogress.h"
#include "updaterefused.h"
#include "updatestopped.h"
#include "version.h"
#include "versionfloor.h"
#include "versionorder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <limits>
#include <stdexcept>

namespace {

const QString folderOnServer = QStringLiteral("/administracao/tolvana/");
const QString controlFileName = QStringLiteral("Tolvana.INF");
const QByteArray clientName("TWebUpdate");
const QString shutdownQuestion =
    QStringLiteral("Shutdown application to update executable files ?");
const QString askingTheServer = QStringLiteral("Consultando o servidor de atualizacao ...");

QString fileNamed(const QTemporaryDir &staging, const UpdateFile &file)
{
    return staging.filePath(file.path);
}

} // namespace

// Singular only for exactly one: 1 gives "1 segundo", 30 gives "30 segundos".
QString serverDidNotAnswer(int seconds)
{
    return QStringLiteral("O servidor de atualizacao nao respondeu em %1 %2.")
        .arg(seconds)
        .arg(seconds == 1 ? QStringLiteral("segundo") : QStringLiteral("segundos"));
}

// The control file has its own total time and size cap, and its progress window may come up after
// showProgressAfterMs.
TransferLimits UpdateLimits::forControlFile() const
{
    return {idleMs, controlFileMs, largestControlFile, showProgressAfterMs};
}

TransferLimits UpdateLimits::forFile(qint64 size) const
{
    // A base time plus the time the size takes at the slowest accepted rate: base 10000 ms and
    // 1000000 bytes at 100000 bytes per second give 10000 + 10000 = 20000 ms. qMax keeps a zero
    // rate from dividing by zero, and the result below is clamped to int.
    const qint64 ms = fileBaseMs + size * 1000 / qMax<qint64>(1, slowestBytesPerSecond);
    // The announced size becomes largestBody, so one byte more than the control file states stops
    // the transfer as TooLarge.
    return {idleMs, int(qMin<qint64>(ms, std::numeric_limits<int>::max())), size, 0};
}

UpdatePlaces UpdatePlaces::ofThisProgram()
{
    UpdatePlaces places;
    places.programFolder = QCoreApplication::applicationDirPath();
    places.programPath = QCoreApplication::applicationFilePath();
    // Beside the program in a build or a copied folder; installed, under lib/tolvana.
    places.updaterPath = places.programFolder + QStringLiteral("/tolvana-updater");
    const QString installed =
        QDir::cleanPath(places.programFolder + QStringLiteral("/../lib/tolvana/tolvana-updater"));
    // The copy beside the program wins when both exist; the installed path is used only when that
    // one is missing.
    if (!QFileInfo::exists(places.updaterPath) && QFileInfo::exists(installed))
        places.updaterPath = installed;
    places.waitPid = QCoreApplication::applicationPid();
    places.installedVersion = pegaversao();
    places.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Even root must not replace files that dpkg keeps track of.
    places.fromPackage = places.programFolder == QLatin1String("/usr/bin") ||
                         !QFileInfo(places.programFolder).isWritable();
    return places;
}

// The public key is decoded from Base64 here; a result of the wrong size is refused later in
// readControlFile. m_offline calls network(), so the module is loaded only when that lambda first
// runs.
WebUpdate::WebUpdate(const QString &server, const QString &publicKey, UpdatePlaces places)
    : m_server(server.trimmed()), m_publicKey(QByteArray::fromBase64(publicKey.toLatin1())),
      m_places(std::move(places)), m_offline([this] {
          UpdateNetwork *system = network();
          return system && system->systemReportsOffline();
      })
{
    // A server written as a web address names the same host.
    if (m_server.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        m_server = m_server.mid(7);
    while (m_server.endsWith(QLatin1Char('/')))
        m_server.chop(1);
}

WebUpdate::~WebUpdate() = default;

UpdateNetwork *WebUpdate::network(QString *error)
{
    // Resolves the module and creates the network object once; later calls reuse m_network. On
    // failure nothing is kept, so the next call tries the module again.
    if (!m_network) {
        QString reason;
        const auto make = reinterpret_cast<UpdateNetworkFactory>(ProgramModule::resolve(
            QLatin1String(updateNetworkModule), updateNetworkEntry, &reason));
        if (!make) {
            if (error)
                *error =
                    QStringLiteral("Nao foi possivel carregar o modulo de rede: %1").arg(reason);
            return nullptr;
        }
        m_network.reset(make());
    }
    return m_network.get();
}

QUrl WebUpdate::urlOf(const QString &path) const
{
    // The server text becomes host and port, and setPath replaces any path it carried with the
    // fixed server folder plus path.
    QUrl url(QStringLiteral("http://") + m_server);
    url.setPath(folderOnServer + path);
    return url;
}

// Collects the whole body in memory, capped by largestControlFile. A network or HTTP failure is
// reported through error and std::nullopt, while too large, timed-out and cancelled answers throw;
// a cancel throws an UpdateStopped without text.
std::optional<QByteArray> WebUpdate::getControlFile(QProgressDialog &window, QString *error)
{
    UpdateNetwork *system = network(error);
    if (!system)
        return std::nullopt;
    QByteArray text;
    const UpdateNetwork::Answer answer = system->get(
        urlOf(controlFileName), clientName, m_limits.forControlFile(),
        [&](const QByteArray &chunk) {
            text += chunk;
            return true;
        },
        &window);
    switch (answer.outcome) {
    case UpdateTransfer::Outcome::Received:
        return text;
    case UpdateTransfer::Outcome::Failed:
        *error = answer.error;
        return std::nullopt;
    case UpdateTransfer::Outcome::TooLarge:
        throw UpdateRefused(QStringLiteral("o arquivo de controle %1 e grande demais (mais de %2 "
                                           "bytes).")
                                .arg(urlOf(controlFileName).toString())
                                .arg(m_limits.largestControlFile));
    case UpdateTransfer::Outcome::TimedOut:
        throw UpdateStopped(serverDidNotAnswer(answer.seconds));
    case UpdateTransfer::Outcome::Cancelled:
        break;
    }
    // Reached only from Cancelled: an UpdateStopped without text ends the check without a message.
    throw UpdateStopped();
}

bool WebUpdate::isNewerVersionAvailable(bool changeWorkingFolder)
{
    if (changeWorkingFolder)
        QDir::setCurrent(m_places.programFolder);
    // With no server configured, nothing is loaded and no window is shown; an offline report also
    // skips the check without an error.
    if (m_server.isEmpty() || m_offline())
        return false;
    try {
        UpdateProgress window(askingTheServer);
        QString error;
        const auto text = getControlFile(window, &error);
        if (!text) {
            Dialogs::current().error(error);
            return false;
        }
        // Throws UpdateRefused for an unsigned, expired or replayed older file, and may raise the
        // version floor even when nothing gets installed.
        const ControlFile control = acceptedControlFile(*text);
        const bool newer = compareVersions(control.version, m_places.installedVersion) > 0;
        // A packaged or read-only installation is never changed in place: the user is told to
        // install the package and the caller sees no update.
        if (newer && m_places.fromPackage) {
            Dialogs::current().inform(QStringLiteral("Versao %1 disponivel. Instale o pacote "
                                                     "publicado pela clinica (apt install "
                                                     "./tolvana_%1.deb).")
                                          .arg(control.version));
            return false;
        }
        return newer;
    } catch (const UpdateRefused &refused) {
        Dialogs::current().error(refused.text());
        return false;
    } catch (const UpdateStopped &stopped) {
        if (!stopped.text().isEmpty())
            Dialogs::current().error(stopped.text());
        return false;
    }
}

ControlFile WebUpdate::readControlFile(const QByteArray &text) const
{
    // Both key checks come before parsing, so a missing or malformed key is reported as a settings
    // problem, not as a bad signature; an Ed25519 public key is 32 bytes.
    if (m_publicKey.isEmpty())
        throw UpdateRefused(QStringLiteral("falta a chave publica do publicador em [update] key "
                                           "no arquivo de configuracao."));
    if (m_publicKey.size() != 32)
        throw UpdateRefused(QStringLiteral("a chave publica em [update] key no arquivo de "
                                           "configuracao e invalida."));
    return ControlFile::read(text, m_publicKey);
}

// Signed with the publisher's key, not expired, and not older than a version already seen
// signed when it would be installed; only then does it raise the version floor.
ControlFile WebUpdate::acceptedControlFile(const QByteArray &text) const
{
    ControlFile control = readControlFile(text);
    control.refuseIfExpired(QDateTime::currentDateTime());
    const VersionFloor floor({m_places.programFolder, m_places.dataFolder});
    const QString seen = floor.version();
    // Only a version that would be installed is held to the floor: with 3.0 installed, floor 3.2
    // and 3.1 published, it is refused; a published 2.9 is not newer than 3.0, so it passes here
    // and is simply not offered.
    if (compareVersions(control.version, m_places.installedVersion) > 0 &&
        compareVersions(control.version, seen) < 0)
        throw UpdateRefused(QStringLiteral("a versao publicada %1 e mais antiga que a %2, ja "
                                           "publicada e assinada.")
                                .arg(control.version, seen));
    // The result is not checked, so a floor that no folder could keep does not stop the update.
    floor.raise(control.version);
    return control;
}

ControlFile WebUpdate::fetchControlFile(QProgressDialog &window)
{
    QString error;
    // Unlike in isNewerVersionAvailable, a failed fetch becomes a std::runtime_error here, which
    // update() does not catch.
    const auto text = getControlFile(window, &error);
    if (!text)
        throw std::runtime_error(error.toStdString());
    ControlFile control = acceptedControlFile(*text);
    // This fetch is separate from the earlier check, so a file that is not newer than the
    // installed version is refused here too.
    if (compareVersions(control.version, m_places.installedVersion) <= 0)
        throw UpdateRefused(QStringLiteral("a versao publicada %1 nao e mais nova que a "
                                           "instalada %2.")
                                .arg(control.version, m_places.installedVersion));
    return control;
}

void WebUpdate::download(const ControlFile &control, const QTemporaryDir &staging,
                         QProgressDialog &window)
{
    QString error;
    UpdateNetwork *system = network(&error);
    if (!system)
        throw std::runtime_error(error.toStdString());
    // The sum of announced sizes is the base of the 0 to 1000 progress scale across all files.
    qint64 total = 0;
    for (const UpdateFile &file : control.files)
        total += file.size;
    // Shown before the first request, so the transfer does not arm its reveal timer and input
    // reaches the window at once.
    window.show();

    qint64 done = 0;
    for (const UpdateFile &file : control.files) {
        window.setLabelText(QStringLiteral("Baixando %1 ...").arg(file.path));
        const QString target = fileNamed(staging, file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            throw std::runtime_error(QStringLiteral("Nao foi possivel gravar %1: %2")
                                         .arg(target, out.errorString())
                                         .toStdString());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 received = 0;
        // Straight to the staging folder, never more than the control file announces.
        const UpdateNetwork::Answer answer = system->get(
            urlOf(file.path), clientName, m_limits.forFile(file.size),
            [&](const QByteArray &chunk) {
                received += chunk.size();
                hash.addData(chunk);
                if (out.write(chunk) != chunk.size())
                    return false;
                // Example: total 2000 bytes, 500 done in earlier files and 300 received now give
                // 800 * 1000 / 2000 = 400; a zero total skips this to avoid dividing by zero.
                if (total > 0)
                    window.setValue(int((done + received) * 1000 / total));
                return true;
            },
            &window);
        // Closed before the outcome is examined, so the file is flushed and released even when one
        // of the cases below throws.
        out.close();
        switch (answer.outcome) {
        case UpdateTransfer::Outcome::Received:
            break;
        case UpdateTransfer::Outcome::TooLarge:
            throw UpdateRefused(QStringLiteral("o arquivo %1 tem mais de %2 bytes no servidor, o "
                                               "arquivo de controle anuncia %2.")
                                    .arg(file.path)
                                    .arg(file.size));
        case UpdateTransfer::Outcome::TimedOut:
            throw UpdateStopped(serverDidNotAnswer(answer.seconds));
        case UpdateTransfer::Outcome::Cancelled:
            throw UpdateStopped();
        case UpdateTransfer::Outcome::Failed:
            // An empty error means the sink refused, which happens only on a short write, so the
            // file's own error text is reported instead.
            throw std::runtime_error((answer.error.isEmpty()
                                          ? QStringLiteral("Nao foi possivel gravar %1: %2")
                                                .arg(target, out.errorString())
                                          : answer.error)
                                         .toStdString());
        }
        // A body shorter than announced still ends as Received, so its size is checked here; a
        // longer one has already stopped as TooLarge.
        if (received != file.size)
            throw UpdateRefused(QStringLiteral("o arquivo %1 tem %2 bytes no servidor, o arquivo "
                                               "de controle anuncia %3.")
                                    .arg(file.path)
                                    .arg(received)
                                    .arg(file.size));
        if (hash.result() != file.sha256)
            throw UpdateRefused(QStringLiteral("o conteudo do arquivo %1 difere do publicado "
                                               "(SHA-256 nao confere).")
                                    .arg(file.path));
        // Executable files get execute permission for owner, group and others; the updater copies
        // each staged file's permissions onto the file it installs.
        out.setPermissions(file.executable ? out.permissions() | QFile::ExeOwner | QFile::ExeGroup |
                                                 QFile::ExeOther
                                           : out.permissions());
        done += file.size;
    }
    window.setValue(1000);
}

bool WebUpdate::startUpdater(const ControlFile &control, QTemporaryDir &staging)
{
    // The file paths follow "--", so the updater takes every remaining argument as a path; the pid
    // is this process, which the updater waits to end before installing.
    QStringList arguments{QStringLiteral("--wait"),    QString::number(m_places.waitPid),
                          QStringLiteral("--staging"), staging.path(),
                          QStringLiteral("--folder"),  m_places.programFolder,
                          QStringLiteral("--start"),   m_places.programPath,
                          QStringLiteral("--")};
    for (const UpdateFile &file : control.files)
        arguments.append(file.path);
    if (!QProcess::startDetached(m_places.updaterPath, arguments, m_places.programFolder))
        throw std::runtime_error(QStringLiteral("Nao foi possivel iniciar o atualizador %1")
                                     .arg(m_places.updaterPath)
                                     .toStdString());
    // The updater removes the staging folder once it is done with it.
    staging.setAutoRemove(false);
    return true;
}

bool WebUpdate::update()
{
    QDir::setCurrent(m_places.programFolder);
    try {
        // Created before the control file is fetched but checked only afterwards, so a refusal or
        // a server failure is reported ahead of a staging problem.
        QTemporaryDir staging(QDir::tempPath() + QStringLiteral("/tolvana-atualizacao-XXXXXX"));
        ControlFile control;
        {
            UpdateProgress window(askingTheServer);
            control = fetchControlFile(window);
            if (!staging.isValid())
                throw std::runtime_error(
                    QStringLiteral("Nao foi possivel criar a pasta temporaria: %1")
                        .arg(staging.errorString())
                        .toStdString());
            download(control, staging, window);
        }

        if (!control.whatsNew.isEmpty())
            Dialogs::current().inform(
                QStringLiteral("Novidades da versao %1 de %2 %3:\n\n%4")
                    .arg(control.version, control.date.toString(QStringLiteral("dd/MM/yyyy")),
                         control.time.toString(QStringLiteral("HH:mm")), control.whatsNew));
        // Declining the licence or the shutdown returns false, and the QTemporaryDir then removes
        // the staging folder.
        if (!control.licence.isEmpty() &&
            Dialogs::current().ask(control.licence +
                                       QStringLiteral("\n\nAceita os termos da licenca?"),
                                   Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
            return false;
        if (!control.silentRestart &&
            Dialogs::current().ask(shutdownQuestion, Dialogs::Buttons::YesNo) !=
                Dialogs::Answer::Yes)
            return false;
        // Returns true once the updater is running; it has not yet touched any file in the
        // program's folder.
        return startUpdater(control, staging);
    } catch (const UpdateRefused &refused) {
        Dialogs::current().error(refused.text());
        return false;
    } catch (const UpdateStopped &stopped) {
        if (!stopped.text().isEmpty())
            Dialogs::current().error(stopped.text());
        return false;
    }
}
