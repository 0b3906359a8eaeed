#pragma once

class QCoreApplication;

namespace Translations {

// Loads Qt's own Brazilian Portuguese texts, so that the standard buttons, the print dialog
// and the preview's toolbar speak the language of the rest of the program, whatever the
// workstation's locale. Returns false, leaving Qt's English, when they are not installed.
bool install(QCoreApplication &app);

} // namespace Translations
