#include "accessibility.h"

#include <QLabel>

namespace {

bool objectNamesWanted()
{
    static const bool wanted = qEnvironmentVariable("TOLVANA_A11Y_IDS") == QLatin1String("1");
    return wanted;
}

void expose(QWidget *widget)
{
    if (!widget->objectName().isEmpty() && widget->accessibleDescription() != widget->objectName())
        widget->setAccessibleDescription(widget->objectName());
}

} // namespace

void Accessibility::setCaption(QWidget *control, QLabel *caption)
{
    if (!control || !caption)
        return;
    caption->setBuddy(control);
    control->setAccessibleName(caption->text());
}

void Accessibility::exposeObjectNames(QWidget *root)
{
    if (!root || !objectNamesWanted())
        return;
    expose(root);
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *child : children)
        expose(child);
}
