// What the programs answer on their command line before anything starts:
// --help and --version need neither a display nor a keyboard.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

struct ProgramInfo {
  std::string name;  // as the user types it: "korvane", "korvane-demo"
  std::string help;  // the --help text, ending in a newline
};

// When an argument is --help (or -h) or --version: its text (for
// --version the program's name and the project's version) written to
// `out` and the exit status (0). Nothing otherwise: the program starts.
std::optional<int> AnswerInfoRequest(int argc, char** argv, const ProgramInfo& info, std::FILE* out = stdout);
