#include "webupdate.h"

#include "controlfile.h"
#include "dialogs.h"
#include "updaterefused.h"
#include "version.h"
#include "versionorder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

const QString folderOnServer = QStringLiteral("/administracao/tolvana/");
const QString controlFileName = QStringLiteral("Tolvana.INF");
const QByteArray clientName("TWebUpdate");
constexpr int timeoutMs = 15000;
constexpr qint64 largestControlFile = 1 << 20;
const QString shutdownQuestion =
    QStringLiteral("Shutdown application to update executable files ?");

// Only a system that positively reports no connection counts as offline: without a backend
// (no NetworkManager) the request is tried. A clinic's server on the local network counts.
bool systemReportsOffline()
{
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return false;
    return QNetworkInformation::instance()->reachability() ==
           QNetworkInformation::Reachability::Disconnected;
}

QNetworkRequest requestFor(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, clientName);
    request.setTransferTimeout(timeoutMs);
    return request;
}

void waitFor(QNetworkReply *reply)
{
    if (reply->isFinished())
        return;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString fileNamed(const QTemporaryDir &staging, const UpdateFile &file)
{
    return staging.filePath(file.path);
}

} // namespace

UpdatePlaces UpdatePlaces::ofThisProgram()
{
    UpdatePlaces places;
    places.programFolder = QCoreApplication::applicationDirPath();
    places.programPath = QCoreApplication::applicationFilePath();
    places.updaterPath = places.programFolder + QStringLiteral("/tolvana-updater");
    places.waitPid = QCoreApplication::applicationPid();
    places.installedVersion = pegaversao();
    return places;
}

WebUpdate::WebUpdate(const QString &server, const QString &publicKey, UpdatePlaces places)
    : m_server(server.trimmed()), m_publicKey(QByteArray::fromBase64(publicKey.toLatin1())),
      m_places(std::move(places)), m_offline(systemReportsOffline)
{
    // A server written as a web address names the same host.
    if (m_server.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        m_server = m_server.mid(7);
    while (m_server.endsWith(QLatin1Char('/')))
        m_server.chop(1);
}

WebUpdate::~WebUpdate() = default;

QUrl WebUpdate::urlOf(const QString &path) const
{
    QUrl url(QStringLiteral("http://") + m_server);
    url.setPath(folderOnServer + path);
    return url;
}

std::optional<QByteArray> WebUpdate::get(const QUrl &url, QString *error)
{
    std::unique_ptr<QNetworkReply> reply(m_network.get(requestFor(url)));
    waitFor(reply.get());
    if (reply->error() != QNetworkReply::NoError) {
        *error = reply->errorString();
        return std::nullopt;
    }
    const QByteArray data = reply->read(largestControlFile + 1);
    if (data.size() > largestControlFile) {
        *error = QStringLiteral("O arquivo de controle %1 e grande demais.").arg(url.toString());
        return std::nullopt;
    }
    return data;
}

bool WebUpdate::isNewerVersionAvailable(bool changeWorkingFolder)
{
    if (changeWorkingFolder)
        QDir::setCurrent(m_places.programFolder);
    if (m_server.isEmpty() || m_offline())
        return false;
    QString error;
    const auto text = get(urlOf(controlFileName), &error);
    if (!text) {
        Dialogs::current().error(error);
        return false;
    }
    try {
        const ControlFile control = readControlFile(*text);
        return compareVersions(control.version, m_places.installedVersion) > 0;
    } catch (const UpdateRefused &refused) {
        Dialogs::current().error(refused.text());
        return false;
    }
}

ControlFile WebUpdate::readControlFile(const QByteArray &text) const
{
    if (m_publicKey.isEmpty())
        throw UpdateRefused(QStringLiteral("falta a chave publica do publicador em [update] key "
                                           "no arquivo de configuracao."));
    if (m_publicKey.size() != 32)
        throw UpdateRefused(QStringLiteral("a chave publica em [update] key no arquivo de "
                                           "configuracao e invalida."));
    return ControlFile::read(text, m_publicKey);
}

ControlFile WebUpdate::fetchControlFile()
{
    QString error;
    const auto text = get(urlOf(controlFileName), &error);
    if (!text)
        throw std::runtime_error(error.toStdString());
    ControlFile control = readControlFile(*text);
    if (compareVersions(control.version, m_places.installedVersion) <= 0)
        throw UpdateRefused(QStringLiteral("a versao publicada %1 nao e mais nova que a "
                                           "instalada %2.")
                                .arg(control.version, m_places.installedVersion));
    return control;
}

void WebUpdate::download(const ControlFile &control, const QTemporaryDir &staging)
{
    qint64 total = 0;
    for (const UpdateFile &file : control.files)
        total += file.size;
    QProgressDialog progress;
    progress.setObjectName(QStringLiteral("dlg_atualizacao"));
    progress.setAccessibleName(QStringLiteral("Atualizacao"));
    progress.setWindowTitle(QStringLiteral("Atualizacao"));
    progress.setCancelButton(nullptr);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setRange(0, 1000);
    progress.show();

    qint64 done = 0;
    for (const UpdateFile &file : control.files) {
        progress.setLabelText(QStringLiteral("Baixando %1 ...").arg(file.path));
        const QString target = fileNamed(staging, file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            throw std::runtime_error(QStringLiteral("Nao foi possivel gravar %1: %2")
                                         .arg(target, out.errorString())
                                         .toStdString());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 received = 0;
        std::unique_ptr<QNetworkReply> reply(m_network.get(requestFor(urlOf(file.path))));
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
            // The body of an error page is not the file.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status < 200 || status >= 300)
                return;
            const QByteArray chunk = reply->readAll();
            received += chunk.size();
            if (received > file.size) {
                reply->abort(); // more than announced: no need to read the rest
                return;
            }
            hash.addData(chunk);
            out.write(chunk);
            if (total > 0)
                progress.setValue(int((done + received) * 1000 / total));
        });
        waitFor(reply.get());
        out.close();
        if (received > file.size ||
            (reply->error() == QNetworkReply::NoError && received != file.size))
            throw UpdateRefused(QStringLiteral("o arquivo %1 tem %2 bytes no servidor, o arquivo "
                                               "de controle anuncia %3.")
                                    .arg(file.path)
                                    .arg(received > file.size
                                             ? QStringLiteral("mais de %1").arg(file.size)
                                             : QString::number(received))
                                    .arg(file.size));
        if (reply->error() != QNetworkReply::NoError)
            throw std::runtime_error(reply->errorString().toStdString());
        if (hash.result() != file.sha256)
            throw UpdateRefused(QStringLiteral("o conteudo do arquivo %1 difere do publicado "
                                               "(SHA-256 nao confere).")
                                    .arg(file.path));
        out.setPermissions(file.executable ? out.permissions() | QFile::ExeOwner | QFile::ExeGroup |
                                                 QFile::ExeOther
                                           : out.permissions());
        done += file.size;
    }
    progress.setValue(1000);
}

bool WebUpdate::startUpdater(const ControlFile &control, QTemporaryDir &staging)
{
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
        const ControlFile control = fetchControlFile();
        QTemporaryDir staging(QDir::tempPath() + QStringLiteral("/tolvana-atualizacao-XXXXXX"));
        if (!staging.isValid())
            throw std::runtime_error(QStringLiteral("Nao foi possivel criar a pasta temporaria: %1")
                                         .arg(staging.errorString())
                                         .toStdString());
        download(control, staging);

        if (!control.whatsNew.isEmpty())
            Dialogs::current().inform(
                QStringLiteral("Novidades da versao %1 de %2 %3:\n\n%4")
                    .arg(control.version, control.date.toString(QStringLiteral("dd/MM/yyyy")),
                         control.time.toString(QStringLiteral("HH:mm")), control.whatsNew));
        if (!control.licence.isEmpty() &&
            Dialogs::current().ask(control.licence +
                                       QStringLiteral("\n\nAceita os termos da licenca?"),
                                   Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
            return false;
        if (!control.silentRestart &&
            Dialogs::current().ask(shutdownQuestion, Dialogs::Buttons::YesNo) !=
                Dialogs::Answer::Yes)
            return false;
        return startUpdater(control, staging);
    } catch (const UpdateRefused &refused) {
        Dialogs::current().error(refused.text());
        return false;
    }
}
