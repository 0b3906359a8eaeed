#include "datebox.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

class SectionSelector : public QObject
{
public:
    SectionSelector(QDateTimeEdit *box, QLineEdit *line) : QObject(box), m_box(box), m_line(line) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool clicked = watched == m_line && event->type() == QEvent::MouseButtonRelease;
        bool focused = false;
        if (watched == m_box && event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            focused = reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
                      reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
        }
        if (clicked || focused) {
            // After the box has placed its cursor for the click or the focus.
            QPointer<QDateTimeEdit> box = m_box;
            QPointer<QLineEdit> line = m_line;
            QMetaObject::invokeMethod(
                m_box,
                [box, line] {
                    if (box && line && box->hasFocus() && !line->hasSelectedText())
                        box->setSelectedSection(box->currentSection());
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QDateTimeEdit *m_box;
    QLineEdit *m_line;
};

} // namespace

void DateBox::takeTypedDigits(QDateTimeEdit *box)
{
    auto *line = box->findChild<QLineEdit *>();
    if (!line)
        return;
    auto *selector = new SectionSelector(box, line);
    box->installEventFilter(selector);
    line->installEventFilter(selector);
}
