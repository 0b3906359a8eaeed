#include "handler.h"

#include "dialogs.h"
#include "plainerror.h"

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
    return PlainError::of(error);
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
