#pragma once

class QDateTimeEdit;

namespace DateBox {

// Lets a date box take typed digits wherever the user clicked it: a click, or the focus
// coming by any way but Tab, selects the part (day, month, year) under the cursor, so the
// digits typed replace it and go on into the next parts, as after a Tab. Without this the
// box ignores digits typed after a single click.
void takeTypedDigits(QDateTimeEdit *box);

} // namespace DateBox
