// The demo left alone, its system calls counted: the fixture shared by the
// idle tests offscreen and on an X server. The test program defines
// KORVANE_DEMO_PROGRAM, the demo's path.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/program/process.h"

namespace programtest {

// One system call as strace logs it with -f -ttt: who made it, and when it
// began (the system clock's seconds).
struct Call {
  pid_t thread = 0;
  double at = 0;
  std::string line;
};

// The demo left alone, its every system call logged by strace, which starts
// it (no right to attach to another's process is needed). Where the test may
// make a mount namespace (root), the demo gets a /dev of its own: the
// system's under an overlay, so that a node the test makes there stays
// there, and nodes other tests make do not reach it.
class IdleDemo : public ::testing::Test {
 protected:
  // Starts the demo with `env` (its screen) under strace and waits for it
  // to come to rest.
  void StartDemo(const Env& env) {
    const std::string strace = SystemProgram("strace");
    ASSERT_FALSE(strace.empty()) << "strace is missing: scripts/setup.sh tests installs it";
    ASSERT_FALSE(runtime_.Path().empty());
    log_ = runtime_.Path() + "/calls";
    std::vector<std::string> argv = {strace, "-f", "-qq", "-ttt", "-o", log_, "--", KORVANE_DEMO_PROGRAM};
    const std::string unshare = SystemProgram("unshare");
    if (geteuid() == 0 && !unshare.empty() && std::system((unshare + " --mount true 2>/dev/null").c_str()) == 0) {
      const std::string upper = runtime_.Path() + "/dev", work = runtime_.Path() + "/dev-work";
      ASSERT_EQ(::mkdir(upper.c_str(), 0755), 0);
      ASSERT_EQ(::mkdir(work.c_str(), 0700), 0);
      const std::string mount =
          "mount -t overlay overlay -o lowerdir=/dev,upperdir=" + upper + ",workdir=" + work + " /dev && exec \"$@\"";
      argv.insert(argv.begin(), {unshare, "--mount", "--propagation", "private", "/bin/sh", "-c", mount, "sh"});
      ownDev_ = true;
    }
    Env all = {{"XDG_RUNTIME_DIR", runtime_.Path()}, {"XDG_STATE_HOME", runtime_.Path() + "/state"}};
    all.insert(all.end(), env.begin(), env.end());
    ASSERT_TRUE(tracer_.Start(argv, all));
    // A demo that never rests is measured all the same, and fails there.
    WaitUntilQuiet();
    const std::vector<Call> calls = Calls();
    ASSERT_FALSE(calls.empty()) << "the demo did not start";
    demo_ = calls.front().thread;  // its first call is the start of the program
  }
  void TearDown() override {
    // A tracer that ends leaves its program running: the demo goes first.
    if (demo_ > 0) kill(demo_, SIGKILL);
    tracer_.Status();
  }

  static double Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
  }

  // The calls begun so far (a call strace shows again when it returns is
  // counted once, where it began).
  std::vector<Call> Calls() const {
    std::ifstream in(log_);
    std::vector<Call> calls;
    for (std::string line; std::getline(in, line);) {
      Call call;
      char rest = 0;
      long thread = 0;
      if (std::sscanf(line.c_str(), "%ld %lf %c", &thread, &call.at, &rest) != 3) continue;
      if (line.find(" <... ") != std::string::npos || line.find(" +++ ") != std::string::npos ||
          line.find(" --- ") != std::string::npos) {
        continue;
      }
      call.thread = static_cast<pid_t>(thread);
      call.line = std::move(line);
      calls.push_back(std::move(call));
    }
    return calls;
  }
  std::vector<Call> CallsBetween(double from, double to) const {
    std::vector<Call> in;
    for (Call& call : Calls()) {
      if (call.at >= from && call.at < to) in.push_back(std::move(call));
    }
    return in;
  }

  // Start-up done: two seconds without a call, waiting at most half a minute
  // (start-up under load and strace is slow).
  bool WaitUntilQuiet() const {
    const double giveUp = Now() + 30;
    std::size_t seen = static_cast<std::size_t>(-1);
    double since = Now();
    while (Now() < giveUp) {
      const std::size_t now = Calls().size();
      if (now != seen) {
        seen = now;
        since = Now();
      } else if (now > 0 && Now() - since >= 2) {
        return true;
      }
      usleep(200'000);
    }
    return false;
  }

  void ExpectAtMostTenCallsInTenSeconds() const {
    const double from = Now();
    sleep(10);
    const std::vector<Call> calls = CallsBetween(from, from + 10);
    EXPECT_LE(calls.size(), 10u) << Listed(calls);
  }

  static std::string Listed(const std::vector<Call>& calls) {
    std::string text;
    for (std::size_t i = 0; i < calls.size() && i < 20; ++i) text += calls[i].line + "\n";
    return text;
  }

  ScratchFolder runtime_;
  std::string log_;
  Process tracer_;
  pid_t demo_ = 0;
  bool ownDev_ = false;  // the demo has a /dev of its own
};

}  // namespace programtest
