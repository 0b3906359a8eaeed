#pragma once

#include "databasehost.h"

#include <QString>
#include <stdexcept>

// Deployment values read from the one settings file (INI-like; see the README for
// how values are read).
struct Settings
{
    QString path;
    // "[database] host" as written: one server or a comma-separated list (see hosts).
    QString host;
    // The port of a server listed without one.
    int port = 3306;
    // The servers of host, in order; the program uses the first that answers.
    QList<DatabaseHost> hosts;
    QString password;
    // Seconds a statement may go unanswered before it fails; 0 waits for ever.
    int timeoutSeconds = 30;
    // Seconds a server may take to accept a connection before the next one is tried.
    int connectTimeoutSeconds = 3;
    QString reportsFolder;
    QString updateServer;
    // The update publisher's Ed25519 public key, Base64.
    QString updateKey;
    bool traceStatements = false;
    // Start values of the printer roles; each workstation names its own queues.
    QString printerA4;
    QString printerEtiqueta = QStringLiteral("slp440");
    QString printerPulseira = QStringLiteral("ZDesigner GC420t");
    bool readableByOthers = false;

    // Looks the file up ($TOLVANA_CONFIG, ~/.config/tolvana/tolvana.conf,
    // /etc/tolvana/tolvana.conf) and reads it; throws SettingsError naming the file and key.
    static Settings load();
    static Settings loadFrom(const QString &path);
    static QString locate();
    // The file locate() would read, or an empty text when there is none. A file whose lines
    // are all comments (the package's example) counts as none.
    static QString find();
    // Where the settings of this user are written: $TOLVANA_CONFIG or
    // ~/.config/tolvana/tolvana.conf.
    static QString userPath();
    // The settings of every user of the machine (the package's example, group tolvana).
    static QString sharedPath();
};

class SettingsError : public std::runtime_error
{
public:
    explicit SettingsError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
