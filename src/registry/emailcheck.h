#pragma once

#include <QString>

// The e-mail test of the professional registry, on a copy of the text: blanks and control
// characters around it are ignored; there must be an "@" after at least one character, and
// the part after the first "@" must be free of blanks and have at least two characters
// before its first full stop. Nothing before the "@" is tested, nor a second "@".
bool ValidarEmail(const QString &text);
