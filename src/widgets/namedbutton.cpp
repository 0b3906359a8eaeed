#include "namedbutton.h"

#include <QPushButton>

QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption,
                         const QRect &place)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(caption);
    if (place.isValid())
        button->setGeometry(place);
    return button;
}
