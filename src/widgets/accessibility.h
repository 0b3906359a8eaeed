#pragma once

class QLabel;
class QWidget;

// Screen readers find a control by its caption; acceptance checks by its system name.
namespace Accessibility {

// The label beside a control becomes its buddy and its accessible name.
void setCaption(QWidget *control, QLabel *caption);

// With TOLVANA_A11Y_IDS=1, copies the objectName of root and of every widget under it into
// its accessibleDescription, since AT-SPI does not carry objectName. Cheap; call it again
// after building more widgets.
void exposeObjectNames(QWidget *root);

} // namespace Accessibility
