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

// A registry screen's record fields as a table: each row names a control, the field it
// edits, its caption and its place in a grid of caption/control pairs.
namespace FieldTable {

struct Row
{
    const char *name;
    const char *field;
    const char *caption;
    enum Kind
    {
        Edit,   // DbEdit
        Label,  // DbText, read only
        Combo,  // DbComboBox
        Lookup, // DbLookupComboBox
    } kind;
    int row, column, span;
};

// What a screen adds to the plain controls.
struct Hooks
{
    // Fills a combo's items or points a lookup at its list, before the control is bound.
    std::function<void(const Row &, QWidget *control)> prepare;
    // The widget for the caption cell, holding the caption; null keeps the caption alone.
    std::function<QWidget *(const Row &, QLabel *caption)> captionCell;
};

// Builds the controls of rows into grid as children of owner, bound to source, in table order
// (which is the tab order). Each pair takes a caption cell and a control cell; a wide field
// takes span pairs. Appends field and caption to captions, for messages that name the fields.
// Returns the controls by objectName.
QHash<QString, QWidget *> build(QGridLayout *grid, QWidget *owner, DataSource *source,
                                std::span<const Row> rows, QList<QPair<QString, QString>> &captions,
                                const Hooks &hooks = {});

} // namespace FieldTable
