#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

// One program file of a publication, named by its path inside the program's folder.
struct UpdateFile
{
    QString path;
    qint64 size = 0;
    QByteArray sha256; // 32 bytes
    bool executable = false;
};

// The control file Tolvana.INF that announces a version: INI sections, then an Ed25519
// signature over every byte before the "[signature]" line (format in the README).
struct ControlFile
{
    QString version;
    QDate date; // of the publication, in the clinic's local time, as is expires
    QTime time;
    // After this the file is refused: a signed file replayed later cannot pass for the
    // newest publication. The publisher signs it again (republishes) before then.
    QDateTime expires;
    QList<UpdateFile> files;
    QString whatsNew;
    QString licence;
    bool silentRestart = false;

    // The text to be signed: every section but the signature.
    QByteArray body() const;
    // body() followed by its signature made with the secret key.
    QByteArray signedText(const QByteArray &secretKey) const;

    // Reads a control file and checks its signature with the public key; throws
    // UpdateRefused when it is unsigned, badly signed, changed after signing, malformed, or
    // names a path that leaves the program's folder.
    // A file without an expiry (written by an older publisher) is refused as malformed.
    static ControlFile read(const QByteArray &text, const QByteArray &publicKey);
    // Throws UpdateRefused when the file has expired at now.
    void refuseIfExpired(const QDateTime &now) const;
};

// A path relative to the program's folder that stays inside it: no "..", no absolute or
// drive path, no backslash, no empty part.
bool staysInsideProgramFolder(const QString &path);
