#include "sortorder.h"

#include "clientdataset.h"
#include "dbgrid.h"

SortOrder SortOrder::next(const QString &currentName, const QString &field)
{
    if (currentName == field + QStringLiteral("_ASC"))
        return {field + QStringLiteral("_DESC"), true};
    return {field + QStringLiteral("_ASC"), false};
}

void SortOrder::titleClick(DbGrid &grid, ClientDataSet &list, int column)
{
    list.requireActive();
    for (int c = 0; c < grid.columnCount(); ++c)
        grid.setTitleBold(c, false);
    const QString field = grid.columnField(column);
    const SortOrder order = next(list.indexName(), field);
    if (!list.hasIndex(order.name))
        list.addIndex(order.name, field, order.descending);
    grid.setTitleBold(column, true);
    list.setIndexName(order.name);
    list.first();
}
