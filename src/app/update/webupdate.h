#pragma once

#include "updatecheck.h"
#include "updatetransfer.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

struct ControlFile;
class QProgressDialog;
class UpdateNetwork;
class QTemporaryDir;

// Where the running program lives and what it is; tests point it at a scratch folder.
struct UpdatePlaces
{
    QString programFolder;
    QString programPath;
    QString updaterPath;
    qint64 waitPid = 0;
    QString installedVersion;
    // Keeps the version floor (versionfloor.h) when the program's folder cannot.
    QString dataFolder;
    // Installed by the Debian package (or in a folder the user may not write): its files
    // belong to the package manager, so a newer version is only announced.
    bool fromPackage = false;

    static UpdatePlaces ofThisProgram();
};

// How long the update server may take and how much it may send; tests shorten them.
struct UpdateLimits
{
    int idleMs = 15000;        // no byte for this long
    int controlFileMs = 30000; // the whole control file
    // Each program file: a fixed time plus its size at the slowest rate worth waiting for.
    int fileBaseMs = 60000;
    qint64 slowestBytesPerSecond = 128 * 1024;
    qint64 largestControlFile = 1 << 20;
    // The window with "Cancelar" comes up when the control file takes this long.
    int showProgressAfterMs = 1000;

    TransferLimits forControlFile() const;
    TransferLimits forFile(qint64 size) const;
};

// The update component: checks the clinic's update server for a newer signed version and
// installs it through tolvana-updater. Runs on the main thread; the window waits.
class WebUpdate final : public UpdateCheck
{
public:
    // server is "host" or "host:port"; publicKey is the Base64 text of [update] key.
    WebUpdate(const QString &server, const QString &publicKey,
              UpdatePlaces places = UpdatePlaces::ofThisProgram());
    ~WebUpdate() override;

    // No server, or a system that reports no network: no, silently. A failed request shows
    // the system's text in one error box, then no. A program from the package announces a
    // newer signed version with how to install it, then no. A refused control file is told, then
    // no; so is a server that does not answer in time; "Cancelar" gives no at once.
    bool isNewerVersionAvailable(bool changeWorkingFolder) override;
    // Downloads and verifies the announced files, then asks to close the program. Returns
    // true when the updater was started and the program must end. A refused publication is
    // told and nothing is installed, as is a server that does not answer in time; after
    // "Cancelar" nothing is installed; a failed download is thrown as an error.
    bool update() override;

    // Replaces the system's report of the network (tests); returns true when offline.
    void setOfflineReport(std::function<bool()> offline) { m_offline = std::move(offline); }
    void setLimits(const UpdateLimits &limits) { m_limits = limits; }

private:
    // The network module, loaded on the first call; null (with the reason) without it.
    UpdateNetwork *network(QString *error = nullptr);
    QUrl urlOf(const QString &path) const;
    std::optional<QByteArray> getControlFile(QProgressDialog &window, QString *error);
    ControlFile readControlFile(const QByteArray &text) const;
    ControlFile acceptedControlFile(const QByteArray &text) const;
    ControlFile fetchControlFile(QProgressDialog &window);
    void download(const ControlFile &control, const QTemporaryDir &staging,
                  QProgressDialog &window);
    bool startUpdater(const ControlFile &control, QTemporaryDir &staging);

    QString m_server;
    QByteArray m_publicKey;
    UpdatePlaces m_places;
    std::function<bool()> m_offline;
    UpdateLimits m_limits;
    std::unique_ptr<UpdateNetwork> m_network;
};

// The workstation's own words for a server that stopped answering.
QString serverDidNotAnswer(int seconds);
