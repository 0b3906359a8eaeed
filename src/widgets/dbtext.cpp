#include "dbtext.h"

DbText::DbText(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    connect(&m_link, &FieldLink::changed, this, [this] { setText(m_link.displayText()); });
}

void DbText::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void DbText::setDataField(const QString &name)
{
    m_link.setDataField(name);
}
