#pragma once

#include <QChar>
#include <QList>
#include <QObject>
#include <utility>

class QAction;
class QMenu;
class QMenuBar;

// The main menu from the keyboard with its captions left exactly as they are (no "&"):
// Alt with a menu's letter opens that menu with its first command chosen (a command on the
// bar itself runs), F10 opens the first menu shown, and inside an open menu a letter moves
// to the next command starting with it. An Alt combination that is no menu's types nothing
// into the field that has the focus.
class MenuKeys : public QObject
{
public:
    explicit MenuKeys(QMenuBar *bar);

    // Alt+letter reaches this top-level item while it is shown; items never shown together
    // may share a letter.
    void add(QAction *item, QChar letter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool barKey(int key, Qt::KeyboardModifiers modifiers, const QString &text);
    bool isOurs(const QMenu *menu) const;
    void open(QAction *item);
    static bool menuLetter(QMenu *menu, const QString &text);

    QMenuBar *m_bar;
    QList<std::pair<QAction *, QChar>> m_items;
};
