#pragma once

class QComboBox;

// Styles such as Fusion open a non-editable drop-down as a menu of every item, ignoring
// the rows it should show. This makes the box open as a list of at most `rows` rows with a
// scroll bar for the rest, whatever the style.
void limitDropDownRows(QComboBox *box, int rows);
