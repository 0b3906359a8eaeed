#pragma once

#include <QString>

// One save of the access screen, as far as the rules that keep the clinic able to log in
// care. A full-menu login needs an active professional with profile "1" and a password.
struct AccessChange
{
    bool self = false;          // the professional is the one logged in at this workstation
    bool wasActive = false;     // status_prof "1" as loaded
    bool wasFullMenu = false;   // tipo_prof "1" as loaded
    bool hasPassword = false;   // one stored (not empty) or typed now
    bool active = false;        // as it would be stored
    bool fullMenu = false;      // as it would be stored
    int otherFullMenuUsers = 0; // other active profile-"1" professionals with a password
};

enum class AccessVerdict
{
    Allowed,
    NoPassword,       // active without a password: nobody could log in as them
    SelfDeactivation, // the logged-in user switching their own access off
    SelfDemotion,     // the logged-in user giving up their own full menu
    LastDeactivation, // nobody else could open the full menu afterwards
    LastDemotion
};

namespace AccessRules {

AccessVerdict decide(const AccessChange &change);
// The change removes a full-menu login; the database checks the others again on writing.
bool takesFullMenuAway(bool wasActive, bool wasFullMenu, bool active, bool fullMenu);
// What the user is told when the save is refused (nothing is written); empty for Allowed.
QString message(AccessVerdict verdict, const QString &name);

} // namespace AccessRules
