#pragma once

// The updater names a file in this environment variable when it starts a new version; the
// program creates that file as soon as it runs, which tells the updater that it started.
namespace StartConfirmation {

inline constexpr char variable[] = "TOLVANA_UPDATE_STARTED";

// Creates the named file, if any, and clears the variable so that programs started from
// here do not inherit it. Started by hand instead, it puts back the old files of an update
// that was stopped midway (see interruptedupdate.h).
void confirm();

} // namespace StartConfirmation
