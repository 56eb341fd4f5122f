// Child processes and an X server of a test's own, for tests and benchmarks
// that start programs on X: they never use the user's desktop, whose window
// manager may move windows and whose other windows may carry the same title,
// and none of the caller's QT_ settings reaches what they start.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/platform/wait_until.h"

namespace x11test {

// What a shell command prints on its standard output (its errors dropped).
inline std::string CommandOutput(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>/dev/null").c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string out;
  std::array<char, 256> chunk{};
  while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe.get())) out += chunk.data();
  return out;
}

using testwait::WaitUntil;

// A child process with its output thrown away, ended (and waited for) with
// its owner.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Stop(); }

  // Starts `argv` with this process's environment, less every QT_ variable,
  // changed by `env` (an empty value removes the variable).
  bool Start(std::vector<std::string> argv, const std::vector<std::pair<std::string, std::string>>& env = {}) {
    Stop();
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ > 0) return true;
    std::vector<std::string> toolkit;
    for (char** e = environ; *e; ++e) {
      if (std::string_view(*e).starts_with("QT_")) toolkit.emplace_back(*e, std::strchr(*e, '=') - *e);
    }
    for (const std::string& name : toolkit) unsetenv(name.c_str());
    for (const auto& [name, value] : env) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }

  // Whether it has not ended (one that has is waited for).
  bool Running() {
    if (pid_ <= 0) return false;
    if (waitpid(pid_, nullptr, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
  }

  // SIGTERM, then SIGKILL after a second.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// An Xvfb with one screen of `width` x `height`, on a free display number
// the server picks itself; `extra` arguments go to the server. Name() is
// empty when none could be started. It never resets: by default a server
// resets when its last client leaves, and a program connecting during that
// reset (right after a probe such as xdpyinfo went) is refused.
class OwnXServer {
 public:
  OwnXServer(int width, int height, const std::vector<std::string>& extra = {}) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24",
                                     "-nolisten", "tcp", "-noreset"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    const bool started = server_.Start(argv);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (started && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }

  const std::string& Name() const { return name_; }

 private:
  Child server_;
  std::string name_;
};

// For a test program whose one application runs on X: an Xvfb of its own,
// as large as the screen CI gives the x11 tests, started at the first call
// and stopped when the program ends, and DISPLAY set to it. False when none
// could start. Call it before the application is made.
inline bool UseOwnXServer() {
  static OwnXServer server(1920, 1080);
  if (server.Name().empty()) return false;
  setenv("DISPLAY", server.Name().c_str(), 1);
  return true;
}

}  // namespace x11test
