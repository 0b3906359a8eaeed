#pragma once

#include "clientdataset.h"
#include "connection.h"
#include "datasource.h"
#include "provider.h"
#include "query.h"
#include "settings.h"

#include <QObject>

// The data module: the one connection and the catalogue of named datasets through which
// every screen reads and writes. Each chain is query sq_X, provider dsp_X, client dataset
// cds_X and data source ds_X.
class Tdm : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *databaseName = "tolvana_qerm";
    static constexpr const char *userName = "dunel";

    // Connects at once; throws DatabaseError when the server cannot be reached.
    explicit Tdm(const Settings &settings, QObject *parent = nullptr);
    // How a connection of this program reaches the settings' server.
    static Connection::Params connectionParams(const Settings &settings);
    ~Tdm() override;

    Connection my_tolvana{QStringLiteral("my_tolvana")};

#define TOLVANA_CHAIN(X)                                                                           \
    Query *sq_##X = nullptr;                                                                       \
    Provider *dsp_##X = nullptr;                                                                   \
    ClientDataSet *cds_##X = nullptr;                                                              \
    DataSource *ds_##X = nullptr;

    TOLVANA_CHAIN(pac)
    TOLVANA_CHAIN(convenio)
    TOLVANA_CHAIN(prof)
    TOLVANA_CHAIN(profissao)
    TOLVANA_CHAIN(cria_ag)
    TOLVANA_CHAIN(calend)
    TOLVANA_CHAIN(calend_v)
    TOLVANA_CHAIN(espec)
    TOLVANA_CHAIN(calend_c)
    TOLVANA_CHAIN(calend_d)
    TOLVANA_CHAIN(tab)
    TOLVANA_CHAIN(lista_conv)
    TOLVANA_CHAIN(tabela)
    TOLVANA_CHAIN(log)
    TOLVANA_CHAIN(pac_atend)
    TOLVANA_CHAIN(agend)
#undef TOLVANA_CHAIN

    Query *sq_pac_foto = nullptr;
    Query *sq_gera_age = nullptr;

    // Every client dataset of the catalogue, for lookups by name.
    ClientDataSet *clientDataSet(const QString &name) const;
    DataSource *dataSource(const QString &name) const;

private:
    void buildCatalogue();
};
