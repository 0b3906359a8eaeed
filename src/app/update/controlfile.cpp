/*
 * Writes and reads the signed control file. body serialises the fields into INI-like sections, and
 * signedText appends a [signature] section carrying an Ed25519 signature of exactly those bytes.
 * read cuts the text at that header and verifies the signature over the body before parsing
 * anything. It then turns the sections into a ControlFile, throwing UpdateRefused for a bad
 * version, date, expiry or file entry, or a repeated path.
 */
#include "controlfile.h"

#include "signature.h"
#include "updaterefused.h"
#include "versionorder.h"

#include <QHash>

namespace {

// The header only counts at the very start of the text or right after a line break, so
// "[signature]" inside a value never splits the body.
const QByteArray signatureHeader("[signature]");
const QString dateFormat = QStringLiteral("dd/MM/yyyy");
const QString timeFormat = QStringLiteral("HH:mm");

// Keeps entries in file order and allows repeated keys. value returns the first match, or an empty
// string when the key is missing, so has is the only way to tell an absent key from an empty
// value.
struct Section
{
    QString name;
    QList<std::pair<QString, QString>> entries;

    QString value(const QString &key) const
    {
        for (const auto &[k, v] : entries)
            if (k == key)
                return v;
        return {};
    }
    bool has(const QString &key) const
    {
        for (const auto &entry : entries)
            if (entry.first == key)
                return true;
        return false;
    }
};

// Every format error is thrown as UpdateRefused with the same "arquivo de controle invalido"
// wording.
[[noreturn]] void invalid(const QString &what)
{
    throw UpdateRefused(QStringLiteral("arquivo de controle invalido (%1).").arg(what));
}

// Accepts both LF and CRLF endings. A trailing line break yields a final empty line, which callers
// skip.
QList<QByteArray> linesOf(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// Blank lines and lines starting with ';' or '#' are skipped, and "[name]" opens a section. A key
// line before any section, or one without '=', refuses the whole file. Only the first '=' splits,
// so "line=a=b" gives key "line" and value "a=b".
QList<Section> sectionsOf(const QByteArray &body)
{
    QList<Section> sections;
    for (const QByteArray &line : linesOf(body)) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            sections.append({QString::fromUtf8(trimmed.mid(1, trimmed.size() - 2)), {}});
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || sections.isEmpty())
            invalid(QStringLiteral("linha sem secao ou sem '=': %1").arg(QString::fromUtf8(line)));
        sections.last().entries.append({QString::fromUtf8(line.left(equals).trimmed()),
                                        QString::fromUtf8(line.mid(equals + 1).trimmed())});
    }
    return sections;
}

QByteArray signatureOf(const QByteArray &text, QByteArray *body)
{
    // For example, in "a\n[signature]" the search finds the line break at 1, so at becomes 2 and
    // the body is "a\n", its last line break included.
    qsizetype at = text.startsWith(signatureHeader) ? 0 : text.indexOf("\n" + signatureHeader);
    if (at < 0)
        throw UpdateRefused(QStringLiteral("o arquivo de controle nao esta assinado."));
    if (at > 0)
        ++at; // the body keeps its last line break
    *body = text.left(at);
    QByteArray signature;
    // The first element of lines is whatever follows "[signature]" on the header line itself.
    const QList<QByteArray> lines = linesOf(text.mid(at + signatureHeader.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        // Text on the header line after "[signature]" is refused; blank lines further down are
        // allowed.
        if (i == 0 ? !line.isEmpty() : false)
            invalid(QStringLiteral("texto depois de [signature]"));
        if (line.isEmpty())
            continue;
        // Exactly one line is accepted: any other text, or a second ed25519= line, refuses the
        // file.
        if (!line.startsWith("ed25519=") || !signature.isEmpty())
            invalid(QStringLiteral("secao [signature] deve ter uma linha ed25519="));
        // mid(8) drops the eight characters of "ed25519=".
        signature = line.mid(8);
    }
    if (signature.isEmpty())
        throw UpdateRefused(QStringLiteral("o arquivo de controle nao esta assinado."));
    const auto decoded =
        QByteArray::fromBase64Encoding(signature, QByteArray::AbortOnBase64DecodingErrors);
    // Any Base64 decoding error, or a decoded length other than 64 bytes, makes the signature
    // malformed.
    if (!decoded || decoded.decoded.size() != 64)
        throw UpdateRefused(QStringLiteral("a assinatura do arquivo de controle esta malformada."));
    return decoded.decoded;
}

// Joins every "line" entry in order with line breaks and ignores other keys; this is the reverse
// of appendText.
QString textOf(const Section &section)
{
    QStringList lines;
    for (const auto &[key, value] : section.entries)
        if (key == QLatin1String("line"))
            lines.append(value);
    return lines.join(QLatin1Char('\n'));
}

// Writes one "line=" entry per line of text, each trimmed, so leading and trailing spaces of a
// line do not survive a round trip. Empty text writes no section, and read then leaves the field
// empty.
void appendText(QByteArray &out, const char *section, const QString &text)
{
    if (text.isEmpty())
        return;
    out += QByteArray("[") + section + "]\n";
    for (const QString &line : text.split(QLatin1Char('\n')))
        out += "line=" + line.trimmed().toUtf8() + '\n';
}

} // namespace

void ControlFile::refuseIfExpired(const QDateTime &now) const
{
    // The file is refused at the expiry minute itself, not only after it.
    if (now >= expires)
        throw UpdateRefused(
            QStringLiteral("o arquivo de controle da versao %1 expirou em %2; o publicador "
                           "precisa publica-la de novo.")
                .arg(version, expires.toString(dateFormat + QLatin1Char(' ') + timeFormat)));
}

// Refuses empty and absolute paths, backslashes, ':' and NUL, and any empty, "." or ".." segment.
// For example, "a//b", "a/" and "../x" fail, while "lib/x.so" passes.
bool staysInsideProgramFolder(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) ||
        path.contains(QLatin1Char(':')) || path.contains(QChar(0)))
        return false;
    for (const QString &part : path.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

// Writes fields in a fixed order, with files numbered from [file1] and hashes in hex. The expiry
// is written only when valid, yet read refuses a body without it.
QByteArray ControlFile::body() const
{
    QByteArray out;
    out += "[update]\n";
    out += "version=" + version.toUtf8() + '\n';
    out += "date=" + date.toString(dateFormat).toUtf8() + '\n';
    out += "time=" + time.toString(timeFormat).toUtf8() + '\n';
    if (expires.isValid()) {
        out += "expiredate=" + expires.date().toString(dateFormat).toUtf8() + '\n';
        out += "expiretime=" + expires.time().toString(timeFormat).toUtf8() + '\n';
    }
    out += QByteArray("silentrestart=") + (silentRestart ? "1" : "0") + '\n';
    for (qsizetype i = 0; i < files.size(); ++i) {
        const UpdateFile &file = files[i];
        out += "[file" + QByteArray::number(i + 1) + "]\n";
        out += "path=" + file.path.toUtf8() + '\n';
        out += "size=" + QByteArray::number(file.size) + '\n';
        out += "sha256=" + file.sha256.toHex() + '\n';
        out += QByteArray("executable=") + (file.executable ? "1" : "0") + '\n';
    }
    appendText(out, "whatsnew", whatsNew);
    appendText(out, "licence", licence);
    return out;
}

QByteArray ControlFile::signedText(const QByteArray &secretKey) const
{
    const QByteArray text = body();
    // The header follows body()'s final line break directly, which is exactly where signatureOf
    // cuts the body, so the verified bytes equal the signed ones.
    return text + signatureHeader + "\ned25519=" + Signature::sign(text, secretKey).toBase64() +
           '\n';
}

ControlFile ControlFile::read(const QByteArray &text, const QByteArray &publicKey)
{
    QByteArray body;
    const QByteArray signature = signatureOf(text, &body);
    // Verification comes before sectionsOf, so no byte outside the signed body reaches the parser.
    if (!Signature::verify(body, signature, publicKey))
        throw UpdateRefused(QStringLiteral("a assinatura do arquivo de controle nao confere "
                                           "(arquivo alterado depois de assinado ou assinado "
                                           "com outra chave)."));

    ControlFile control;
    bool seenUpdate = false;
    // Sections are handled in file order. Unknown names are ignored, a second [update] overwrites
    // the first, and any name starting with "file" counts as a file entry.
    for (const Section &section : sectionsOf(body)) {
        if (section.name == QLatin1String("update")) {
            seenUpdate = true;
            control.version = section.value(QStringLiteral("version"));
            if (!isVersionText(control.version))
                invalid(QStringLiteral("versao '%1'").arg(control.version));
            control.date = QDate::fromString(section.value(QStringLiteral("date")), dateFormat);
            control.time = QTime::fromString(section.value(QStringLiteral("time")), timeFormat);
            if (!control.date.isValid() || !control.time.isValid())
                invalid(QStringLiteral("data dd/mm/aaaa ou hora hh:mm"));
            // Presence is checked by key, so a missing expiry gets its own message instead of
            // failing later as an unparsable empty value.
            if (!section.has(QStringLiteral("expiredate")) ||
                !section.has(QStringLiteral("expiretime")))
                invalid(QStringLiteral("sem validade expiredate e expiretime; publique de novo "
                                       "com o tolvana-publish atual"));
            control.expires = QDateTime(
                QDate::fromString(section.value(QStringLiteral("expiredate")), dateFormat),
                QTime::fromString(section.value(QStringLiteral("expiretime")), timeFormat));
            if (!control.expires.isValid())
                invalid(QStringLiteral("validade expiredate dd/mm/aaaa ou expiretime hh:mm"));
            // Anything but "1", including a missing key, means no silent restart.
            control.silentRestart = section.value(QStringLiteral("silentrestart")) == u"1";
        } else if (section.name.startsWith(QLatin1String("file"))) {
            UpdateFile file;
            file.path = section.value(QStringLiteral("path"));
            bool sizeOk = false;
            // sizeOk is false for a missing or non-numeric size; negative sizes are refused just
            // below.
            file.size = section.value(QStringLiteral("size")).toLongLong(&sizeOk);
            file.sha256 = QByteArray::fromHex(section.value(QStringLiteral("sha256")).toLatin1());
            file.executable = section.value(QStringLiteral("executable")) == u"1";
            // The decoded hash must be exactly 32 bytes, the length of a SHA-256 digest.
            if (!section.has(QStringLiteral("path")) || !sizeOk || file.size < 0 ||
                file.sha256.size() != 32)
                invalid(
                    QStringLiteral("secao [%1] precisa de path, size e sha256").arg(section.name));
            if (!staysInsideProgramFolder(file.path))
                throw UpdateRefused(
                    QStringLiteral("o caminho '%1' sai da pasta do programa.").arg(file.path));
            // Paths are compared as written against the files already accepted, so a repeat
            // anywhere in the file is refused.
            for (const UpdateFile &other : std::as_const(control.files))
                if (other.path == file.path)
                    invalid(QStringLiteral("arquivo '%1' repetido").arg(file.path));
            control.files.append(file);
        } else if (section.name == QLatin1String("whatsnew")) {
            control.whatsNew = textOf(section);
        } else if (section.name == QLatin1String("licence")) {
            control.licence = textOf(section);
        }
    }
    // A file with only file or text sections, and no [update], is refused.
    if (!seenUpdate)
        invalid(QStringLiteral("falta a secao [update]"));
    return control;
}
