/*
 * Finds and parses the program's settings file. candidatePaths gives the places to look, and find
 * and locate pick the first file that can be opened and holds at least one key. loadFrom parses
 * that file through IniFile into a Settings value, with required and number checking keys and
 * ranges and throwing SettingsError with the file and key in the message. loadFrom also records
 * from the permission bits whether users other than the owner, outside the group tolvana, can read
 * the file.
 */
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVariant>

namespace {

QStringList candidatePaths()
{
    QStringList paths;
    // When $TOLVANA_CONFIG is set and not empty it is the only candidate, so neither the home file
    // nor the shared file is consulted.
    const QString fromEnvironment = qEnvironmentVariable("TOLVANA_CONFIG");
    if (!fromEnvironment.isEmpty())
        return {fromEnvironment};
    // The user's own file comes before the shared one, so it wins when both hold keys.
    paths << QDir::homePath() + QStringLiteral("/.config/tolvana/tolvana.conf");
    paths << Settings::sharedPath();
    return paths;
}

// The settings file as lines of "key=value" under "[section]" headers, read without
// quoting or escapes: a value is what follows the first "=", blanks around it dropped.
// The password alone keeps its blanks, since a password may hold any character. Lines
// starting with ";" or "#" are comments. Keys are named "section/key".
class IniFile
{
public:
    explicit IniFile(const QByteArray &text)
    {
        QString section;
        // A leading byte order mark is dropped so that it does not become part of the first
        // section name or key.
        const QByteArray byteOrderMark("\xEF\xBB\xBF");
        const QList<QByteArray> lines =
            (text.startsWith(byteOrderMark) ? text.mid(3) : text).split('\n');
        for (QByteArray line : lines) {
            // Lines are split on '\n' alone, so a CRLF file leaves '\r' at each line end; it is
            // chopped before anything else so that the untrimmed password value does not carry it.
            if (line.endsWith('\r'))
                line.chop(1);
            const QByteArray trimmed = line.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
                continue;
            // A header sets the section for the keys that follow; keys before any header get an
            // empty section and are stored as "/key".
            if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
                section = QString::fromUtf8(trimmed.mid(1, trimmed.size() - 2).trimmed());
                continue;
            }
            // The first '=' ends the key and any later '=' belongs to the value: "password=a=b"
            // gives "a=b".
            const int equals = line.indexOf('=');
            if (equals < 0)
                continue;
            const QString key =
                section + QLatin1Char('/') + QString::fromUtf8(line.left(equals).trimmed());
            const QByteArray value = line.mid(equals + 1);
            // A repeated key overwrites the earlier value, so the last occurrence in the file
            // wins.
            m_values.insert(key, QString::fromUtf8(key == rawKey ? value : value.trimmed()));
        }
    }

    bool contains(const QString &key) const { return m_values.contains(key); }
    bool isEmpty() const { return m_values.isEmpty(); }
    QVariant value(const QString &key, const QVariant &fallback = {}) const
    {
        const auto found = m_values.constFind(key);
        return found == m_values.cend() ? fallback : QVariant(*found);
    }

private:
    // Only this key skips trimming, which matches the writer, since it puts the password after
    // "password=" unchanged.
    static inline const QString rawKey = QStringLiteral("database/password");
    QHash<QString, QString> m_values;
};

QString required(const IniFile &ini, const QString &path, const QString &group, const QString &key)
{
    const QString fullKey = group + QLatin1Char('/') + key;
    // Only the key's presence is checked; a key with nothing after "=" passes with an empty value.
    if (!ini.contains(fullKey))
        throw SettingsError(QStringLiteral("Configuracao incompleta: falta a chave [%1] %2 no "
                                           "arquivo %3")
                                .arg(group, key, path));
    return ini.value(fullKey).toString();
}

int number(const IniFile &ini, const QString &path, const QString &key, int fallback, int lowest,
           int highest)
{
    const QString text = ini.value(key).toString();
    // A missing key and an empty value both give the fallback, so "port=" means 3306.
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    // Non-numeric text and values outside the inclusive bounds are both rejected. For example,
    // port=70000 fails the 65535 limit, and the message splits "database/port" back into section
    // "database" and key "port".
    if (!ok || value < lowest || value > highest)
        throw SettingsError(
            QStringLiteral("Valor invalido para a chave [%1] %2 no arquivo %3")
                .arg(key.section(QLatin1Char('/'), 0, 0), key.section(QLatin1Char('/'), 1), path));
    return value;
}

} // namespace

QString Settings::find()
{
    const QStringList paths = candidatePaths();
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        QFile file(path);
        // The shared file of a user outside the group tolvana counts as none: the user is
        // asked for their own (and told why).
        if (!file.open(QIODevice::ReadOnly)) {
            // When only $TOLVANA_CONFIG is tried, an unreadable file is still returned, so
            // loadFrom reports it as unreadable instead of locate reporting that no file exists.
            if (paths.size() == 1)
                return path;
            continue;
        }
        // A file with only comments, blank lines or headers yields no keys and is passed over for
        // the next candidate.
        if (IniFile(file.readAll()).isEmpty())
            continue;
        return path;
    }
    return {};
}

QString Settings::sharedPath()
{
    return QStringLiteral("/etc/tolvana/tolvana.conf");
}

QString Settings::userPath()
{
    // The candidate list always has at least one entry: the environment path when it is set,
    // otherwise the home file.
    return candidatePaths().constFirst();
}

QString Settings::locate()
{
    const QString path = find();
    if (!path.isEmpty())
        return path;
    const QStringList paths = candidatePaths();
    // The message lists every candidate searched, separated by commas.
    throw SettingsError(QStringLiteral("Arquivo de configuracao nao encontrado (procurado em: %1)")
                            .arg(paths.join(QStringLiteral(", "))));
}

Settings Settings::load()
{
    return loadFrom(locate());
}

Settings Settings::loadFrom(const QString &path)
{
    QFileInfo info(path);
    // Checked before opening so that a folder, or a file without read permission, gives the same
    // message as a failed open.
    if (!info.isFile() || !info.isReadable())
        throw SettingsError(
            QStringLiteral("Arquivo de configuracao nao pode ser lido: %1").arg(path));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsError(
            QStringLiteral("Arquivo de configuracao nao pode ser lido: %1").arg(path));
    const IniFile ini(file.readAll());

    Settings s;
    s.path = path;
    // Keys are checked in this order, so a file missing both host and password reports host.
    s.host = required(ini, path, QStringLiteral("database"), QStringLiteral("host"));
    s.port = number(ini, path, QStringLiteral("database/port"), 3306, 1, 65535);
    s.password = required(ini, path, QStringLiteral("database"), QStringLiteral("password"));
    s.timeoutSeconds = number(ini, path, QStringLiteral("database/timeout"), 30, 0, 86400);
    s.connectTimeoutSeconds =
        number(ini, path, QStringLiteral("database/connect_timeout"), 3, 1, 3600);
    // parseDatabaseHosts gets both the host text and the port; an empty optional is reported
    // against the host key.
    const auto hosts = parseDatabaseHosts(s.host, s.port);
    if (!hosts)
        throw SettingsError(
            QStringLiteral("Valor invalido para a chave [database] host no arquivo %1").arg(path));
    s.hosts = *hosts;
    s.reportsFolder = ini.value(QStringLiteral("reports/folder")).toString();
    s.updateServer = ini.value(QStringLiteral("update/server")).toString();
    s.updateKey = ini.value(QStringLiteral("update/key")).toString();
    s.traceStatements = ini.value(QStringLiteral("trace/statements"), false).toBool();
    // Passing the member's own initial value as the fallback keeps the struct's defaults when the
    // key is absent.
    s.printerA4 = ini.value(QStringLiteral("printers/a4"), s.printerA4).toString();
    s.printerEtiqueta =
        ini.value(QStringLiteral("printers/etiqueta"), s.printerEtiqueta).toString();
    s.printerPulseira =
        ini.value(QStringLiteral("printers/pulseira"), s.printerPulseira).toString();
    // The package's /etc/tolvana/tolvana.conf is meant for the group tolvana alone.
    const bool clinicGroup = info.group() == QLatin1String("tolvana");
    // World-readable always counts; group-readable counts only when the group is not tolvana. Mode
    // 0640 with group tolvana gives false, while the same mode with any other group gives true.
    s.readableByOthers = (info.permissions() & QFileDevice::ReadOther) ||
                         (!clinicGroup && (info.permissions() & QFileDevice::ReadGroup));
    return s;
}
