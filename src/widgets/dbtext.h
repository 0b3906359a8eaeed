#pragma once

#include "fieldlink.h"

#include <QLabel>

class DataSource;

// Field label: shows one field of the data source's current row, read-only.
class DbText : public QLabel
{
    Q_OBJECT
public:
    explicit DbText(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString &name);
    QString dataField() const { return m_link.dataField(); }

private:
    FieldLink m_link;
};
