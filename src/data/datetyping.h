#pragma once

#include <QString>

// A date typed into a box as dd/mm/aaaa: the user types digits and the slashes are placed
// as the date grows ("01021980" reads "01/02/1980"). A slash typed after a one-digit day
// or month completes it with a zero ("1/2/1980" reads "01/02/1980").
namespace DateTyping {

// Rewrites `text` in that form; anything but digits and slashes is dropped, and digits
// beyond the year. `cursor` keeps its place among the digits.
void place(QString &text, int &cursor);
// Day, month and year all typed: "dd/mm/aaaa".
bool isWhole(const QString &text);

} // namespace DateTyping
