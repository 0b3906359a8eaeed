#pragma once

#include <QString>
#include <QtGlobal>

// Parts of the program built as shared modules of their own and loaded on first use, so that
// the libraries only they need (Qt Multimedia for the camera, Qt Network for the update
// check) cost nothing before the login is shown. A module lives under lib/tolvana beside the
// program's folder once installed; in a build, where CMake put it.
namespace ProgramModule {

// The address of the exported function `entry` of the module file `fileName` (for example
// "tolvana-camera.so"). The module is loaded once and stays for the life of the process: its
// objects may outlive any one window. Null when it cannot be loaded; *error then says why.
QFunctionPointer resolve(const QString &fileName, const char *entry, QString *error = nullptr);

} // namespace ProgramModule
