#include "gridchoice.h"

#include "clientdataset.h"
#include "datasetmodel.h"
#include "dbgrid.h"

#include <QItemSelectionModel>

GridChoice::GridChoice(DbGrid *grid) : QObject(grid), m_grid(grid)
{
    DataSetModel *model = grid->dataModel();
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_reading = true; });
    // Connected after the grid's own following of the dataset, so it runs after it.
    connect(model, &DataSetModel::currentRowChanged, this, [this] {
        if (!m_reading)
            return;
        m_reading = false;
        m_grid->selectionModel()->clear();
        set(-1);
    });
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (!m_reading)
                    set(current.isValid() ? current.row() : -1);
            });
}

void GridChoice::choose(int row)
{
    ClientDataSet *list = m_grid->dataSet();
    if (row < 0 || !list || !list->isActive() || row >= list->recordCount()) {
        m_grid->selectionModel()->clear();
        set(-1);
        return;
    }
    if (row != list->recNo())
        list->moveTo(row); // the grid follows and selects it
    const QModelIndex cell = m_grid->model()->index(row, qMax(0, m_grid->currentIndex().column()));
    if (!m_grid->selectionModel()->isSelected(cell))
        m_grid->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    m_grid->scrollTo(cell);
    set(row);
}

void GridChoice::set(int row)
{
    if (row == m_row)
        return;
    m_row = row;
    emit changed(row);
}
