#pragma once

#include <QString>

class ClientDataSet;
class DbGrid;

// The title-click sort of the registry grids: orders are named FIELD_ASC / FIELD_DESC; a
// click sorts ascending unless the column is already ascending.
struct SortOrder
{
    QString name;
    bool descending = false;

    static SortOrder next(const QString &currentName, const QString &field);

    // A click on a title of `grid` over `list`: every title regular, the clicked one bold,
    // the next order of its field current (created on first use), the first row current.
    // A closed list is refused and no order recorded.
    static void titleClick(DbGrid &grid, ClientDataSet &list, int column);
};
