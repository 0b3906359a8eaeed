#include "fieldvalue.h"

#include <QDate>
#include <QDateTime>

namespace FieldValue {

bool same(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

int compare(const QVariant &a, const QVariant &b, FieldKind kind)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull()); // nulls first
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::BigInt: {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : x > y;
    }
    case FieldKind::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y;
    }
    case FieldKind::Date: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : x > y;
    }
    case FieldKind::Time: {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : x > y;
    }
    case FieldKind::DateTime: {
        // By the wall-clock fields: stored date-times belong to no time zone.
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        const int days = x.date() < y.date() ? -1 : x.date() > y.date();
        return days != 0 ? days : x.time() < y.time() ? -1 : x.time() > y.time();
    }
    case FieldKind::Text: // sorted by collation keys instead
    case FieldKind::Blob:
        return 0;
    }
    return 0;
}

} // namespace FieldValue
