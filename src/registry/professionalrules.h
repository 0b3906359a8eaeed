#pragma once

#include <QString>
#include <QVariant>

// Plain rules of the professional registry.
namespace ProfessionalRules {

// The speciality list of one profession, as sq_espec runs it once a profession is chosen:
// select * from espec_prof where profissao_id ='3' order by especialidade
QString specialityStatement(qint64 professionId);

// What conselho_prof stores for a profession's council name: the first 6 characters (the
// column's size); null when the professional has no profession or it has no council.
QVariant council(const QVariant &councilName);

} // namespace ProfessionalRules
