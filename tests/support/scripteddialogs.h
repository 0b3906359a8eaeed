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

    // Text boxes and lists are recorded apart from the messages and questions: each asked
    // text is answered from `typed` (as if OK were pressed on what it offered when that runs
    // dry), each list from `chosen` (Cancel when it runs dry).
    std::optional<QString> askText(const QString &text, const QString &initial, int) override
    {
        prompts.append(text);
        return typed.isEmpty() ? std::optional<QString>(initial) : typed.takeFirst();
    }
    std::optional<int> choose(const QString &text, const QStringList &items) override
    {
        prompts.append(text);
        offered.append(items);
        return chosen.isEmpty() ? std::nullopt : chosen.takeFirst();
    }

    QStringList texts() const
    {
        QStringList all;
        for (const Shown &s : shown)
            all.append(s.text);
        return all;
    }
    void clear()
    {
        shown.clear();
        prompts.clear();
        offered.clear();
    }

    QList<Shown> shown;
    QList<Answer> answers;
    QList<SaveChoice> saveChoices; // for askToSave
    QStringList prompts;               // of askText and choose, in order
    QList<QStringList> offered;        // the items of each choose
    QList<std::optional<QString>> typed; // for askText
    QList<std::optional<int>> chosen;  // for choose
};
