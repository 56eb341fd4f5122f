// korvane-cli: see app/cli/cli.h.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/cli/cli.h"

// CliIo leaves both terminal flags false; here they are set from the real standard output and
// input before RunCli reads them.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CliIo io{std::cout, std::cerr, std::cin};
  io.outIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  io.inIsTerminal = ::isatty(STDIN_FILENO) == 1;
  const int status = RunCli(args, io);
  std::cout.flush();
  return status;
}
