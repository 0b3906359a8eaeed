#include "dropdownrows.h"

#include <QAbstractItemView>
#include <QComboBox>

void limitDropDownRows(QComboBox *box, int rows)
{
    box->setMaxVisibleItems(rows);
    static const QString asList = QStringLiteral("QComboBox { combobox-popup: 0; }");
    if (!box->styleSheet().contains(asList))
        box->setStyleSheet(box->styleSheet() + asList);
    // A list made while the box still opened as a menu keeps that menu's hidden scroll bar.
    box->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}
