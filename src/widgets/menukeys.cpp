#include "menukeys.h"

#include "handler.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

bool usable(const QAction *action)
{
    return action->isVisible() && action->isEnabled() && !action->isSeparator();
}

} // namespace

MenuKeys::MenuKeys(QMenuBar *bar) : QObject(bar), m_bar(bar)
{
    qApp->installEventFilter(this);
}

void MenuKeys::add(QAction *item, QChar letter)
{
    m_items.append({item, letter.toUpper()});
}

bool MenuKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (auto *menu = qobject_cast<QMenu *>(watched); menu && isOurs(menu))
        return key->modifiers() == Qt::NoModifier && menuLetter(menu, key->text());
    const auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_bar->window())
        return false;
    // On the bar itself (after Escape from a menu) the letter alone will do.
    const Qt::KeyboardModifiers modifiers =
        widget == m_bar && key->modifiers() == Qt::NoModifier ? Qt::AltModifier : key->modifiers();
    return barKey(key->key(), modifiers, key->text());
}

bool MenuKeys::barKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    if (key == Qt::Key_F10 && modifiers == Qt::NoModifier) {
        for (const auto &[item, letter] : std::as_const(m_items))
            if (usable(item)) {
                open(item);
                break;
            }
        return true;
    }
    // AltGr comes with Ctrl on some systems: that is typing, not a menu.
    if (!(modifiers & Qt::AltModifier) || (modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        const QChar typed = QChar(key).toUpper();
        for (const auto &[item, letter] : std::as_const(m_items))
            if (letter == typed && usable(item)) {
                open(item);
                return true;
            }
    }
    // Not a menu's key: it types nothing either.
    return !text.isEmpty() && text.at(0).isPrint();
}

bool MenuKeys::isOurs(const QMenu *menu) const
{
    for (const auto &[item, letter] : m_items)
        if (item->menu() == menu)
            return true;
    return false;
}

void MenuKeys::open(QAction *item)
{
    QMenu *menu = item->menu();
    if (!menu) {
        Handler::run([item] { item->trigger(); });
        return;
    }
    m_bar->setActiveAction(item);
    for (QAction *command : menu->actions())
        if (usable(command)) {
            menu->setActiveAction(command);
            break;
        }
}

bool MenuKeys::menuLetter(QMenu *menu, const QString &text)
{
    if (text.size() != 1 || !text.at(0).isLetterOrNumber())
        return false;
    const QList<QAction *> commands = menu->actions();
    const int from = commands.indexOf(menu->activeAction());
    for (int step = 1; step <= commands.size(); ++step) {
        QAction *command = commands.at((from + step + commands.size()) % commands.size());
        if (usable(command) && command->text().startsWith(text, Qt::CaseInsensitive)) {
            menu->setActiveAction(command);
            return true;
        }
    }
    return false;
}
