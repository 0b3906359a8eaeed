#include "datalink.h"

#include "clientdataset.h"
#include "datasource.h"

DataLink::DataLink(QObject *parent) : QObject(parent) {}

DataLink::~DataLink()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
}

bool DataLink::isActive() const
{
    return m_dataSet && m_dataSet->isActive();
}

void DataLink::detach()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = nullptr;
    m_dataSet = nullptr;
}

void DataLink::setDataSource(DataSource *source)
{
    if (source == m_source && (!source || source->dataSet() == m_dataSet))
        return;
    detach();
    m_source = source;
    m_dataSet = source ? source->dataSet() : nullptr;
    // Raw pointers, cleared by these connections before the objects are gone.
    const auto gone = [this] {
        detach();
        emit reset();
    };
    if (m_source)
        m_connections << connect(m_source, &QObject::destroyed, this, gone);
    if (m_dataSet) {
        m_connections
            << connect(m_dataSet, &QObject::destroyed, this, gone)
            << connect(m_dataSet, &ClientDataSet::reset, this, &DataLink::reset)
            << connect(m_dataSet, &ClientDataSet::currentChanged, this, &DataLink::currentChanged)
            << connect(m_dataSet, &ClientDataSet::rowChanged, this, &DataLink::rowChanged)
            << connect(m_dataSet, &ClientDataSet::stateChanged, this, &DataLink::stateChanged)
            << connect(m_dataSet, &ClientDataSet::updateRecord, this, &DataLink::updateRecord);
    }
    emit reset();
}
