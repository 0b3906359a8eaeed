#pragma once

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

// Checks shared by the tests of the screens placed by pixel positions.
namespace PlacedControl {

// Position, size (an empty one: a label sized to its text), text, the name screen readers
// hear (a label speaks its own text) and the bold Tahoma font of a control.
inline void check(QWidget *control, const QRect &geometry, const QString &text,
                  const QString &spoken, int pixels)
{
    QCOMPARE(control->pos(), geometry.topLeft());
    if (!geometry.isEmpty())
        QCOMPARE(control->size(), geometry.size());
    QCOMPARE(control->property("text").toString(), text);
    QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), spoken);
    QCOMPARE(control->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(control->font().pixelSize(), pixels);
    QVERIFY(control->font().bold());
}

} // namespace PlacedControl
