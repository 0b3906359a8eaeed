#include "sortorder.h"

SortOrder SortOrder::next(const QString &currentName, const QString &field)
{
    if (currentName == field + QStringLiteral("_ASC"))
        return {field + QStringLiteral("_DESC"), true};
    return {field + QStringLiteral("_ASC"), false};
}
