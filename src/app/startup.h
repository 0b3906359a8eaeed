#pragma once

#include <QString>
#include <functional>

class QApplication;
class Tf_prin_tolvana;
struct Settings;

namespace Startup {

// The program once its command line is answered: settings (asked for on a first start),
// the connection, the main window shown maximized with the login in front, then the event
// loop; returns the exit code. `beforeShow` sees the window just before it is shown (the
// start-up benchmark watches the login's first paint from there).
int run(QApplication &app, const std::function<void(Tf_prin_tolvana &)> &beforeShow = {});

// The interface is Portuguese: a C or POSIX system locale falls back to pt_BR, so dates
// read dd/mm/yyyy. The window font is Tahoma 11 px bold.
void applyLocaleAndFont(QApplication &app);

// The "Application Error" box of a failed start: the error's kind, where it arose and its
// message. Also written to standard error; TOLVANA_UNATTENDED=1 skips the box.
void showApplicationError(const QString &kind, const QString &where, const QString &message);

// The warning for a settings file that other users can read, or an empty text.
QString settingsWarning(const Settings &settings);
// Writes that warning to standard error now and shows it once in a message box when the
// event loop starts, that is after the main window has appeared (TOLVANA_UNATTENDED=1
// skips the box).
void warnAboutSettings(const Settings &settings);

} // namespace Startup
