#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Every message box and question of the program goes through this interface, so that
// tests can answer them without a modal dialog ever blocking.
class Dialogs
{
public:
    enum class Answer
    {
        Ok,
        Cancel,
        Yes,
        No
    };
    enum class Buttons
    {
        Ok,
        OkCancel,
        YesCancel,
        YesNo
    };

    virtual ~Dialogs() = default;

    // A plain message box with an OK button (input problems, notices).
    virtual void inform(const QString &text) = 0;
    // A message box with an error icon and an OK button.
    virtual void error(const QString &text) = 0;
    // A question; returns the button pressed. `defaultAnswer`, when given, is the button
    // that Enter presses (a question whose Yes loses something defaults to No).
    virtual Answer ask(const QString &text, Buttons buttons, bool withIcon = true,
                       std::optional<Answer> defaultAnswer = std::nullopt) = 0;

    // Unsaved changes on the way out: "Salvar", "Descartar" or "Cancelar". One that cannot
    // ask keeps everything as it is.
    enum class SaveChoice
    {
        Save,
        Discard,
        Cancel
    };
    virtual SaveChoice askToSave(const QString &) { return SaveChoice::Cancel; }

    // A line of text (at most `maxLength` characters, 0: any), `initial` in the box: none
    // when the user cancels; an empty line is an answer. One that cannot ask cancels.
    virtual std::optional<QString> askText(const QString &text, const QString &initial = {},
                                           int maxLength = 0)
    {
        Q_UNUSED(text);
        Q_UNUSED(initial);
        Q_UNUSED(maxLength);
        return std::nullopt;
    }
    // One of `items` by its index, the first one offered: none when the user cancels.
    virtual std::optional<int> choose(const QString &text, const QStringList &items)
    {
        Q_UNUSED(text);
        Q_UNUSED(items);
        return std::nullopt;
    }

    // A short notice beside `near` that asks for nothing and takes no focus, so that typing
    // goes on (a text cut to its field). Nothing by default.
    virtual void notice(const QString &text, QWidget *near)
    {
        Q_UNUSED(text);
        Q_UNUSED(near);
    }

    // The implementation in force; production starts with MessageBoxDialogs.
    static Dialogs &current();
    // Installs a replacement (tests); passing nullptr restores the message boxes.
    static void install(Dialogs *dialogs);
    // Parent for the boxes that the production implementation shows.
    static void setParentWindow(QWidget *window);
};
