#include "handler.h"

#include "databaseerror.h"
#include "dialogs.h"

QString Handler::errorText(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > QChar(u'.').unicode())
        return message + QLatin1Char('.');
    return message;
}

QString Handler::messageOf(const std::exception &error)
{
    if (const auto *db = dynamic_cast<const DatabaseError *>(&error))
        return db->message();
    return QString::fromUtf8(error.what());
}

bool Handler::run(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        Dialogs::current().error(errorText(messageOf(error)));
    }
    return false;
}
