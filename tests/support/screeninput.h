#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Drives a screen's controls by objectName the way a user does, with mouse and keys.

// The control of that name; a test without it cannot go on.
template <typename T> T *control(QWidget *screen, const QString &name)
{
    T *widget = screen->findChild<T *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

inline void click(QWidget *screen, const char *name)
{
    auto *button = screen->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Picks the item with that text from a drop-down, as a click in its list does.
inline void choose(QWidget *screen, const char *name, const QString &text)
{
    auto *box = screen->findChild<QComboBox *>(QLatin1String(name));
    QVERIFY2(box, name);
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Replaces the text of an edit, or of a drop-down that takes typed text.
inline void type(QWidget *screen, const char *name, const QString &text)
{
    auto *edit = screen->findChild<QLineEdit *>(QLatin1String(name));
    if (auto *box = screen->findChild<QComboBox *>(QLatin1String(name)))
        edit = box->lineEdit();
    QVERIFY2(edit, name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}
