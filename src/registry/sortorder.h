#pragma once

#include <QString>

// The title-click sort of the registry grids: orders are named FIELD_ASC / FIELD_DESC; a
// click sorts ascending unless the column is already ascending.
struct SortOrder
{
    QString name;
    bool descending = false;

    static SortOrder next(const QString &currentName, const QString &field);
};
