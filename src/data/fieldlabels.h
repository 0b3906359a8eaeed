#pragma once

#include <QString>

// The words the staff read for a column of the clinic's tables, wherever a list shows the
// column without a title of its own (a grid's title, a field named in a message).
namespace FieldLabels {

// The column's words; the name itself for a column that has none.
QString of(const QString &field);

} // namespace FieldLabels
