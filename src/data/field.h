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
    // An integer the user types in groups, such as a CEP "30110-012": hyphens, dots and
    // blanks between its digits are dropped. Other integers take digits only.
    bool digitCode = false;

    bool isLookup() const { return lookup.dataSet != nullptr; }
};

// Converts between field values and their texts; a text that is no value of the field throws
// InputError with the field's own conversion message.
namespace FieldText {
QVariant decode(const char *data, qsizetype size, FieldKind kind);
QString display(const QVariant &value, FieldKind kind);
QVariant parse(const QString &text, const FieldDef &field);
// The first `characters` characters of text, counted as the server counts utf8mb4: a
// character outside the Basic Multilingual Plane (an emoji, a surrogate pair) counts once
// and is never cut in half. 0 or less keeps the whole text.
QString cut(const QString &text, int characters);
// Keeps text within `characters` (0 or less: no cap) by dropping what goes over it just
// before `pos`, that is what was just typed or pasted; text that still does not fit is cut
// at its end. `pos` follows. True when anything was dropped.
bool capAt(QString &text, qsizetype &pos, int characters);
// Typed or pasted text a field never takes: control characters (those below a blank, DEL
// and the C1 block), which nobody sees on the screen and other programs choke on. A
// multi-line box keeps its line breaks and tabs. The refusal names the field by the caption
// of its control; empty when the text may be stored.
QString controlCharacterRefusal(const QString &text, const QString &caption, bool lineBreaks);
// As controlCharacterRefusal(), throwing the refusal as an InputError.
void refuseControlCharacters(const QString &text, const QString &caption, bool lineBreaks);
// "Texto cortado em 40 caracteres (tamanho do campo)."
QString cutNotice(int characters);
} // namespace FieldText
