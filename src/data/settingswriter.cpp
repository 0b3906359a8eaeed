/*
 * Rewrites the [database] host, port, password and timeout of a settings file and keeps its other
 * lines. withDatabase edits the text in memory, and write reads the old file, passes it through
 * withDatabase and stores the result with owner-only permissions.
 */
#include "settingswriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace {

bool isDatabaseKey(const QByteArray &line)
{
    const int equals = line.indexOf('=');
    if (equals < 0)
        return false;
    const QByteArray key = line.left(equals).trimmed();
    // Keys compare exactly and case-sensitively, so "Host=" and connect_timeout stay where they
    // are.
    return key == "host" || key == "port" || key == "password" || key == "timeout";
}

} // namespace

QByteArray SettingsWriter::withDatabase(const QByteArray &text, const DatabaseSettings &values)
{
    // The host is trimmed but the password is not, since the reader keeps the password's blanks.
    const QByteArray ours = "host=" + values.host.trimmed().toUtf8() +
                            "\nport=" + QByteArray::number(values.port) +
                            "\npassword=" + values.password.toUtf8() +
                            "\ntimeout=" + QByteArray::number(values.timeoutSeconds) + '\n';
    QByteArray out;
    bool inDatabase = false;
    bool written = false;
    QList<QByteArray> lines = text.split('\n');
    // split leaves an empty last element after a final newline; dropping it keeps the file from
    // gaining a blank line on each rewrite.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QByteArray &line : std::as_const(lines)) {
        QByteArray bare = line;
        if (bare.endsWith('\r'))
            bare.chop(1);
        const QByteArray trimmed = bare.trimmed();
        const bool comment = trimmed.startsWith('#') || trimmed.startsWith(';');
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            // Every [database] header, not only the first, turns on removal of the four keys for
            // its section; the new block is written after the first header alone.
            inDatabase = trimmed.mid(1, trimmed.size() - 2).trimmed() == "database";
            out += line + '\n';
            if (inDatabase && !written) {
                out += ours;
                written = true;
            }
            continue;
        }
        // Commented-out keys are kept, so a "#password=" line survives.
        if (inDatabase && !comment && isDatabaseKey(bare))
            continue;
        out += line + '\n';
    }
    if (!written)
        out = "[database]\n" + ours + out;
    return out;
}

QString SettingsWriter::write(const QString &path, const DatabaseSettings &values)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("Nao foi possivel criar a pasta %1").arg(info.absolutePath());
    QByteArray old;
    QFile file(path);
    // A missing file is not an error: old stays empty and the output is just the new section.
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("Nao foi possivel ler %1: %2").arg(path, file.errorString());
        old = file.readAll();
        file.close();
    }
    // The permissions given to open apply when the file is created, and setPermissions also
    // narrows an existing file.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The mode is set before the password goes in.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly) ||
        !file.setPermissions(ownerOnly))
        return QStringLiteral("Nao foi possivel gravar %1: %2").arg(path, file.errorString());
    const QByteArray text = withDatabase(old, values);
    // A short write and a failed flush both count as failure.
    if (file.write(text) != text.size() || !file.flush())
        return QStringLiteral("Nao foi possivel gravar %1: %2").arg(path, file.errorString());
    return {};
}
