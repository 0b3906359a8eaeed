#pragma once

// What every Tolvana executable answers on its command line before anything else starts:
// "--version" prints the version embedded in the executable, "--help" the usage, both on
// standard output with exit code 0. Runs before any QApplication, so that it needs no display.
namespace CommandLine {

enum class Arguments
{
    None, // the program takes no argument: any other one is refused
    Own,  // the program reads its own arguments after this
};

// Returns the exit code when the command line has been answered (0) or refused (2, with a
// message on standard error), or -1 when the program goes on.
int answer(int argc, char **argv, const char *name, const char *usage, Arguments arguments);

// Refuses an argument the program does not know: a message and the usage on standard error.
// Returns 2, the exit code of a wrong command line.
int refuse(const char *name, const char *argument, const char *usage);

} // namespace CommandLine
