#pragma once

#include <QList>
#include <QWidget>

// Tab goes through the controls in this order; Qt skips the hidden and disabled ones.
inline void setTabChain(const QList<QWidget *> &controls)
{
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}
