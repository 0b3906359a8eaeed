#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// Radio group: a titled box of items laid out in columns, at most one of them selected.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    QStringList items() const { return m_items; }
    // Items fill the columns top to bottom, left to right.
    void setColumns(int columns);
    int columns() const { return m_columns; }

    // -1 when nothing is selected.
    int itemIndex() const;
    void setItemIndex(int index);
    // The selected item's text; empty when nothing is selected.
    QString itemText() const;
    QRadioButton *button(int index) const;

signals:
    // The user clicked an item.
    void clicked();

private:
    void rebuild();

    QStringList m_items;
    int m_columns = 1;
    QButtonGroup *m_group;
};
