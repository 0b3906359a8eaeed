#pragma once

#include <functional>

class QAbstractItemView;

// The keys of every list shown as a grid: Tab and Shift+Tab leave it for the next or
// previous control while the arrows move inside it, and Enter on a row does what a
// double-click on that row does.
namespace GridKeys {

// enter: what Enter on the current row does; by default the view's own double-click on
// its current cell (so a QTableWidget's cellDoubleClicked handler runs).
void apply(QAbstractItemView *view, std::function<void()> enter = {});

} // namespace GridKeys
