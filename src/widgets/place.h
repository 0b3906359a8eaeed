#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QString>
#include <type_traits>

// A control found by its system name (objectName) and read by its caption: the text of a
// plain label, which screen readers read as it changes; the text of a button, the title of
// a group box, and the accessible name of these and of any other control. A valid place
// fixes its geometry, for screens laid out in pixels; without one a layout places it.
template <typename Control>
Control *place(QWidget *parent, const char *name, const QString &caption = QString(),
               const QRect &at = QRect())
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    if constexpr (std::is_same_v<Control, QLabel>) {
        control->setText(caption);
    } else {
        if constexpr (std::is_base_of_v<QAbstractButton, Control>)
            control->setText(caption);
        else if constexpr (std::is_base_of_v<QGroupBox, Control>)
            control->setTitle(caption);
        if (!caption.isEmpty())
            control->setAccessibleName(caption);
    }
    if (at.isValid())
        control->setGeometry(at);
    return control;
}

// The same control with its top left corner at `at`, as large as its content asks (a label
// as its text). A control given another font afterwards asks again with adjustSize().
template <typename Control>
Control *place(QWidget *parent, const char *name, const QString &caption, const QPoint &at)
{
    auto *control = place<Control>(parent, name, caption);
    control->move(at);
    control->adjustSize();
    return control;
}
