#include "logindecision.h"

LoginOutcome decideLogin(const QVariant &storedPassword, const QString &typedPassword,
                         const QVariant &profile)
{
    const QString stored = storedPassword.isNull() ? QString() : storedPassword.toString();
    if (stored.isEmpty() || stored != typedPassword)
        return LoginOutcome::Refused;
    const QString tipo = profile.isNull() ? QString() : profile.toString();
    if (tipo == QLatin1String("1"))
        return LoginOutcome::FullMenu;
    if (tipo == QLatin1String("2"))
        return LoginOutcome::AttendanceOnly;
    return LoginOutcome::NoChange;
}
