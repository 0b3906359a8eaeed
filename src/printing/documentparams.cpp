#include "documentparams.h"

#include <QLocale>

namespace {

// The place line of the consent term stays blank for the date to be written by hand.
const char consentPlaceLine[] = "Contagem(MG) ____/_____/_____";

QVariant column(const QVariantMap &patient, const QString &name)
{
    const auto exact = patient.constFind(name);
    if (exact != patient.constEnd())
        return exact.value();
    // Servers differ in the case they report column names in.
    for (auto it = patient.constBegin(); it != patient.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

} // namespace

QString printedValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        return QLocale().toString(value.toDateTime().date(), QLocale::ShortFormat);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

ParamList documentParams(Document document, const QVariantMap &patient, const QDate &today)
{
    const auto field = [&](const char *name) {
        return printedValue(column(patient, QLatin1String(name)));
    };
    const QString day = today.toString(QStringLiteral("dd-MM-yyyy"));
    const QString id = field("Id_paciente");

    switch (document) {
    case Document::Prontuario:
        return {
            {"npront", id},
            {"barra", id},
            {"nomepac", field("nome_pac")},
            {"dn", field("nascimento")},
            {"cpf", field("cpf")},
            {"fixo", field("tel_fixo_pac")},
            {"celular", field("cel_pac")},
            // Both separators stay even when number and complement are empty.
            {"endereco", field("logradouro_pac") + " - " + field("numero_pac") + " - " +
                             field("complemento_pac")},
            {"bairro", field("bairro_pac")},
            {"cidade", field("cidade_pac")},
            {"uf", field("uf_pac")},
            {"maenome", field("mae_pac")},
            {"cep", field("cep_pac")},
            {"convenio", field("conv")},
            {"cartaosus", field("cns_pac")},
        };
    case Document::Etiqueta:
        return {
            {"npront", id},
            {"barra", id},
            {"nomepac", field("nome_pac")},
            {"dn", field("nascimento")},
            {"cpf", field("cpf")},
            {"maenome", field("mae_pac")},
            {"cartaosus", field("cns_pac")},
        };
    case Document::Acompanhante:
        return {{"barra", id}, {"nomepac", field("nome_pac")}, {"data", day}};
    case Document::Pulseira:
        return {
            {"pront", id},
            {"barra", id},
            {"nomepac", field("nome_pac")},
            {"dnpac", field("nascimento")},
            {"hoje", day},
        };
    case Document::OriCatarata:
        return {{"nomepac", field("nome_pac")}, {"data", day}};
    case Document::TcleCatarata:
        return {
            {"nomepac", field("nome_pac")},
            {"cpfpac", field("cpf")},
            {"data", QString::fromUtf8(consentPlaceLine)},
        };
    }
    return {};
}
