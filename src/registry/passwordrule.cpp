/*
 * Classifies the two typed passwords in a fixed order: both empty, different, blank only, too
 * long. Each failing result is mapped to the message shown to the user.
 */
#include "passwordrule.h"

#include <QList>

PasswordCheck checkPassword(const QString &typed, const QString &repeated)
{
    // This is checked first, so two empty boxes give Unchanged rather than Blank.
    if (typed.isEmpty() && repeated.isEmpty())
        return PasswordCheck::Unchanged;
    if (typed != repeated)
        return PasswordCheck::Mismatch;
    if (typed.trimmed().isEmpty())
        return PasswordCheck::Blank;
    // The length is counted in code points. For example, ten emoji take 20 UTF-16 units but count
    // as 10 and pass.
    if (typed.toUcs4().size() > maxPasswordLength)
        return PasswordCheck::TooLong;
    return PasswordCheck::Ok;
}

QString passwordMessage(PasswordCheck check)
{
    switch (check) {
    case PasswordCheck::Mismatch:
        return QStringLiteral("As duas senhas digitadas nao conferem. Digite a nova senha duas "
                              "vezes.");
    case PasswordCheck::Blank:
        return QStringLiteral("A senha nao pode ser feita so de espacos em branco. Digite uma "
                              "senha com letras ou numeros.");
    case PasswordCheck::TooLong:
        return QStringLiteral("A senha pode ter no maximo %1 caracteres.").arg(maxPasswordLength);
    case PasswordCheck::Unchanged:
    case PasswordCheck::Ok:
        break;
    }
    return {};
}
