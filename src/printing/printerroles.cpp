#include "printerroles.h"

QString PrinterRoles::printer(QStringView role) const
{
    if (role == u"imp_a4")
        return imp_a4;
    if (role == u"imp_etic")
        return imp_etic;
    if (role == u"imp_pulseira")
        return imp_pulseira;
    return {};
}
