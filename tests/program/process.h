// A child process with its stdin and stdout (and, if asked, its stderr) on
// pipes, for tests that run the programs whole: the window program and its
// probe, and korvane-cli. Killed (and waited for) with its owner.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/other_user.h"
#include "tests/platform/scratch_folder.h"

namespace programtest {

using Env = std::vector<std::pair<std::string, std::string>>;

// Where a child's standard error goes: shared with the test (a sanitizer's
// report shows in the test's log), or taken for the test to read.
enum class Errors { Shared, Captured };

// What a finished child left.
struct Result {
  int status = -1;  // exit status; 128 + the signal when one ended it
  std::string out;
  std::string err;  // with Errors::Captured
};

// How long a test waits for what should come at once before it calls it
// missing: a bound on a fault, not a speed target.
constexpr std::chrono::seconds kPatience{15};

// What the probe says once a later start brought its window forward: shown
// and not iconic; and active as well, where the window system let it be.
constexpr char kShownInFront[] = "front visible=1 iconic=0";
constexpr char kInFront[] = "front visible=1 iconic=0 active=1";

class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() { Kill(SIGKILL); }

  // What Start starts runs as the user `usertest::kNobody` in `place`
  // (root only; a child that cannot drop to that user ends at once with
  // 126). The place outlives the process.
  void RunAsNobody(const usertest::NobodysPlace& place) { nobodysPlace_ = &place; }
  // What Start starts ends with this process however it ends, a crash
  // included: a server of the test's own (a compositor) left behind would
  // hold the test runner's output open. Start it from the main thread, as
  // the end of the thread that started it ends it.
  void EndWithThisProcess() { endWithThisProcess_ = true; }

  // Starts `argv` with this process's environment changed by `env` (an
  // empty value removes the variable).
  bool Start(std::vector<std::string> argv, const Env& env = {}, Errors errors = Errors::Shared) {
    int in[2], out[2], err[2] = {-1, -1};
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    if (errors == Errors::Captured && pipe2(err, O_CLOEXEC) != 0) return false;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      // A broken pipe ends it as it would when a shell starts it: this
      // process ignores the signal (see Write), and execv keeps that.
      signal(SIGPIPE, SIG_DFL);
      if (nobodysPlace_ && !nobodysPlace_->Enter()) _exit(126);
      // After the change of user, which clears it; a parent gone already
      // is seen too.
      if (endWithThisProcess_ && (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)) _exit(126);
      for (const auto& [name, value] : env) {
        if (value.empty()) {
          unsetenv(name.c_str());
        } else {
          setenv(name.c_str(), value.c_str(), 1);
        }
      }
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      if (err[1] >= 0) dup2(err[1], STDERR_FILENO);
      std::vector<char*> args;
      for (std::string& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (err[1] >= 0) close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    return true;
  }

  // A child that has already ended takes nothing: the write fails instead
  // of ending the test with SIGPIPE.
  void Write(const std::string& text) {
    static const bool pipeSignalIgnored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)pipeSignalIgnored;
    if (!text.empty()) (void)!write(in_, text.data(), text.size());
  }
  // Its standard input ends: a read of it gets end of file.
  void CloseInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }
  // Its standard output or errors are read no more: a write to them then
  // fails (with SIGPIPE), as when `| head -1` or a closed terminal ends them.
  void CloseOutput() {
    if (out_ >= 0) close(out_);
    out_ = -1;
  }
  void CloseErrors() {
    if (err_ >= 0) close(err_);
    err_ = -1;
  }
  void Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
  }

  // Whether `text` came in its output (kept for Finish), waiting at most
  // kPatience for it.
  bool WaitForOutput(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (buffer_.find(text) == std::string::npos) {
      if (!ReadSome(deadline)) return false;
    }
    return true;
  }

  // Its input ended, all it writes until it closes its output and errors
  // (or kPatience is up), and how it ended.
  Result Finish() {
    CloseInput();
    Result r;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if ((out_ < 0 && err_ < 0) || left.count() <= 0 || poll(p, 2, static_cast<int>(left.count())) <= 0) break;
      for (int i = 0; i < 2; ++i) {
        if (p[i].fd < 0 || p[i].revents == 0) continue;
        char chunk[4096];
        const ssize_t n = read(p[i].fd, chunk, sizeof chunk);
        if (n > 0) {
          (i == 0 ? buffer_ : r.err).append(chunk, static_cast<std::size_t>(n));
        } else {
          close(p[i].fd);
          (i == 0 ? out_ : err_) = -1;
        }
      }
    }
    r.out = std::exchange(buffer_, {});
    if (pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, 0) == pid_) {
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      pid_ = -1;
    }
    return r;
  }

  // The next line of its output that begins with `prefix` (lines before
  // it are passed over); nothing when its output ends or time is up first.
  std::optional<std::string> LineStartingWith(const std::string& prefix) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      for (std::size_t end; (end = buffer_.find('\n')) != std::string::npos;) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        if (line.starts_with(prefix)) return line;
      }
      if (!ReadSome(deadline)) return std::nullopt;
    }
  }

  // All its output until it closes it (or time is up).
  std::string RestOfOutput() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (ReadSome(deadline)) {
    }
    return std::exchange(buffer_, {});
  }

  // Its exit status once it has ended; nothing while it runs (or when it
  // died of a signal) after waiting at most `wait`.
  std::optional<int> Status(std::chrono::milliseconds wait = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (pid_ > 0) {
      int status = 0;
      const pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        pid_ = -1;
        if (WIFEXITED(status)) status_ = WEXITSTATUS(status);
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      usleep(10'000);
    }
    return status_;
  }
  bool Running() { return pid_ > 0 && !Status(std::chrono::milliseconds(0)); }
  // Its process id while it has not been waited for; -1 after.
  pid_t Pid() const { return pid_; }

  void Kill(int signal) {
    if (pid_ > 0) {
      kill(pid_, signal);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
    in_ = out_ = err_ = -1;
  }

 private:
  bool ReadSome(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (out_ < 0 || left.count() <= 0) return false;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[512];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string buffer_;
  std::optional<int> status_;
  const usertest::NobodysPlace* nobodysPlace_ = nullptr;
  bool endWithThisProcess_ = false;
};

using testscratch::ScratchFolder;

// The runtime folder (XDG_RUNTIME_DIR) of a desktop a test starts in
// `process`: as root, whose desktop runs as `usertest::kNobody`, a folder
// of that user's in `place` (one that user may enter, whatever folder the
// checkout lies in), and `process` then runs as that user; else `mine`.
// Empty when none could be made, and `why` then says why.
inline std::string DesktopsRuntimeFolder(Process& process, const usertest::NobodysPlace& place,
                                         const ScratchFolder& mine, const std::string& desktop, std::string& why) {
  if (::geteuid() != 0) return mine.Path();
  const std::string folder = place.FolderOfTheirs("run");
  if (!place.WhyNot().empty() || folder.empty()) {
    why = place.WhyNot().empty()
              ? "could not make " + desktop + "'s folder for user " + std::to_string(usertest::kNobody)
              : place.WhyNot();
    return {};
  }
  process.RunAsNobody(place);
  return folder;
}

// A program of the system's by its name, from PATH; empty when none.
inline std::string SystemProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// A probe (korvane's start-up on the simulated keyboard) with `arguments`,
// run as `usertest::kNobody` in `nobodysPlace` when one is given.
inline std::unique_ptr<Process> StartProbe(const std::string& probe, std::vector<std::string> arguments,
                                           const Env& env, const usertest::NobodysPlace* nobodysPlace = nullptr) {
  auto process = std::make_unique<Process>();
  if (nobodysPlace) process->RunAsNobody(*nobodysPlace);
  arguments.insert(arguments.begin(), probe);
  if (!process->Start(arguments, env)) return nullptr;
  return process;
}

}  // namespace programtest
