#pragma once

#include <QString>
#include <QVariant>

class ClientDataSet;

enum class FieldKind
{
    Integer,
    BigInt,
    Text,
    Date,
    Time,
    DateTime,
    Double,
    Blob
};

// A computed field: the result field of the lookup dataset's row whose key equals this
// row's key field.
struct LookupDef
{
    QString keyField;
    ClientDataSet *dataSet = nullptr;
    QString lookupKeyField;
    QString resultField;
};

struct FieldDef
{
    QString name;
    FieldKind kind = FieldKind::Text;
    int size = 0; // characters, for text fields
    QString editMask;
    LookupDef lookup; // used when isLookup

    bool isLookup() const { return lookup.dataSet != nullptr; }
};

// Converts between field values and their texts; throws DatabaseError with the field's
// own conversion message.
namespace FieldText {
QVariant decode(const char *data, qsizetype size, FieldKind kind);
QString display(const QVariant &value, FieldKind kind);
QVariant parse(const QString &text, const FieldDef &field);
} // namespace FieldText
