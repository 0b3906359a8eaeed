#include "screenaccess.h"

#include <QLatin1StringView>

namespace {

// The screens profile "1" reaches through its menus and the patient screen's hand-overs.
constexpr QLatin1StringView fullMenuPanels[] = {
    QLatin1StringView("pn_pac"),         QLatin1StringView("pn_convenio_cad"),
    QLatin1StringView("pn_tabela"),      QLatin1StringView("pn_abrir_agenda"),
    QLatin1StringView("pn_agendamento"), QLatin1StringView("pn_cad_prof"),
    QLatin1StringView("pn_acesso"),      QLatin1StringView("pn_impressoras"),
    QLatin1StringView("pn_agenda_dia"),
};

} // namespace

bool ScreenAccess::allows(std::optional<LoginOutcome> profile, QStringView panel)
{
    if (panel == QLatin1StringView("pn_login"))
        return true;
    if (!profile)
        return false;
    switch (*profile) {
    case LoginOutcome::FullMenu:
        for (QLatin1StringView allowed : fullMenuPanels)
            if (panel == allowed)
                return true;
        return false;
    case LoginOutcome::AttendanceOnly:
        return panel == QLatin1StringView("pn_atendimento");
    case LoginOutcome::Refused:
    case LoginOutcome::NoChange:
        return false;
    }
    return false;
}
