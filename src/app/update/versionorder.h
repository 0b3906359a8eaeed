#pragma once

#include <QString>

// Version texts are "major.minor.release.build" (fewer parts allowed); the order is numeric
// part by part, a missing part counting as 0, so 20.12.21.10 is newer than 20.12.21.9.
bool isVersionText(const QString &text);
// Negative, zero or positive as a is older than, the same as or newer than b. Both must be
// version texts; an empty text (a build without a version record) counts as 0.
int compareVersions(const QString &a, const QString &b);
