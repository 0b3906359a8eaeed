#pragma once

#include "datalink.h"

#include <QWidget>

class QToolButton;

// Navigator: first, prior, next, last, insert, delete, edit, post, cancel and refresh
// buttons on a data source, each enabled when it can act on the dataset's state.
class DbNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Button
    {
        First,
        Prior,
        Next,
        Last,
        Insert,
        Delete,
        Edit,
        Post,
        Cancel,
        Refresh,
        ButtonCount
    };

    explicit DbNavigator(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_link.dataSource(); }

    QToolButton *button(Button which) const { return m_buttons[which]; }
    // What a click on the button does; errors are shown to the user.
    void press(Button which);

private:
    void updateButtons();
    void act(Button which);

    DataLink m_link;
    QToolButton *m_buttons[ButtonCount] = {};
};
