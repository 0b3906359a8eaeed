#pragma once

#include <QString>
#include <stdexcept>

// The update ends without installing anything and start-up goes on to the login: the
// server did not answer in time (the text says so) or the user pressed "Cancelar" (no text).
class UpdateStopped : public std::runtime_error
{
public:
    explicit UpdateStopped(const QString &text = {})
        : std::runtime_error(text.toStdString()), m_text(text)
    {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};
