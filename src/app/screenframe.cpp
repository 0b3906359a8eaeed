#include "screenframe.h"

#include <QLayout>

namespace {

QSize placedExtent(const QWidget *screen)
{
    QRect reach;
    const QList<QWidget *> children = screen->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *child : children)
        if (!child->isWindow())
            reach |= child->geometry();
    // The same margin below and right as the screen leaves above and left.
    return QSize(reach.right() + 1 + reach.left(), reach.bottom() + 1 + reach.top());
}

} // namespace

ScreenFrame::ScreenFrame(QWidget *screen, QSize extent, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(screen->objectName() + QStringLiteral("_frame"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    if (!screen->layout())
        screen->setMinimumSize(placedExtent(screen).expandedTo(extent));
    setWidget(screen);
    // The screen's controls take the focus; the frame around them is no stop of Tab.
    setFocusPolicy(Qt::NoFocus);
}
