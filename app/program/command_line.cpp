/*
 * Turns the program's arguments into a CommandLine and refuses to start without a display.
 * ReadCommandLine walks the arguments in order: it collects operands and stops at the first help,
 * version or unknown option, setting a status (0 or 2). RefuseWithoutDisplay writes the platform's
 * reason and returns exit code 1.
 */
#include "app/program/command_line.h"

#include <string_view>

#include "korvane/version.h"
#include "platform/application.h"

namespace {

void Write(const std::string& text, std::FILE* to) {
  // Each write is flushed at once, so it reaches the stream before the caller goes on.
  std::fputs(text.c_str(), to);
  std::fflush(to);
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv, const ProgramInfo& info, std::FILE* out, std::FILE* err) {
  CommandLine read;
  bool options = true;
  for (int i = 1; i < argc && argv[i]; ++i) {
    const std::string_view argument = argv[i];
    // A lone "-" (size 1), and every argument after "--", counts as an operand.
    if (!options || argument.size() < 2 || argument.front() != '-') {
      read.operands.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      options = false;
    } else if (argument == "--help" || argument == "-h") {
      Write(info.help, out);
      read.status = 0;
      return read;
    } else if (argument == "--version") {
      Write(info.name + " " + KORVANE_VERSION + "\n", out);
      read.status = 0;
      return read;
    } else {
      // The usage is the help text up to its first newline; with no newline, npos + 1 wraps to 0
      // and the usage is empty.
      const std::string usage = info.help.substr(0, info.help.find('\n') + 1);
      Write(info.name + ": unknown option '" + std::string(argument) + "'\n" + usage, err);
      read.status = 2;
      return read;
    }
  }
  return read;
}

std::optional<int> RefuseWithoutDisplay(const ProgramInfo& info, std::FILE* err) {
  const std::string reason = platform::NoDisplayReason();
  if (reason.empty()) return std::nullopt;
  Write(info.name + ": no display to show the window on (" + reason +
            "); from a shell, korvane-cli does the keyboard's work (korvane-cli --help)\n",
        err);
  return 1;
}
