#pragma once

#include "scripteddialogs.h"

#include <QStringList>
#include <QTest>
#include <QVariant>
#include <functional>

// A screen that looks a patient up by the number typed into it, as a test drives and reads it.
struct PatientLookUp
{
    std::function<void(const QString &)> lookUp; // types the number and asks for it
    std::function<QStringList()> shown;          // the patient's data the screen shows
    std::function<QVariant()> sentNumber;        // what the statement was given as the number
    std::function<bool()> listOpen;              // whether the patient's data was read
};

// Looks up `first` (whose name `firstName` must show, so that what follows replaces it),
// then `number`: the screen shows `shown` and says `messages`, all as errors. A number that
// is looked up goes to the statement as an integer, as the statement compares it with the
// key, and only then is the data read.
inline void checkPatientLookUp(const PatientLookUp &screen, const ScriptedDialogs &dialogs,
                               const QString &first, const QString &firstName,
                               const QString &number, const QStringList &shown,
                               const QStringList &messages)
{
    screen.lookUp(first);
    QCOMPARE(screen.shown().first(), firstName);

    screen.lookUp(number);
    QCOMPARE(screen.shown(), shown);
    QCOMPARE(dialogs.texts(), messages);
    for (const ScriptedDialogs::Shown &box : dialogs.shown)
        QCOMPARE(box.kind, ScriptedDialogs::Shown::Error);
    if (messages.isEmpty()) {
        QCOMPARE(screen.sentNumber().typeId(), QMetaType::Int);
        QCOMPARE(screen.sentNumber().toInt(), number.toInt());
    }
    QCOMPARE(screen.listOpen(), messages.isEmpty());
}
