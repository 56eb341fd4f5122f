// korvane-cli: see app/cli/cli.h.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CliIo io{std::cout, std::cerr, std::cin};
  io.outIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  io.inIsTerminal = ::isatty(STDIN_FILENO) == 1;
  // The locale categories in the order they override one another.
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  io.language = CliLanguageOf(locale);
  const int status = RunCli(args, io);
  std::cout.flush();
  return status;
}
