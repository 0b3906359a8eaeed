#pragma once

#include "datalink.h"
#include "fieldlink.h"

#include <QComboBox>
#include <QVariant>

class DataSource;

// Lookup list: its rows are the list field of every row of the list dataset, in the list's
// order, and it stands for the key field. Choosing a row makes it the list dataset's
// current row and sends picked(). With a bound field the box shows the row whose key the
// field holds and choosing writes the key into it (for a lookup field such as `conv`, into
// its key field). Without one it starts showing nothing and keeps its own key value.
//
// Whenever the box shows a row (the bound row moved, the key was set, the list was
// reopened) that row becomes the list dataset's current row. To have a reopened list stay
// on its first row, set the key to none before reopening it.
class DbLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DbLookupComboBox(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString &name);
    QString dataField() const { return m_link.dataField(); }

    void setListSource(DataSource *source);
    DataSource *listSource() const { return m_list.dataSource(); }
    void setKeyField(const QString &name);
    QString keyField() const { return m_keyField; }
    void setListField(const QString &name);
    QString listField() const { return m_listField; }

    // The list opens with at most this many rows (10 to start with) and scrolls the rest.
    void setDropDownRows(int rows);
    int dropDownRows() const { return maxVisibleItems(); }

    // The key the box stands for: the bound field's key, or the one chosen or set.
    QVariant keyValue() const;
    // A null key shows nothing. Ignored with a bound field.
    void setKeyValue(const QVariant &key);
    // The list field shown; empty when nothing is shown.
    QString text() const { return currentIndex() < 0 ? QString() : currentText(); }

signals:
    // The user chose a row; the key is written and the list dataset moved.
    void picked();

private:
    bool isBound() const;
    void rebuild();
    void updateRow(int index);
    void showKey();
    int locate(const QVariant &key) const;
    void choose(int index);

    FieldLink m_link;
    DataLink m_list;
    QString m_keyField;
    QString m_listField;
    QVariant m_keyValue;
};
