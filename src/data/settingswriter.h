#pragma once

#include <QByteArray>
#include <QString>

// The database values the settings window asks for.
struct DatabaseSettings
{
    QString host; // one host, or several separated by commas
    int port = 3306;
    QString password;
    int timeoutSeconds = 30;
};

namespace SettingsWriter {

// The settings text with [database] host, port, password and timeout set to `values`; every
// other line of `text` stays as it was. The password is written raw, as the reader takes it:
// everything after "password=" to the end of the line.
QByteArray withDatabase(const QByteArray &text, const DatabaseSettings &values);

// Writes those values into the file at `path` (creating it and its folder), readable by its
// owner only (0600). Returns an empty text, or what failed.
QString write(const QString &path, const DatabaseSettings &values);

} // namespace SettingsWriter
