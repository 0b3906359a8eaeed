#pragma once

#include "dialogs.h"

#include <QList>
#include <QStringList>

// Records every message and answers questions from a queue (Cancel when it runs dry).
// Installs itself for its lifetime.
class ScriptedDialogs final : public Dialogs
{
public:
    struct Shown
    {
        enum Kind
        {
            Inform,
            Error,
            Ask,
            Notice,
            AskToSave
        } kind;
        QString text;
        Buttons buttons = Buttons::Ok; // questions only
        bool withIcon = false;         // questions only
        // Questions only: the button that Enter presses, when the question names one.
        std::optional<Answer> defaultAnswer;
    };

    ScriptedDialogs() { Dialogs::install(this); }
    ~ScriptedDialogs() override { Dialogs::install(nullptr); }

    void inform(const QString &text) override
    {
        shown.append({Shown::Inform, text, Buttons::Ok, false, std::nullopt});
    }
    void error(const QString &text) override
    {
        shown.append({Shown::Error, text, Buttons::Ok, false, std::nullopt});
    }
    Answer ask(const QString &text, Buttons buttons, bool withIcon,
               std::optional<Answer> defaultAnswer) override
    {
        shown.append({Shown::Ask, text, buttons, withIcon, defaultAnswer});
        return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    }

    SaveChoice askToSave(const QString &text) override
    {
        shown.append({Shown::AskToSave, text, Buttons::Ok, true, std::nullopt});
        return saveChoices.isEmpty() ? SaveChoice::Cancel : saveChoices.takeFirst();
    }

    void notice(const QString &text, QWidget *) override
    {
        shown.append({Shown::Notice, text, Buttons::Ok, false, std::nullopt});
    }

    QStringList texts() const
    {
        QStringList all;
        for (const Shown &s : shown)
            all.append(s.text);
        return all;
    }
    void clear() { shown.clear(); }

    QList<Shown> shown;
    QList<Answer> answers;
    QList<SaveChoice> saveChoices; // for askToSave
};
