// What the programs read on their command line before anything starts:
// --help and --version need neither a display nor a keyboard, and an
// option they do not know ends them before the toolkit starts.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct ProgramInfo {
  std::string name;  // as the user types it: "korvane", "korvane-demo"
  std::string help;  // the --help text, its first line the usage line, ending in a newline
};

// The command line read whole, as GNU programs read theirs: options may
// come anywhere before "--", which ends them (what follows is no option,
// "-x.pro" neither); "-" alone is no option.
struct CommandLine {
  // Set when the program ends at once with this status, its text written:
  // 0 for --help (or -h) and --version (the program's name and the
  // project's version) on `out`; 2 for an option it does not know, named
  // on `err` with the usage line. The first of them decides.
  std::optional<int> status;
  // The arguments that are no options, in their order.
  std::vector<std::string> operands;
};
CommandLine ReadCommandLine(int argc, char** argv, const ProgramInfo& info, std::FILE* out = stdout,
                            std::FILE* err = stderr);

// Where the toolkit would find no display (platform::NoDisplayReason): one
// line on `err` saying so, naming DISPLAY and WAYLAND_DISPLAY, and pointing
// to korvane-cli for work from a shell, and the status the program ends
// with (1). Nothing where there is a display: the program starts.
std::optional<int> RefuseWithoutDisplay(const ProgramInfo& info, std::FILE* err = stderr);
