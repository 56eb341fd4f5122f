// korvane-cli: the keyboard from a shell and from scripts. Its own code is
// the argument handling and the output; everything it does to the keyboard
// is the program's own (app/core, app/firmware, hwi/), and --demo runs it on
// the simulated keyboard whose memory sim/ keeps in the user's state folder.
//
//   std::ostringstream out, err;
//   std::istringstream in;
//   CliIo io{out, err, in};
//   int status = RunCli({"--demo=11", "counters", "--json"}, io);
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace sim {
class SimKeyboard;
}

// Exit statuses.
constexpr int CLI_OK = 0;
constexpr int CLI_FAILED = 1;  // the job failed; nothing or not everything was done
constexpr int CLI_USAGE = 2;   // wrong usage: nothing was done

struct CliIo {
  CliIo(std::ostream& o, std::ostream& e, std::istream& i) : out(o), err(e), in(i) {}
  std::ostream& out;  // results
  std::ostream& err;  // messages
  std::istream& in;   // the firmware command's confirmation
  bool outIsTerminal = false;
  bool inIsTerminal = false;
  // Tests: sees the simulated keyboard of --demo once its memory is loaded,
  // before the command talks to it.
  std::function<void(const std::shared_ptr<sim::SimKeyboard>&)> onDemoKeyboard;
};

// Runs one command line (the arguments after the program's name).
int RunCli(const std::vector<std::string>& args, CliIo& io);
