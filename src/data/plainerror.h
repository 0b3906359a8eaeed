#pragma once

#include <QString>
#include <exception>

// What the user reads about an error: the database's, its connector's and the libraries'
// own texts are English and technical, so they become a plain sentence in Portuguese and
// their words go to the log (category tolvana.error) for whoever looks into it.
namespace PlainError {

// The text for the error box of an uncaught error.
QString of(const std::exception &error);

// The words of a server or library, kept when they are already plain (the program's own
// Portuguese sentences), with any technical part cut out; otherwise the sentence for `code`,
// a server or connector error number (0 when there is none).
QString plain(const QString &text, unsigned code = 0);

// Technical English: words of a server, a connector or a library, not of the program.
bool isTechnical(const QString &text);

} // namespace PlainError
