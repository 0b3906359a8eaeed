#include "gridkeys.h"

#include "handler.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace {

class EnterKey : public QObject
{
public:
    EnterKey(QAbstractItemView *view, std::function<void()> enter)
        : QObject(view), m_view(view), m_enter(std::move(enter))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_view || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // While a cell is edited its editor has the keys, not the view.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const QModelIndex current = m_view->currentIndex();
        if (!current.isValid())
            return false;
        Handler::run([this, current] {
            if (m_enter)
                m_enter();
            else
                emit m_view->doubleClicked(current);
        });
        return true;
    }

private:
    QAbstractItemView *m_view;
    std::function<void()> m_enter;
};

} // namespace

void GridKeys::apply(QAbstractItemView *view, std::function<void()> enter)
{
    view->setTabKeyNavigation(false);
    view->installEventFilter(new EnterKey(view, std::move(enter)));
}
