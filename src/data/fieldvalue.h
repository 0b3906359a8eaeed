#pragma once

#include "field.h"

#include <QVariant>

// How two values of a field compare, wherever rows are matched, sorted or written back.
namespace FieldValue {
// Equal values, a null equal only to a null: what makes a field count as changed and a
// lookup row match its key.
bool same(const QVariant &a, const QVariant &b);
// The order of two values of the given kind, nulls first: -1, 0 or 1. Texts compare as 0
// here; they are sorted by collation keys.
int compare(const QVariant &a, const QVariant &b, FieldKind kind);
} // namespace FieldValue
