#pragma once

#include <QString>
#include <exception>

// Something the user typed cannot be taken as it is (a date that does not exist, a value
// outside the field's format, a control character, a booking without a name). Nothing was
// sent to the database; the message says what to change, and what was typed stays.
class InputError : public std::exception
{
public:
    explicit InputError(QString message, QString field = {})
        : m_message(std::move(message)), m_field(std::move(field)), m_what(m_message.toUtf8())
    {}

    const QString &message() const { return m_message; }
    // The field the text was typed for, when known.
    const QString &field() const { return m_field; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QString m_field;
    QByteArray m_what;
};
