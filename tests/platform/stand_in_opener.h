// Tests: a stand-in for the desktop's opener (xdg-open), alone on a scratch
// PATH for the life of the object. It writes down what it was given and
// ends with the status a test asks for: 0 as when a viewer took the file,
// 3 as Debian's xdg-open where no program takes it (no web browser).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/scoped_env.h"
#include "tests/platform/scratch_folder.h"

namespace openertest {

class StandInOpener {
 public:
  StandInOpener() : dir_(scratch_.Path()), path_("PATH", (dir_ / "bin").c_str()) {
    std::filesystem::create_directories(dir_ / "bin");
  }
  StandInOpener(const StandInOpener&) = delete;
  StandInOpener& operator=(const StandInOpener&) = delete;

  // An opener that ends with `status`; with a status below 0, none.
  void Install(int status) { Write("exit " + std::to_string(status) + "\n", status >= 0); }
  // One that runs on for `seconds`, as one that waits for the viewer it
  // started: its own process, so that ending it leaves nothing behind.
  // Each such opener's process id is written down (Lasting).
  void InstallLasting(int seconds) {
    Write("echo $$ >>'" + (dir_ / "lasting").string() + "'\nexec /bin/sleep " + std::to_string(seconds) + "\n", true);
  }
  // The process ids of the lasting openers that ran, in order.
  std::vector<pid_t> Lasting() const {
    std::ifstream in(dir_ / "lasting");
    std::vector<pid_t> pids;
    for (pid_t pid = 0; in >> pid;) pids.push_back(pid);
    return pids;
  }

  // What the last opener was given; empty while none has run.
  std::string Given() const {
    std::ifstream in(Asked());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // A page to open, a space and Hangul in its path.
  std::string Page() const {
    const std::filesystem::path page = dir_ / "설명서 폴더" / "index.html";
    std::filesystem::create_directories(page.parent_path());
    std::ofstream(page) << "<html></html>\n";
    return page.string();
  }

 private:
  std::filesystem::path Asked() const { return dir_ / "asked"; }

  // The opener: it writes down its argument, then does `end`.
  void Write(const std::string& end, bool present) {
    const std::filesystem::path opener = dir_ / "bin" / "xdg-open";
    std::filesystem::remove(opener);
    std::filesystem::remove(Asked());
    if (!present) return;
    {
      std::ofstream script(opener);
      script << "#!/bin/sh\nprintf '%s' \"$1\" >'" << Asked().string() << ".part'\n"
             << "/bin/mv '" << Asked().string() << ".part' '" << Asked().string() << "'\n"
             << end;
    }
    ::chmod(opener.c_str(), 0700);
  }

  testscratch::ScratchFolder scratch_{"korvane-opener"};
  std::filesystem::path dir_;
  testenv::ScopedEnv path_;
};

}  // namespace openertest
