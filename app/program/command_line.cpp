#include "app/program/command_line.h"

#include <string_view>

#include "korvane/version.h"

namespace {

std::string VersionLine(const std::string& name) { return name + " " + KORVANE_VERSION + "\n"; }

}  // namespace

std::optional<int> AnswerInfoRequest(int argc, char** argv, const ProgramInfo& info, std::FILE* out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    std::string text;
    if (argument == "--help" || argument == "-h") {
      text = info.help;
    } else if (argument == "--version") {
      text = VersionLine(info.name);
    } else {
      continue;
    }
    std::fputs(text.c_str(), out);
    std::fflush(out);
    return 0;
  }
  return std::nullopt;
}
