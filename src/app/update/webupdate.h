#pragma once

#include "updatecheck.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

struct ControlFile;
class QTemporaryDir;

// Where the running program lives and what it is; tests point it at a scratch folder.
struct UpdatePlaces
{
    QString programFolder;
    QString programPath;
    QString updaterPath;
    qint64 waitPid = 0;
    QString installedVersion;

    static UpdatePlaces ofThisProgram();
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
    // the system's text in one error box, then no. A refused control file is told, then no.
    bool isNewerVersionAvailable(bool changeWorkingFolder) override;
    // Downloads and verifies the announced files, then asks to close the program. Returns
    // true when the updater was started and the program must end. A refused publication is
    // told and nothing is installed; a failed download is thrown as an error.
    bool update() override;

    // Replaces the system's report of the network (tests); returns true when offline.
    void setOfflineReport(std::function<bool()> offline) { m_offline = std::move(offline); }

private:
    QUrl urlOf(const QString &path) const;
    std::optional<QByteArray> get(const QUrl &url, QString *error);
    ControlFile readControlFile(const QByteArray &text) const;
    ControlFile fetchControlFile();
    void download(const ControlFile &control, const QTemporaryDir &staging);
    bool startUpdater(const ControlFile &control, QTemporaryDir &staging);

    QString m_server;
    QByteArray m_publicKey;
    UpdatePlaces m_places;
    std::function<bool()> m_offline;
    QNetworkAccessManager m_network;
};
