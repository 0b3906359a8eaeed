#include "settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

QStringList candidatePaths()
{
    QStringList paths;
    const QString fromEnvironment = qEnvironmentVariable("TOLVANA_CONFIG");
    if (!fromEnvironment.isEmpty())
        return {fromEnvironment};
    paths << QDir::homePath() + QStringLiteral("/.config/tolvana/tolvana.conf");
    paths << QStringLiteral("/etc/tolvana/tolvana.conf");
    return paths;
}

QString required(const QSettings &ini, const QString &path, const QString &group,
                 const QString &key)
{
    const QString fullKey = group + QLatin1Char('/') + key;
    if (!ini.contains(fullKey))
        throw SettingsError(QStringLiteral("Configuracao incompleta: falta a chave [%1] %2 no "
                                           "arquivo %3")
                                .arg(group, key, path));
    return ini.value(fullKey).toString();
}

} // namespace

QString Settings::locate()
{
    const QStringList paths = candidatePaths();
    for (const QString &path : paths)
        if (QFileInfo::exists(path))
            return path;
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
    if (!info.isFile() || !info.isReadable())
        throw SettingsError(
            QStringLiteral("Arquivo de configuracao nao pode ser lido: %1").arg(path));

    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw SettingsError(QStringLiteral("Arquivo de configuracao invalido: %1").arg(path));

    Settings s;
    s.path = path;
    s.host = required(ini, path, QStringLiteral("database"), QStringLiteral("host"));
    const QString port = required(ini, path, QStringLiteral("database"), QStringLiteral("port"));
    bool ok = false;
    s.port = port.toInt(&ok);
    if (!ok || s.port <= 0 || s.port > 65535)
        throw SettingsError(QStringLiteral("Valor invalido para a chave [database] port no "
                                           "arquivo %1")
                                .arg(path));
    s.password = required(ini, path, QStringLiteral("database"), QStringLiteral("password"));
    s.reportsFolder = ini.value(QStringLiteral("reports/folder")).toString();
    s.updateServer = ini.value(QStringLiteral("update/server")).toString();
    s.traceStatements = ini.value(QStringLiteral("trace/statements"), false).toBool();
    s.printerA4 = ini.value(QStringLiteral("printers/a4"), s.printerA4).toString();
    s.printerEtiqueta =
        ini.value(QStringLiteral("printers/etiqueta"), s.printerEtiqueta).toString();
    s.printerPulseira =
        ini.value(QStringLiteral("printers/pulseira"), s.printerPulseira).toString();
    s.readableByOthers = info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return s;
}
