#pragma once

#include "griddelegate.h"

#include <QTableView>

class ClientDataSet;
class DataSetModel;
class DataSource;

// Grid: the rows of a data source, one column per listed field with its title. The
// selected cell follows the dataset's current row and clicking a row moves the dataset.
// Cells are edited in place into the dataset (the row is posted when the user leaves it);
// Ctrl+Delete deletes the current row after "Delete record?". A title click sends
// titleClick and sorts nothing by itself. Tab leaves the grid, the arrows move inside it and
// Enter on a row sends dblClick as a double-click does.
class DbGrid : public QTableView
{
    Q_OBJECT
public:
    using CellPainter = GridDelegate::CellPainter;

    explicit DbGrid(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const;
    ClientDataSet *dataSet() const;
    DataSetModel *dataModel() const { return m_model; }

    // A width of -1 fits the field's display width and the title.
    int addColumn(const QString &field, const QString &title, int width = -1);
    int columnCount() const;
    QString columnField(int column) const;

    // Every title starts in the grid's font, bold, unless the grid is given a title font.
    void setDefaultTitleFont(const QFont &font);
    void setTitleFont(int column, const QFont &font);
    QFont titleFont(int column) const;
    void setTitleBold(int column, bool bold);

    // The screen's drawing of each data cell, after the grid's own.
    void setCellPainter(CellPainter painter);

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

signals:
    void titleClick(int column);
    // A double-click anywhere on the grid, rows or none.
    void dblClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void changeEvent(QEvent *event) override;

private:
    void followDataSet();
    bool moveDataSetTo(int row);
    void deleteCurrent();
    void applyDefaultWidths();
    void fontChanged();

    DataSetModel *m_model;
    GridDelegate *m_delegate;
    QList<int> m_widths;
    int m_column = 0;
    bool m_following = false;
    bool m_titleFontSet = false;
};
