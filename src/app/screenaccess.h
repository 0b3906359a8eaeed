#pragma once

#include "logindecision.h"

#include <QStringView>
#include <optional>

// Which screens a login may use. A screen it may not use is disabled as a whole, so that
// nothing on it (keys, mouse, the accessibility bus's "Press") reads or writes anything.
// No profile: nobody has logged in yet.
namespace ScreenAccess {

bool allows(std::optional<LoginOutcome> profile, QStringView panel);

} // namespace ScreenAccess
