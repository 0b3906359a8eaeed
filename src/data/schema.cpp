/*
 * Holds a fixed, in-memory catalogue of the clinic tables, giving each column its kind, size,
 * digit-code flag and key flag, and answers lookups on it. allTables builds the catalogue once, on
 * first use, and every public function reads from it. column finds one column and throws when it
 * is absent, while columns and keyOf return an empty result instead. fields turns named columns
 * into FieldDef values for the data sets. Table names must match exactly, but column names match
 * regardless of case.
 */
#include "schema.h"

#include <QHash>
#include <stdexcept>

namespace {

using K = FieldKind;
using Table = QList<Schema::Column>;

// The function-local static is built once, on the first call, and C++ makes that first
// construction thread-safe; every later call returns the same hash.
const QHash<QString, Table> &allTables()
{
    // Each entry is an aggregate initializer in Column member order: name, kind, size, digitCode,
    // key, with trailing members left at their defaults. So {"cep_pac", K::Integer, 0, true} sets
    // only digitCode, {"Id_paciente", K::Integer, 0, false, true} marks the key, and size stays 0
    // wherever no length is given.
    static const QHash<QString, Table> tables{
        {QStringLiteral("c_paciente"),
         {{"Id_paciente", K::Integer, 0, false, true},
          {"nome_pac", K::Text, 50},
          {"nome_social_pac", K::Text, 50},
          {"nascimento", K::Date},
          {"convenio", K::Integer},
          {"estado_civil", K::Text, 20},
          {"mae_pac", K::Text, 50},
          {"raca", K::Text, 15},
          {"naturalidade", K::Text, 40},
          {"uf_naturalidade", K::Text, 2},
          {"cpf", K::Text, 14},
          {"rg_pac", K::Text, 20},
          {"profissao", K::Text, 30},
          {"email_pac", K::Text, 40},
          {"cel_pac", K::Text, 14},
          {"tel_fixo_pac", K::Text, 14},
          {"indicacao", K::Text, 30},
          {"logradouro_pac", K::Text, 30},
          {"numero_pac", K::Integer},
          {"complemento_pac", K::Text, 20},
          {"uf_pac", K::Text, 2},
          {"cidade_pac", K::Text, 40},
          {"bairro_pac", K::Text, 30},
          {"cep_pac", K::Integer, 0, true},
          {"foto_pac", K::Blob},
          {"dt_cad_pac", K::DateTime},
          {"cns_pac", K::Text, 20},
          {"cpf_digitos", K::Text, 14}}},
        {QStringLiteral("c_convenio"),
         {{"id_convenio", K::Integer, 0, false, true},
          {"nome_convenio", K::Text, 50},
          {"tabela_convenio", K::Integer}}},
        {QStringLiteral("c_prof"),
         {{"id_prof", K::Integer, 0, false, true},
          {"nome_prof", K::Text, 50},
          {"senha_prof", K::Text, 10},
          {"profissao_prof", K::Integer},
          {"conselho_prof", K::Text, 6},
          {"num_conselho_prof", K::Integer},
          {"uf_conselho", K::Text, 2},
          {"cpf_prof", K::Text, 14},
          {"esp_prof", K::Text, 25},
          {"esp_prof2", K::Text, 25},
          {"id_empresa_prof", K::Integer},
          {"id_relacionamento_prof", K::Integer},
          {"mae_prof", K::Text, 50},
          {"rg_prof", K::Text, 15},
          {"tel_cel_prof", K::Text, 14},
          {"tel_fixo_prof", K::Text, 14},
          {"end_prof", K::Text, 50},
          {"num_end_prof", K::Integer},
          {"compl_end_prof", K::Text, 20},
          {"cep_end_prof", K::Text, 9},
          {"bairro_end_prof", K::Text, 30},
          {"cidade_prof", K::Text, 50},
          {"foto_prof", K::Blob},
          {"email_prof", K::Text, 70},
          {"cns_prof", K::Text, 255},
          {"nasc_prof", K::Date},
          {"status_prof", K::Text, 1},
          {"tipo_prof", K::Text, 1}}},
        {QStringLiteral("c_profissao"),
         {{"id_profissao", K::Integer, 0, false, true},
          {"nome_profissao", K::Text, 25},
          {"nome_conselho", K::Text, 10}}},
        {QStringLiteral("espec_prof"),
         {{"id_esp", K::Integer, 0, false, true},
          {"especialidade", K::Text, 25},
          {"subespecialidade", K::Text, 30},
          {"profissao_id", K::Integer}}},
        {QStringLiteral("proced_tab"),
         {{"Id_proced", K::Integer, 0, false, true},
          {"codigo_p", K::Text, 15},
          {"convenio_id", K::Integer},
          {"nome_proced", K::Text, 70},
          {"valor_proced", K::Double},
          {"vl_p_inst", K::Double},
          {"vl_prof", K::Double},
          {"vl_prof_anest", K::Double},
          {"vl_equipamento_anest", K::Double},
          {"vl_protese", K::Double},
          {"compet_proced", K::Date},
          {"detalhe_proced", K::Text, 150},
          {"orgao_proced", K::Text, 10},
          {"jejum_proced", K::Text, 3},
          {"acomp_proced", K::Text, 3}}},
        {QStringLiteral("agenda"),
         {{"id_agenda", K::Integer, 0, false, true},
          {"data_agenda", K::Date},
          {"hora_agenda", K::Time},
          {"id_profissional", K::Integer},
          {"id_paciente_agenda", K::Integer},
          {"nome_pac_agenda", K::Text, 70},
          {"nome_proced_agenda", K::Text, 70},
          {"situacao_agenda", K::Text, 1}}},
        {QStringLiteral("agenda_historico"),
         {{"id_historico", K::Integer, 0, false, true},
          {"quando_historico", K::DateTime},
          {"id_usuario_historico", K::Integer},
          {"estacao_historico", K::Text, 64},
          {"acao_historico", K::Text, 12},
          {"id_agenda", K::Integer},
          {"data_agenda", K::Date},
          {"hora_agenda", K::Time},
          {"id_profissional", K::Integer},
          {"id_paciente_agenda", K::Integer},
          {"nome_pac_agenda", K::Text, 70},
          {"nome_proced_agenda", K::Text, 70},
          {"motivo_historico", K::Text, 200}}},
    };
    return tables;
}

} // namespace

const Schema::Column &Schema::column(const QString &table, const QString &name)
{
    // The table lookup is case-sensitive: "C_PACIENTE" is not found and falls through to the
    // throw.
    const auto it = allTables().constFind(table);
    if (it != allTables().constEnd())
        for (const Column &c : *it)
            if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
                return c;
    // Reached both for an unknown table and for an unknown column of a known table; the message
    // names the pair as table.column.
    throw std::out_of_range(QStringLiteral("no column %1.%2").arg(table, name).toStdString());
}

QStringList Schema::tables()
{
    // Written out apart from the hash, whose iteration order is not defined, so callers get a
    // stable order; a table added to allTables is listed here only if it is added here too.
    return {QStringLiteral("c_paciente"), QStringLiteral("c_convenio"),
            QStringLiteral("c_prof"),     QStringLiteral("c_profissao"),
            QStringLiteral("espec_prof"), QStringLiteral("proced_tab"),
            QStringLiteral("agenda"),     QStringLiteral("agenda_historico")};
}

QList<Schema::Column> Schema::columns(const QString &table)
{
    // value gives a default-constructed empty list for an unknown table, and the list is returned
    // by value.
    return allTables().value(table);
}

QString Schema::keyOf(const QString &table)
{
    // Returns the first column flagged key; every declared table has exactly one, so for
    // c_paciente this gives "Id_paciente".
    for (const Column &c : allTables().value(table))
        if (c.key)
            return QLatin1String(c.name);
    return {};
}

QList<FieldDef> Schema::fields(const QString &table, const QStringList &names)
{
    QList<FieldDef> result;
    for (const QString &name : names) {
        // Throws std::out_of_range at the first unknown name, so a caller never gets a partial
        // list.
        const Column &c = column(table, name);
        FieldDef f;
        // The result takes the declared spelling, not the caller's: asking for "id_paciente" gives
        // a FieldDef named "Id_paciente".
        f.name = QLatin1String(c.name);
        f.kind = c.kind;
        f.size = c.size;
        f.digitCode = c.digitCode;
        result.append(f);
    }
    return result;
}
