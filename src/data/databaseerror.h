#pragma once

#include <QString>
#include <exception>

// An error raised by the data layer: the kind of error, where it arose (a connection or
// dataset name) and the message the user sees.
class DatabaseError : public std::exception
{
public:
    DatabaseError(QString kind, QString where, QString message, unsigned code = 0)
        : m_kind(std::move(kind)), m_where(std::move(where)), m_message(std::move(message)),
          m_code(code), m_what(m_message.toUtf8())
    {}

    const QString &kind() const { return m_kind; }
    const QString &where() const { return m_where; }
    const QString &message() const { return m_message; }
    unsigned code() const { return m_code; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_kind;
    QString m_where;
    QString m_message;
    unsigned m_code;
    QByteArray m_what;
};

// Raised by a dataset; the message carries the dataset's name in front, as in
// "cds_pac: Must apply updates before refreshing data".
class DataSetError : public DatabaseError
{
public:
    DataSetError(const QString &dataSetName, const QString &message)
        : DatabaseError(QStringLiteral("DataSetError"), dataSetName,
                        dataSetName.isEmpty() ? message
                                              : dataSetName + QStringLiteral(": ") + message)
    {}
};
