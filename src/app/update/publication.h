#pragma once

#include "controlfile.h"

#include <QString>

// What the clinic's web server serves for one version: the control file and every file of a
// program folder under /administracao/tolvana/.
namespace Publication {

// How long a publication stays valid unless the publisher says otherwise.
constexpr int defaultValidDays = 7;

// The control file of every file under folder (subfolders included), unsigned, published
// now and valid for validDays.
ControlFile describe(const QString &folder, const QString &version,
                     int validDays = defaultValidDays);

// Writes webRoot/administracao/tolvana/Tolvana.INF signed with secretKey and copies the
// files beside it; throws std::runtime_error with the reason when it cannot.
void write(const ControlFile &control, const QString &folder, const QString &webRoot,
           const QByteArray &secretKey);

// Key files hold the key as one line of Base64 text.
QByteArray readKeyFile(const QString &path);
void writeKeyFile(const QString &path, const QByteArray &key, bool secret);

} // namespace Publication
