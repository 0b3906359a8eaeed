#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <initializer_list>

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

// Replaces what a field holds by what the user types.
inline void retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// Clicks a cell of a grid as the user does.
inline void clickCell(QAbstractItemView *grid, int row, int column = 1)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, column)).center());
}

// The texts of a drop-down's items, in order.
inline QStringList items(const QComboBox *box)
{
    QStringList all;
    for (int i = 0; box && i < box->count(); ++i)
        all << box->itemText(i);
    return all;
}

// The texts of the items of the drop-down of that name.
inline QStringList items(QWidget *screen, const char *name)
{
    return items(control<QComboBox>(screen, QLatin1String(name)));
}

// Every row a grid shows, as its cells' texts joined by '|'.
inline QStringList shownRows(const QAbstractItemView *grid)
{
    const QAbstractItemModel *model = grid->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The text each named control shows, in the order of the names.
template <typename Names> QStringList shownTexts(QWidget *screen, const Names &names)
{
    QStringList texts;
    for (const char *name : names)
        texts << control<QWidget>(screen, QLatin1String(name))->property("text").toString();
    return texts;
}
inline QStringList shownTexts(QWidget *screen, std::initializer_list<const char *> names)
{
    return shownTexts<std::initializer_list<const char *>>(screen, names);
}
