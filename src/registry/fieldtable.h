#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <span>

class DataSource;
class QGridLayout;
class QLabel;
class QWidget;

// A screen's form as a table: each row names a control, the field it edits, its caption and
// its place in a grid of caption/control pairs.
namespace FieldTable {

struct Row
{
    const char *name;
    const char *field; // null: the control edits no field of the record
    const char *caption;
    enum Kind
    {
        Edit,   // DbEdit
        Label,  // DbText, read only
        Combo,  // DbComboBox
        Lookup, // DbLookupComboBox
        Line,   // QLineEdit, bound to no field
    } kind;
    int row, column, span;
    // What screen readers and messages call the field, when not its caption.
    const char *spoken = nullptr;
};

// What a screen adds to the plain controls.
struct Hooks
{
    // Fills a combo's items or points a lookup at its list, before the control is bound.
    std::function<void(const Row &, QWidget *control)> prepare;
    // The widget for the caption cell, holding the caption; null keeps the caption alone.
    std::function<QWidget *(const Row &, QLabel *caption)> captionCell;
};

struct Form
{
    QHash<QString, QWidget *> controls;    // by objectName
    QList<QPair<QString, QString>> fields; // field and spoken caption, for messages
};

// Builds the controls of rows into grid as children of owner, bound to source, in table order
// (which is the tab order). Each pair takes a caption cell and a control cell; a wide field
// takes span pairs.
Form build(QGridLayout *grid, QWidget *owner, DataSource *source, std::span<const Row> rows,
           const Hooks &hooks = {});

} // namespace FieldTable
