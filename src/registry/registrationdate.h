#pragma once

#include <QObject>
#include <QString>

class ClientDataSet;
class Connection;

// Gives a new record that something was typed into, and whose registration date is empty,
// the server's date (curdate(), read once per new record) just before the record is posted:
// the date of the clinic's server, never the workstation's clock. A record left untouched
// stays untouched and is dropped as before. Build it after the screen's controls, so that
// what they hold is written first.
class RegistrationDate : public QObject
{
    Q_OBJECT
public:
    RegistrationDate(Connection &connection, ClientDataSet &list, const QString &field,
                     QObject *parent = nullptr);

private:
    void beforePost();

    Connection &m_connection;
    ClientDataSet &m_list;
    QString m_field;
};
