#pragma once

#include <QString>
#include <stdexcept>

// A publication the workstation will not install; the message names the reason and is
// shown to the user as it is.
class UpdateRefused : public std::runtime_error
{
public:
    explicit UpdateRefused(const QString &reason)
        : std::runtime_error(message(reason).toStdString()), m_message(message(reason))
    {}
    const QString &text() const { return m_message; }

private:
    static QString message(const QString &reason)
    {
        return QStringLiteral("Atualizacao recusada: ") + reason;
    }
    QString m_message;
};
