#include "generationinputs.h"

QString GenerationInputs::refusal() const
{
    // Writing the slots of whichever professional happens to be first is never meant.
    if (!professional)
        return QStringLiteral("Selecione o profissional da agenda.");
    if (first > last)
        return QStringLiteral("A data inicial nao pode ser maior que a data final da reserva");
    if (!startHour)
        return QStringLiteral("Defina o horario inicial do atendimento.");
    if (!endHour)
        return QStringLiteral("Defina o horario final do atendimento.");
    if (!intervalMinutes)
        return QStringLiteral("Defina um intervalo entre os procedimentos.");
    return {};
}
