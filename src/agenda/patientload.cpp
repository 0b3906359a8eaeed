#include "patientload.h"

#include "clientdataset.h"
#include "query.h"

#include <stdexcept>

int PatientLoad::number(const QString &text)
{
    if (text.trimmed().isEmpty())
        throw std::runtime_error("Digite o numero do paciente.");
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("Numero de paciente invalido: %1.").arg(text).toStdString());
    return value;
}

void PatientLoad::load(ClientDataSet &patients, Query &query, const QString &parameter,
                       const QString &text)
{
    patients.close();
    query.close();
    query.setParam(parameter, number(text));
    patients.open();
}
