#pragma once

#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

// A push button found by its system name (objectName) and read by its caption.
// A valid place also fixes its geometry, for screens laid out in pixels.
QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption,
                         const QRect &place = QRect());
