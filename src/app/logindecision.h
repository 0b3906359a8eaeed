#pragma once

#include <QString>
#include <QVariant>

// What a press of "ACESSAR" leads to, decided without a screen.
enum class LoginOutcome
{
    Refused,        // "Dados incorretos... tente novamente"
    FullMenu,       // profile "1"
    AttendanceOnly, // profile "2"
    NoChange        // right password, unknown profile: nothing happens
};

// Passwords compare exactly (case and blanks count). A professional without a stored
// password is refused: an empty password box must never open the program.
LoginOutcome decideLogin(const QVariant &storedPassword, const QString &typedPassword,
                         const QVariant &profile);
