#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The way out with registry changes not yet saved: ask "Salvar / Descartar / Cancelar".
namespace UnsavedChanges {

struct Screen
{
    QString name;                // as the question names it: "Paciente"
    std::function<bool()> holds; // a row being edited or changes pending
    std::function<bool()> save;  // true when everything was stored
    std::function<void()> show;  // brings the screen to the front
};

// "Ha alteracoes nao gravadas em Paciente e Convenio. Deseja gravar antes de sair?"
QString question(const QStringList &names);

// The names of the screens that hold unsaved changes, in the order given.
QStringList holding(const QList<Screen> &screens);

// Asks when a screen holds unsaved changes. True when the program may end: nothing unsaved,
// "Descartar", or "Salvar" with everything stored. A save that did not store everything
// leaves its screen in front, its message shown, and the program running.
bool settle(const QList<Screen> &screens);

} // namespace UnsavedChanges
