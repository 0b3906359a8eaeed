/*
 * Builds a private query, provider, client dataset and data source for one screen's read-only
 * list, all children of the ReadList, and reopens them together on a new statement.
 */
#include "readlist.h"

#include "clientdataset.h"
#include "datasource.h"
#include "provider.h"
#include "query.h"

ReadList::ReadList(const QString &name, Connection &connection, const QList<FieldDef> &fields,
                   QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
    query = new Query(QStringLiteral("sq_") + name, connection, {}, this);
    provider = new Provider(QStringLiteral("dsp_") + name, *query, this);
    list = new ClientDataSet(QStringLiteral("cds_") + name, provider, fields, this);
    source = new DataSource(QStringLiteral("ds_") + name, list, this);
}

void ReadList::load(const QString &statement)
{
    // Closing first means the new statement always runs fresh rather than returning an old result.
    close();
    try {
        query->setSql(statement);
        query->open();
        list->open();
    } catch (...) {
        // On failure the list and query are closed again, so neither is left half open, and the
        // error is rethrown.
        close();
        throw;
    }
}

void ReadList::close()
{
    list->close();
    query->close();
}
