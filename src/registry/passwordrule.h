#pragma once

#include <QString>

// A new login password is typed twice; both boxes empty keep the stored one.
enum class PasswordCheck
{
    Unchanged, // both empty
    Mismatch,  // the two boxes differ
    Blank,     // blanks only: the server compares it equal to no password at all
    TooLong,   // more characters than senha_prof holds
    Ok
};

// senha_prof is VARCHAR(10): ten characters, counted as the server does (code points).
inline constexpr int maxPasswordLength = 10;

PasswordCheck checkPassword(const QString &typed, const QString &repeated);
// What the user is told; empty for Unchanged and Ok.
QString passwordMessage(PasswordCheck check);
