#include "handler.h"

#include "databaseerror.h"
#include "dialogs.h"
#include "inputerror.h"

#include <QtDebug>

namespace {

bool boxOpen = false;
int boxesShown = 0;

void showError(const QString &text)
{
    if (boxOpen) {
        qWarning().noquote() << "Erro nao mostrado, outra mensagem de erro esta aberta:" << text;
        return;
    }
    boxOpen = true;
    ++boxesShown;
    struct Closed
    {
        ~Closed() { boxOpen = false; }
    } closed;
    Dialogs::current().error(text);
}

} // namespace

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
    if (const auto *input = dynamic_cast<const InputError *>(&error))
        return input->message();
    return QString::fromUtf8(error.what());
}

bool Handler::run(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        showError(errorText(messageOf(error)));
    }
    return false;
}

bool Handler::errorBoxOpen()
{
    return boxOpen;
}

int Handler::errorBoxesShown()
{
    return boxesShown;
}
