/*
 * Builds and writes a publication. describe lists every file under a folder, hidden files and
 * subfolders included, with its size, SHA-256 and executable bit, sorted by relative path. write
 * copies those files under webRoot/administracao/tolvana and then writes the signed Tolvana.INF.
 * Each failure throws std::runtime_error through fail, carrying a Portuguese message.
 */
#include "publication.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        fail(QStringLiteral("nao foi possivel ler %1").arg(path));
    return hash.result();
}

// Creates the parent folders, then writes through QSaveFile. The target is replaced only on
// commit, so a failed write leaves any previous file in place.
void writeFile(const QString &path, const QByteArray &data, QFile::Permissions permissions)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() ||
        !file.setPermissions(permissions) || !file.commit())
        fail(QStringLiteral("nao foi possivel gravar %1").arg(path));
}

} // namespace

namespace Publication {

ControlFile describe(const QString &folder, const QString &version, int validDays)
{
    if (validDays < 1)
        fail(QStringLiteral("a validade deve ser de pelo menos 1 dia"));
    // Absolute, so that the paths found below come out relative to the folder itself.
    const QDir root(QFileInfo(folder).absoluteFilePath());
    if (!root.exists())
        fail(QStringLiteral("a pasta %1 nao existe").arg(folder));
    ControlFile control;
    control.version = version;
    const QDateTime now = QDateTime::currentDateTime();
    control.date = now.date();
    // Seconds are dropped to match the HH:mm format. For example, 14:07:59 becomes 14:07, and with
    // 7 valid days the file expires seven days later at 14:07.
    control.time = QTime(now.time().hour(), now.time().minute());
    control.expires = QDateTime(control.date, control.time).addDays(validDays);
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths.append(root.relativeFilePath(it.next()));
    // Sorting makes the file order, and so the [fileN] numbering, independent of the directory
    // iteration order.
    paths.sort();
    for (const QString &path : std::as_const(paths)) {
        const QFileInfo info(root.filePath(path));
        control.files.append({path, info.size(), sha256Of(info.filePath()), info.isExecutable()});
    }
    // A folder with no files is refused rather than published empty.
    if (control.files.isEmpty())
        fail(QStringLiteral("a pasta %1 nao tem arquivos").arg(folder));
    return control;
}

void write(const ControlFile &control, const QString &folder, const QString &webRoot,
           const QByteArray &secretKey)
{
    const QString published = webRoot + QStringLiteral("/administracao/tolvana");
    for (const UpdateFile &file : control.files) {
        QFile source(QDir(folder).filePath(file.path));
        if (!source.open(QIODevice::ReadOnly))
            fail(QStringLiteral("nao foi possivel ler %1").arg(source.fileName()));
        // Copies keep the relative path, so the served tree mirrors the source folder; each copy
        // is readable by all and writable by its owner.
        writeFile(published + QLatin1Char('/') + file.path, source.readAll(),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // The control file last, so that a workstation never sees it before its files.
    writeFile(published + QStringLiteral("/Tolvana.INF"), control.signedText(secretKey),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

QByteArray readKeyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("nao foi possivel ler a chave %1").arg(path));
    // The key is the whole file's trimmed text decoded from Base64.
    return QByteArray::fromBase64(file.readAll().trimmed());
}

void writeKeyFile(const QString &path, const QByteArray &key, bool secret)
{
    // An existing secret key file is never replaced, and the secret key is readable only by its
    // owner. The public key file is overwritten freely and readable by all.
    if (secret && QFileInfo::exists(path))
        fail(QStringLiteral("%1 ja existe; nao foi substituida").arg(path));
    writeFile(path, key.toBase64() + '\n',
              secret ? QFile::ReadOwner | QFile::WriteOwner
                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

} // namespace Publication
