#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <functional>

class DataSetModel;

// Draws a grid cell, then hands it to the screen's own drawing; edits a cell in a line
// edit that takes the field's size and edit mask.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Called after the default drawing of each data cell.
    using CellPainter = std::function<void(QPainter *painter, const QRect &rect, int row,
                                           int column, bool selected)>;

    GridDelegate(DataSetModel *model, QObject *parent = nullptr);

    void setCellPainter(CellPainter painter) { m_cellPainter = std::move(painter); }
    // The next editor opened on index starts with this text (a refused value to correct).
    void setPendingText(const QModelIndex &index, const QString &text);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    DataSetModel *m_model;
    CellPainter m_cellPainter;
    mutable QPersistentModelIndex m_pendingIndex;
    mutable QString m_pendingText;
};
