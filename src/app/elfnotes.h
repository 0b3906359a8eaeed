#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Looks in the note sections of an ELF file, or in its note segments when it has no section
// headers, for the first note of that owner and type, and returns its descriptor. Only files
// of this machine's word size and byte order are read, as the program reads its own file;
// other files, and files whose headers point outside themselves, give no note.
std::optional<QByteArray> findElfNote(const QString &path, QByteArrayView owner, quint32 type);
