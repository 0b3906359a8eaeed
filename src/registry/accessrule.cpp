#include "accessrule.h"

bool AccessRules::takesFullMenuAway(bool wasActive, bool wasFullMenu, bool active, bool fullMenu)
{
    return wasActive && wasFullMenu && !(active && fullMenu);
}

AccessVerdict AccessRules::decide(const AccessChange &change)
{
    if (change.self && !change.active)
        return AccessVerdict::SelfDeactivation;
    if (change.self && !change.fullMenu)
        return AccessVerdict::SelfDemotion;
    if (takesFullMenuAway(change.wasActive, change.wasFullMenu, change.active, change.fullMenu) &&
        change.otherFullMenuUsers <= 0)
        return change.active ? AccessVerdict::LastDemotion : AccessVerdict::LastDeactivation;
    if (change.active && !change.hasPassword)
        return AccessVerdict::NoPassword;
    return AccessVerdict::Allowed;
}

QString AccessRules::message(AccessVerdict verdict, const QString &name)
{
    switch (verdict) {
    case AccessVerdict::Allowed:
        break;
    case AccessVerdict::NoPassword:
        return QStringLiteral("%1 nao tem senha: digite a nova senha duas vezes para ativar o "
                              "acesso. Nada foi gravado.")
            .arg(name);
    case AccessVerdict::SelfDeactivation:
        return QStringLiteral("Voce nao pode desativar o seu proprio acesso. Nada foi gravado.");
    case AccessVerdict::SelfDemotion:
        return QStringLiteral("Voce nao pode tirar o seu proprio perfil 1 (menu completo). Nada "
                              "foi gravado.");
    case AccessVerdict::LastDeactivation:
        return QStringLiteral("%1 e o ultimo profissional ativo com perfil 1 (menu completo) e "
                              "nao pode ser desativado. Nada foi gravado.")
            .arg(name);
    case AccessVerdict::LastDemotion:
        return QStringLiteral("%1 e o ultimo profissional ativo com perfil 1 (menu completo) e "
                              "nao pode perder esse perfil. Nada foi gravado.")
            .arg(name);
    }
    return {};
}
