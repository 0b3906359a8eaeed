#include "generationinputs.h"

#include <algorithm>

QString GenerationInputs::refusal() const
{
    // Writing the slots of whichever professional happens to be first is never meant.
    if (!professional)
        return QStringLiteral("Selecione o profissional da agenda.");
    if (first > last)
        return QStringLiteral("A data inicial nao pode ser maior que a data final da reserva");
    // Without a weekday the run writes nothing, and the user would not know why.
    if (std::none_of(weekdays.begin(), weekdays.end(), [](bool ticked) { return ticked; }))
        return QStringLiteral("Marque pelo menos um dia da semana.");
    if (!startHour)
        return QStringLiteral("Defina o horario inicial do atendimento.");
    if (!endHour)
        return QStringLiteral("Defina o horario final do atendimento.");
    if (!intervalMinutes)
        return QStringLiteral("Defina um intervalo entre os procedimentos.");
    // An empty or reversed lunch would remove nothing: the agenda would keep its lunch slots.
    if (hasLunch() && *lunchEnd <= *lunchStart)
        return QStringLiteral("O fim do almoco deve ser depois do inicio.");
    return {};
}
