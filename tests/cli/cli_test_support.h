// What the command line's tests share: running korvane-cli as a process in a
// scratch state folder, the demo keyboard's kept memory through sim/'s own
// file, and profiles made by the program's own save.
#pragma once

#include <gtest/gtest.h>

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
#include "tests/program/process.h"

namespace clitest {

using ProcessResult = programtest::Result;

// A korvane-cli started with `args`: its input a pipe (never a terminal),
// its output and errors taken, the environment this process has (tests set
// XDG_STATE_HOME) without a display.
inline std::unique_ptr<programtest::Process> StartProcess(const std::vector<std::string>& args) {
  auto p = std::make_unique<programtest::Process>();
  std::vector<std::string> argv{KORVANE_CLI_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  EXPECT_TRUE(p->Start(argv, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, programtest::Errors::Captured));
  return p;
}

// A korvane-cli run to its end, `input` its whole standard input.
inline ProcessResult RunProcess(const std::vector<std::string>& args, const std::string& input = {}) {
  const std::unique_ptr<programtest::Process> p = StartProcess(args);
  p->Write(input);
  return p->Finish();
}

// korvane-cli runs of each of `commands` at once, each with no input, run
// to their ends; their results in the same order.
inline std::vector<ProcessResult> RunProcesses(const std::vector<std::vector<std::string>>& commands) {
  std::vector<std::unique_ptr<programtest::Process>> running;
  for (const std::vector<std::string>& args : commands) running.push_back(StartProcess(args));
  std::vector<ProcessResult> results;
  for (const auto& p : running) results.push_back(p->Finish());
  return results;
}

// Each test gets its own state folder and scratch folder.
class ScratchTest : public ::testing::Test {
 protected:
  ScratchTest() {
    // A name no other run has: test runs of other checkouts or users may
    // run at the same time.
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "korvane-cli-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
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
