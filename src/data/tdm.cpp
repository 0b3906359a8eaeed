/*
 * Owns the program's database connection and builds a fixed catalogue of named data objects over
 * it, once. The constructor opens the connection from Settings and then calls buildCatalogue. For
 * each list, buildCatalogue creates a Query, a Provider over that query, a ClientDataSet over the
 * provider with explicit field definitions, and a DataSource over the data set, all parented to
 * this object. Other code reaches them by object name through clientDataSet and dataSource. Field
 * definitions come from Schema and are adjusted here with sizes, edit masks and lookup fields that
 * point at earlier data sets, so the order of construction matters.
 */
#include "tdm.h"

#include "schema.h"

namespace {

// The patient columns that get field definitions, in order; cns_pac is appended separately by each
// list that uses it, and cpf_digitos gets no field.
const QStringList patientColumns{QStringLiteral("Id_paciente"),
                                 QStringLiteral("nome_pac"),
                                 QStringLiteral("nome_social_pac"),
                                 QStringLiteral("nascimento"),
                                 QStringLiteral("convenio"),
                                 QStringLiteral("estado_civil"),
                                 QStringLiteral("mae_pac"),
                                 QStringLiteral("raca"),
                                 QStringLiteral("naturalidade"),
                                 QStringLiteral("uf_naturalidade"),
                                 QStringLiteral("cpf"),
                                 QStringLiteral("rg_pac"),
                                 QStringLiteral("profissao"),
                                 QStringLiteral("email_pac"),
                                 QStringLiteral("cel_pac"),
                                 QStringLiteral("tel_fixo_pac"),
                                 QStringLiteral("indicacao"),
                                 QStringLiteral("logradouro_pac"),
                                 QStringLiteral("numero_pac"),
                                 QStringLiteral("complemento_pac"),
                                 QStringLiteral("uf_pac"),
                                 QStringLiteral("cidade_pac"),
                                 QStringLiteral("bairro_pac"),
                                 QStringLiteral("cep_pac"),
                                 QStringLiteral("foto_pac"),
                                 QStringLiteral("dt_cad_pac")};

QStringList words(const char *text)
{
    // Empty parts are dropped, so extra spaces where adjacent literals are joined never produce an
    // empty name.
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void setSize(QList<FieldDef> &fields, const char *name, int size)
{
    // Every field with that exact, case-sensitive name is changed; a name that matches nothing
    // changes nothing.
    for (FieldDef &f : fields)
        if (f.name == QLatin1String(name))
            f.size = size;
}

void setMask(QList<FieldDef> &fields, const char *name, const QString &mask)
{
    for (FieldDef &f : fields)
        if (f.name == QLatin1String(name))
            f.editMask = mask;
}

FieldDef lookupField(const char *name, int size, const char *keyField, ClientDataSet *dataSet,
                     const char *lookupKey, const char *result)
{
    // The lookup stores, in order, this list's key field, the data set pointer, that set's key
    // field and its result field; the pointer is taken as it is at this call.
    FieldDef f;
    f.name = QLatin1String(name);
    f.kind = FieldKind::Text;
    f.size = size;
    f.lookup = {QLatin1String(keyField), dataSet, QLatin1String(lookupKey), QLatin1String(result)};
    return f;
}

} // namespace

Connection::Params Tdm::connectionParams(const Settings &settings)
{
    Connection::Params params;
    // host is passed as written, not as the parsed hosts list.
    params.host = settings.host;
    params.port = settings.port;
    params.password = settings.password;
    // The database and user names come from the class constants, not from the settings file.
    params.database = QLatin1String(databaseName);
    params.user = QLatin1String(userName);
    params.connectTimeoutSeconds = settings.connectTimeoutSeconds;
    params.readTimeoutSeconds = settings.timeoutSeconds;
    // Reads and writes share the one timeoutSeconds value.
    params.writeTimeoutSeconds = settings.timeoutSeconds;
    return params;
}

Tdm::Tdm(const Settings &settings, QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dm"));
    // Set before open and before buildCatalogue creates any query.
    my_tolvana.setTraceStatements(settings.traceStatements);
    my_tolvana.open(connectionParams(settings));
    // The catalogue is built after open, so each Query is constructed over a connection that has
    // already been opened.
    buildCatalogue();
}

// Every object built in buildCatalogue is parented to this one, so QObject deletes them all with
// it.
Tdm::~Tdm() = default;

void Tdm::buildCatalogue()
{
    // Each list is told the table it writes to and its key once, here, instead of finding
    // them at every save.
    auto chain = [this](const char *suffix, const QString &table, const QStringList &lines,
                        QList<FieldDef> fields, Query *&sq, Provider *&dsp, ClientDataSet *&cds,
                        DataSource *&ds) {
        // The suffix becomes every object name: suffix "pac" gives sq_pac, dsp_pac, cds_pac and
        // ds_pac, the names clientDataSet and dataSource search for. The out-parameters are
        // references to the members, so the macro can assign them.
        const QString x = QLatin1String(suffix);
        sq = new Query(QStringLiteral("sq_") + x, my_tolvana, lines, this);
        dsp = new Provider(QStringLiteral("dsp_") + x, *sq, this);
        // The key comes from Schema, so this provider gets "Id_paciente" for c_paciente.
        dsp->setTable(table, Schema::keyOf(table));
        cds = new ClientDataSet(QStringLiteral("cds_") + x, dsp, std::move(fields), this);
        ds = new DataSource(QStringLiteral("ds_") + x, cds, this);
    };
// #X turns the suffix token into text for the names, and sq_##X and the rest paste it onto the
// member names, so one token names both the objects and the members.
#define CHAIN(X, TABLE, LINES, FIELDS)                                                             \
    chain(#X, TABLE, LINES, FIELDS, sq_##X, dsp_##X, cds_##X, ds_##X)

    const QString paciente = QStringLiteral("c_paciente");
    const QString agenda = QStringLiteral("agenda");
    const QString insurers = QStringLiteral("c_convenio");
    const QString profs = QStringLiteral("c_prof");
    const QString professions = QStringLiteral("c_profissao");
    const QString specialities = QStringLiteral("espec_prof");
    const QString prices = QStringLiteral("proced_tab");
    // Shared by calend and calend_d, whose select lists return these four columns.
    const QStringList agendaFields =
        words("hora_agenda nome_pac_agenda id_profissional data_agenda");

    // Insurers first: the patient lists look their names up there.
    const QList<FieldDef> insurerFields =
        Schema::fields(insurers, words("id_convenio nome_convenio tabela_convenio"));
    CHAIN(convenio, insurers, {QStringLiteral("select * from c_convenio order by nome_convenio")},
          insurerFields);
    // A second chain over the same table and fields, so each patient lookup below has its own data
    // set.
    CHAIN(lista_conv, insurers,
          (QStringList{QStringLiteral("select * from c_convenio"),
                       QStringLiteral("order by nome_convenio")}),
          insurerFields);

    QList<FieldDef> pac = Schema::fields(paciente, patientColumns);
    // Narrows profissao from its declared 30 to 20 for this list only; attendance keeps 30.
    setSize(pac, "profissao", 20);
    setMask(pac, "cel_pac", QStringLiteral("!\\(99\\)00000-0000;1;_"));
    setMask(pac, "tel_fixo_pac", QStringLiteral("!\\(99\\)0000-0000;1;_"));
    // cds_convenio already exists here, so the lookup stores a live pointer. The field order
    // becomes the patient columns, then conv, then cns_pac.
    pac.append(lookupField("conv", 40, "convenio", cds_convenio, "id_convenio", "nome_convenio"));
    pac.append(Schema::fields(paciente, {QStringLiteral("cns_pac")}));
    CHAIN(pac, paciente,
          {QStringLiteral("select * from c_paciente where nome_pac='xxxxxx' order by nome_pac")},
          pac);

    // A fresh list that does not carry the size change or the masks set on pac.
    QList<FieldDef> attendance = Schema::fields(paciente, patientColumns);
    attendance.append(Schema::fields(paciente, {QStringLiteral("cns_pac")}));
    // Looks up through cds_lista_conv rather than cds_convenio, under the name conv_nome with size
    // 30.
    attendance.append(
        lookupField("conv_nome", 30, "convenio", cds_lista_conv, "id_convenio", "nome_convenio"));
    CHAIN(pac_atend, paciente,
          {QStringLiteral("select * from c_paciente where id_paciente=:id_pac limit 1")},
          attendance);
    // Reads c_paciente with its own parameter :id_pac_agend and shares the attendance field list.
    CHAIN(agend, paciente,
          {QStringLiteral("select * from c_paciente where id_paciente=:id_pac_agend limit 1")},
          attendance);

    // Only the listed c_prof columns get fields; senha_prof, cns_prof, nasc_prof, status_prof and
    // tipo_prof are left out of this list.
    QList<FieldDef> prof = Schema::fields(
        profs,
        words("id_prof nome_prof num_conselho_prof uf_conselho id_empresa_prof "
              "id_relacionamento_prof mae_prof rg_prof tel_cel_prof tel_fixo_prof end_prof "
              "num_end_prof compl_end_prof cep_end_prof bairro_end_prof cidade_prof foto_prof "
              "profissao_prof cpf_prof email_prof conselho_prof esp_prof esp_prof2"));
    setMask(prof, "tel_cel_prof", QStringLiteral("\\(00\\)00000\\-0000;0;"));
    setMask(prof, "tel_fixo_prof", QStringLiteral("\\(00\\)0000\\-0000;0;"));
    setMask(prof, "cpf_prof", QStringLiteral("000\\.000\\.000\\-00;1;_"));
    CHAIN(prof, profs, {QStringLiteral("select * from c_prof order by nome_prof")}, prof);

    CHAIN(profissao, professions,
          {QStringLiteral("select * from c_profissao order by nome_profissao")},
          Schema::fields(professions, words("id_profissao nome_profissao nome_conselho")));
    // Same statement as prof, but with only three fields.
    CHAIN(cria_ag, profs, {QStringLiteral("select * from c_prof order by nome_prof")},
          Schema::fields(profs, words("id_prof nome_prof profissao_prof")));

    CHAIN(calend, agenda,
          (QStringList{QStringLiteral("select hora_agenda,nome_pac_agenda,id_profissional,"
                                      "data_agenda from agenda "),
                       QStringLiteral("where data_agenda='2000-01-01'"),
                       QStringLiteral("order by data_agenda,hora_agenda")}),
          Schema::fields(agenda, agendaFields));
    // Like calend, but it also selects id_agenda and nome_proced_agenda and gives them fields.
    CHAIN(
        calend_v, agenda,
        (QStringList{QStringLiteral("select id_agenda,hora_agenda,nome_pac_agenda,"
                                    "id_profissional,data_agenda,nome_proced_agenda from agenda "),
                     QStringLiteral("where data_agenda='2000-01-01'"),
                     QStringLiteral("order by data_agenda,hora_agenda")}),
        Schema::fields(agenda, words("hora_agenda nome_pac_agenda id_profissional data_agenda "
                                     "nome_proced_agenda id_agenda")));
    CHAIN(
        espec, specialities, {QStringLiteral("select * from espec_prof order by especialidade")},
        Schema::fields(specialities, words("id_esp especialidade subespecialidade profissao_id")));

    FieldDef agendado;
    agendado.name = QStringLiteral("h_agendado");
    agendado.kind = FieldKind::BigInt;
    // total copies agendado's kind and then takes its own name; neither column is in Schema, so
    // both are built by hand.
    FieldDef total = agendado;
    total.name = QStringLiteral("h_total");
    // For one professional and day, count(*) counts every row and count(nome_pac_agenda) only rows
    // with a patient name, since counting a column skips NULLs: three rows with two names give
    // h_total 3 and h_agendado 2.
    CHAIN(calend_c, agenda,
          (QStringList{QStringLiteral("select count(*) as h_total,count(nome_pac_agenda) as "
                                      "h_agendado from agenda "),
                       QStringLiteral("where "), QStringLiteral("id_profissional=:id_prof_agend"),
                       QStringLiteral("and"), QStringLiteral("data_agenda=:dt_agendada")}),
          (QList<FieldDef>{agendado, total}));
    // One row per date; the other columns are aggregated so that servers running with
    // ONLY_FULL_GROUP_BY accept it.
    CHAIN(calend_d, agenda,
          (QStringList{QStringLiteral("select min(hora_agenda) as hora_agenda,min(nome_pac_agenda) "
                                      "as nome_pac_agenda,min(id_profissional) as "
                                      "id_profissional,data_agenda from agenda "),
                       QString(), QStringLiteral("where "),
                       QStringLiteral("id_profissional=:id_prof_agend"), QStringLiteral("and"),
                       QString(), QStringLiteral("date_format(data_agenda,'%Y-%m')=:dt_agendada"),
                       QString(), QStringLiteral("group by data_agenda")}),
          Schema::fields(agenda, agendaFields));

    // distinct applies to the whole selected row despite the parentheses, so the result has one
    // row per pair of compet_proced and convenio_id.
    CHAIN(
        tab, prices,
        (QStringList{QStringLiteral("select distinct(compet_proced),convenio_id from proced_tab "),
                     QStringLiteral("where "), QStringLiteral("convenio_id=:c_id"), QString()}),
        Schema::fields(prices, words("compet_proced convenio_id")));
    // Filters by both :c_id and :dt_comp and gives fields to all fifteen proced_tab columns.
    CHAIN(tabela, prices,
          (QStringList{QStringLiteral("select * from proced_tab "), QStringLiteral("where "),
                       QStringLiteral("convenio_id=:c_id"), QStringLiteral("and"),
                       QStringLiteral("compet_proced=:dt_comp"), QString()}),
          Schema::fields(prices,
                         words("Id_proced codigo_p convenio_id nome_proced valor_proced vl_p_inst "
                               "vl_prof vl_prof_anest vl_equipamento_anest vl_protese "
                               "compet_proced detalhe_proced orgao_proced jejum_proced "
                               "acomp_proced")));
    // Reads only professionals with status_prof=1, and unlike prof, its field list covers all 28
    // c_prof columns, senha_prof included.
    CHAIN(log, profs,
          {QStringLiteral("select * from c_prof where status_prof=1 order by nome_prof")},
          Schema::fields(
              profs,
              words("id_prof nome_prof senha_prof profissao_prof conselho_prof num_conselho_prof "
                    "uf_conselho cpf_prof esp_prof esp_prof2 id_empresa_prof "
                    "id_relacionamento_prof mae_prof rg_prof tel_cel_prof tel_fixo_prof end_prof "
                    "num_end_prof compl_end_prof cep_end_prof bairro_end_prof cidade_prof "
                    "foto_prof email_prof cns_prof nasc_prof status_prof tipo_prof")));
#undef CHAIN

    // Built outside the chain, with no provider, data set or data source, so clientDataSet and
    // dataSource never return anything for it.
    sq_pac_foto = new Query(QStringLiteral("sq_pac_foto"), my_tolvana,
                            {QStringLiteral("select * from c_paciente")}, this);
    // Created with no statement lines.
    sq_gera_age = new Query(QStringLiteral("sq_gera_age"), my_tolvana, {}, this);
}

ClientDataSet *Tdm::clientDataSet(const QString &name) const
{
    // Searches direct children only, by an exact name such as "cds_pac"; an unknown name returns
    // nullptr.
    return findChild<ClientDataSet *>(name, Qt::FindDirectChildrenOnly);
}

DataSource *Tdm::dataSource(const QString &name) const
{
    // Same lookup for the ds_ objects, with nullptr for an unknown name.
    return findChild<DataSource *>(name, Qt::FindDirectChildrenOnly);
}
