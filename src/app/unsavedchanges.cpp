/*
 * Drives the exit question for screens with unsaved changes. holding collects the names of screens
 * whose holds() is true; question joins those names into one sentence; settle asks it and, on
 * Save, saves the holding screens in the given order, stopping at the first that does not report
 * success.
 */
#include "unsavedchanges.h"

#include "dialogs.h"
#include "handler.h"

QString UnsavedChanges::question(const QStringList &names)
{
    QString listed = names.value(0);
    // Uses ", " between names and " e " before the last one. For example,
    // {"Paciente","Convenio","Agenda"} gives "Paciente, Convenio e Agenda", and a single name
    // stands alone.
    for (int i = 1; i < names.size(); ++i)
        listed += (i == names.size() - 1 ? QStringLiteral(" e ") : QStringLiteral(", ")) + names[i];
    return QStringLiteral("Ha alteracoes nao gravadas em %1. Deseja gravar antes de sair?")
        .arg(listed);
}

QStringList UnsavedChanges::holding(const QList<Screen> &screens)
{
    QStringList names;
    for (const Screen &screen : screens)
        if (screen.holds())
            names << screen.name;
    return names;
}

bool UnsavedChanges::settle(const QList<Screen> &screens)
{
    const QStringList names = holding(screens);
    if (names.isEmpty())
        return true;
    switch (Dialogs::current().askToSave(question(names))) {
    case Dialogs::SaveChoice::Discard:
        return true;
    case Dialogs::SaveChoice::Cancel:
        return false;
    case Dialogs::SaveChoice::Save:
        break;
    }
    for (const Screen &screen : screens) {
        if (!screen.holds())
            continue;
        // stored starts false, so a save that never returns true through Handler::run counts as
        // not stored and keeps the program running.
        bool stored = false;
        Handler::run([&] { stored = screen.save(); });
        if (!stored) {
            // Screens after the failing one are left unsaved; the failing screen is brought to the
            // front.
            screen.show();
            return false;
        }
    }
    return true;
}
