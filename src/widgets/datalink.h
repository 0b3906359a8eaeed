#pragma once

#include <QList>
#include <QObject>

class ClientDataSet;
class DataSource;

// Follows the client dataset behind a data source and passes its signals on. Rebinding
// and the source or dataset going away are announced as a reset.
class DataLink : public QObject
{
    Q_OBJECT
public:
    explicit DataLink(QObject *parent = nullptr);
    ~DataLink() override;

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    ClientDataSet *dataSet() const { return m_dataSet; }
    bool isActive() const;

signals:
    void reset();
    void currentChanged(int index);
    void rowChanged(int index);
    void stateChanged();
    void updateRecord();

private:
    void detach();

    DataSource *m_source = nullptr;
    ClientDataSet *m_dataSet = nullptr;
    QList<QMetaObject::Connection> m_connections;
};
