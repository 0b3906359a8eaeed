/*
 * Two plain helpers for the professional screen: the speciality query for a profession id, and the
 * council value a save stores.
 */
#include "professionalrules.h"

#include "field.h"

QString ProfessionalRules::specialityStatement(qint64 professionId)
{
    // The id is a number, so only its digits and any minus sign go between the quotes.
    return QStringLiteral("select * from espec_prof where profissao_id ='") +
           QString::number(professionId) + QStringLiteral("'") +
           QStringLiteral(" order by especialidade");
}

QVariant ProfessionalRules::council(const QVariant &councilName)
{
    const QString name = councilName.isNull() ? QString() : councilName.toString();
    // Null and empty names both give a null value.
    if (name.isEmpty())
        return {};
    return FieldText::cut(name, 6);
}
