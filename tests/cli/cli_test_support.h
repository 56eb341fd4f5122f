// What the command line's tests share: running korvane-cli as a process in a
// scratch state folder, the demo keyboard's kept memory through sim/'s own
// file, and profiles made by the program's own save.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sim/SimKeyboard.h"
#include "sim/SimState.h"

extern char** environ;

namespace clitest {

struct ProcessResult {
  int status = -1;  // exit status; 128 + signal when a signal ended it
  std::string out;
  std::string err;
};

inline std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// A running korvane-cli: stdin from `input` (a file, never a terminal),
// stdout and stderr into pipes, the environment this process has (tests set
// XDG_STATE_HOME) without a display.
class Process {
 public:
  explicit Process(const std::vector<std::string>& args, const std::string& input = {}) {
    int out[2];
    int err[2];
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    const std::string inputPath = ::testing::TempDir() + "korvane-cli-stdin";
    std::ofstream(inputPath) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<std::string> argv{KORVANE_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=")) continue;
      env.push_back(entry);
    }
    std::vector<char*> cenv;
    for (std::string& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, cargv.data(), cenv.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~Process() {
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Reads stdout until `text` has come (or the output ended).
  bool WaitForOutput(const std::string& text) {
    char buffer[256];
    while (seen_.find(text) == std::string::npos) {
      const ssize_t n = ::read(out_, buffer, sizeof buffer);
      if (n <= 0) return false;
      seen_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }
  void Signal(int signal) { ::kill(pid_, signal); }

  ProcessResult Finish() {
    ProcessResult r;
    r.out = seen_ + ReadAll(out_);
    r.err = ReadAll(err_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string seen_;
};

inline ProcessResult RunProcess(const std::vector<std::string>& args, const std::string& input = {}) {
  Process p(args, input);
  return p.Finish();
}

// Each test gets its own state folder and scratch folder.
class ScratchTest : public ::testing::Test {
 protected:
  ScratchTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("korvane-cli-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "files");
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
  }
  ~ScratchTest() override { std::filesystem::remove_all(dir_); }

  std::string File(const std::string& name) const { return (dir_ / "files" / name).string(); }

  // The demo keyboard of a device type as its state file keeps it.
  std::unique_ptr<sim::SimKeyboard> Kept(int deviceType) const {
    auto k = std::make_unique<sim::SimKeyboard>(deviceType);
    sim::KeyboardStateFile file(sim::DemoStatePath(deviceType));
    EXPECT_TRUE(file.IsOpen()) << file.Error();
    EXPECT_TRUE(file.LoadInto(*k)) << file.Error();
    return k;
  }
  // Changes the kept demo keyboard.
  void Keep(int deviceType, const std::function<void(sim::SimKeyboard&)>& change) const {
    sim::SimKeyboard k(deviceType);
    sim::KeyboardStateFile file(sim::DemoStatePath(deviceType));
    ASSERT_TRUE(file.LoadInto(k)) << file.Error();
    change(k);
    ASSERT_TRUE(file.SaveFrom(k)) << file.Error();
  }

  std::filesystem::path dir_;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace clitest
