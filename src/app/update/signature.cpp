/*
 * Wraps libsodium's Ed25519 detached signatures for QByteArray keys and messages. Each entry point
 * first initialises the library, then checks buffer sizes against libsodium's constants before
 * passing raw pointers. Signing and deriving a public key throw on a secret key of the wrong size,
 * whereas verification turns a bad size into a plain false.
 */
#include "signature.h"

#include <sodium.h>

#include <stdexcept>

namespace {

void initialise()
{
    // Safe to call again; fails only when the system has no source of randomness.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium nao pode ser iniciada");
}

// Reinterprets the QByteArray's own storage for libsodium's unsigned-char API, so the pointer is
// valid only while data is unchanged.
const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

} // namespace

namespace Signature {

KeyPair generate()
{
    initialise();
    KeyPair pair;
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char *>(pair.secretKey.data()));
    return pair;
}

QByteArray sign(const QByteArray &message, const QByteArray &secretKey)
{
    initialise();
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES)
        throw std::runtime_error("chave privada invalida");
    // Sized exactly to a signature and left uninitialised because crypto_sign_detached writes
    // every byte; the nullptr means the written length is not reported.
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         bytes(message), message.size(), bytes(secretKey));
    return signature;
}

bool verify(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey)
{
    initialise();
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(bytes(signature), bytes(message), message.size(),
                                       bytes(publicKey)) == 0;
}

QByteArray publicKeyOf(const QByteArray &secretKey)
{
    initialise();
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES)
        throw std::runtime_error("chave privada invalida");
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char *>(publicKey.data()),
                                 bytes(secretKey));
    return publicKey;
}

} // namespace Signature
