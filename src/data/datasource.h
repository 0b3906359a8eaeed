#pragma once

#include <QObject>

class ClientDataSet;

// What bound controls and grids attach to; it follows its client dataset.
class DataSource : public QObject
{
    Q_OBJECT
public:
    DataSource(const QString &name, ClientDataSet *dataSet, QObject *parent = nullptr)
        : QObject(parent), m_dataSet(dataSet)
    {
        setObjectName(name);
    }

    ClientDataSet *dataSet() const { return m_dataSet; }

private:
    ClientDataSet *m_dataSet;
};
