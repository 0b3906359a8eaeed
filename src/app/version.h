#pragma once

#include <QString>

// The version text, "major.minor.release.build", of the running executable's version record;
// empty when the file carries none.
QString pegaversao();

// The same for any executable file; empty when it has no readable version record.
QString versionTextOf(const QString &executablePath);
