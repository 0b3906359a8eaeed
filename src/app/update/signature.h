#pragma once

#include <QByteArray>

// Ed25519 signatures (libsodium). Keys travel as Base64 text: the public key in each
// workstation's settings file, the secret key in a file that only the publisher holds.
namespace Signature {

struct KeyPair
{
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes
};

KeyPair generate();
// A detached 64-byte signature of message; secretKey must be 64 bytes.
QByteArray sign(const QByteArray &message, const QByteArray &secretKey);
// False for a signature or key of the wrong size as well as for one that does not match.
bool verify(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);
// The public key held inside a secret key.
QByteArray publicKeyOf(const QByteArray &secretKey);

} // namespace Signature
