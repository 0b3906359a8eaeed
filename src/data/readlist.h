#pragma once

#include "field.h"

#include <QObject>

class ClientDataSet;
class Connection;
class DataSource;
class Provider;
class Query;

// A list a screen only reads and shows in its own controls, kept apart from the data
// module's catalogue so that another screen's list of the same rows keeps its current row:
// a query, its provider, the client dataset and the data source the controls bind to.
class ReadList : public QObject
{
    Q_OBJECT
public:
    // `name` is the list's suffix: sq_<name>, dsp_<name>, cds_<name>, ds_<name>.
    ReadList(const QString &name, Connection &connection, const QList<FieldDef> &fields,
             QObject *parent);

    // Closes the list and opens it on `statement`. A failure leaves it closed and throws.
    void load(const QString &statement);
    void close();

    Query *query;
    Provider *provider;
    ClientDataSet *list;
    DataSource *source;
};
