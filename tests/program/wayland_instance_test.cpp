// A second start brings the first program's window to the focus under a
// Wayland compositor that gives the focus only to a window that shows a
// launcher's token: Debian's sway, headless, started by the test in a
// folder of its own, with the focus on another program's window, which is
// where that token comes from, as it does from a launcher. What has the
// focus is what `swaymsg -t get_tree` says. sway refuses root: run as root,
// the test runs it as `usertest::kNobody` (sway is the system's, so that
// user needs nothing of the checkout), and the program connects to it as
// root. Skipped, saying why, where sway or the test's client is missing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "tests/platform/other_user.h"
#include "tests/platform/wait_until.h"
#include "tests/program/own_sway.h"
#include "tests/program/process.h"

namespace {

namespace fs = std::filesystem;
using programtest::Env;
using programtest::OwnSway;
using programtest::Process;
using programtest::ScratchFolder;
using programtest::StartProbe;
using programtest::SystemProgram;

bool WaitUntil(const std::function<bool()>& done) { return testwait::WaitUntil(done, programtest::kPatience); }

// How long the focus is watched where it must not move.
constexpr std::chrono::milliseconds kFocusWatch{1500};

// The process id of the window that has the focus in `sway`; nothing when
// no window has it.
std::optional<long> FocusedPid(const OwnSway& sway) {
  std::string tree = sway.Ask("get_tree");
  std::erase_if(tree, [](unsigned char c) { return std::isspace(c); });
  // A view's "pid" follows its "focused" with no other node's between.
  const std::size_t focused = tree.find("\"focused\":true");
  if (focused == std::string::npos) return std::nullopt;
  const std::size_t pid = tree.find("\"pid\":", focused);
  if (pid == std::string::npos || tree.find("\"focused\":", focused + 1) < pid) return std::nullopt;
  return std::strtol(tree.c_str() + pid + 6, nullptr, 10);
}

// The sanitizers' options for a program on the toolkit's Wayland platform,
// which leaves some of its objects to the end of the process: a start that
// ends would count them as leaks.
std::string WithoutLeakCounting() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
}

TEST(WaylandSingleKorvane, ASecondStartWithTheLaunchersTokenBringsTheFirstsWindowToTheFocus) {
  const std::string otherWindow = KORVANE_WAYLAND_OTHER_WINDOW;
  if (otherWindow.empty()) GTEST_SKIP() << "the test's Wayland client was not built (no libwayland-dev or wayland-protocols)";
  // An activation with a valid token takes the focus (the default marks
  // the window urgent instead).
  OwnSway sway("focus_on_window_activation focus\n");
  if (sway.Missing()) GTEST_SKIP() << sway.Why();
  ASSERT_TRUE(sway.Running()) << "sway is here but did not start: " << sway.Why();
  ScratchFolder runtime;
  ASSERT_FALSE(runtime.Path().empty());
  const std::string asanOptions = WithoutLeakCounting();
  const Env env = {{"QT_QPA_PLATFORM", "wayland"},       {"WAYLAND_DISPLAY", sway.Display()},
                   {"XDG_RUNTIME_DIR", runtime.Path()},  {"DISPLAY", ""},
                   {"XDG_ACTIVATION_TOKEN", ""},         {"DESKTOP_STARTUP_ID", ""},
                   {"ASAN_OPTIONS", asanOptions}};
  const auto focusIsOf = [&](pid_t pid) { return FocusedPid(sway) == static_cast<long>(pid); };

  const auto first = StartProbe(KORVANE_INSTANCE_PROBE, {}, env);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->LineStartingWith("started"));
  ASSERT_TRUE(WaitUntil([&] { return focusIsOf(first->Pid()); })) << "the first program's window never showed";
  // Another program's window takes the focus; its program gets a token.
  Process other;
  ASSERT_TRUE(other.Start({otherWindow}, {{"WAYLAND_DISPLAY", sway.Display()}}));
  const auto token = other.LineStartingWith("token ");
  ASSERT_TRUE(token) << "the other program got no activation token";
  ASSERT_TRUE(WaitUntil([&] { return focusIsOf(other.Pid()); })) << "the other program's window never had the focus";

  // Without a token the compositor keeps the focus where it is: that is
  // what the token is for. Watched for a while: a focus given late moves
  // late.
  {
    const auto second = StartProbe(KORVANE_INSTANCE_PROBE, {}, env);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Status(), 0);
    ASSERT_TRUE(first->LineStartingWith("front"));
    EXPECT_TRUE(testwait::HoldsFor([&] { return focusIsOf(other.Pid()); }, kFocusWatch))
        << "the focus moved without a token";
  }

  Env launched = env;
  launched.emplace_back("XDG_ACTIVATION_TOKEN", token->substr(6));
  const auto second = StartProbe(KORVANE_INSTANCE_PROBE, {}, launched);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Status(), 0);
  EXPECT_EQ(second->RestOfOutput().find("started"), std::string::npos);
  const auto front = first->LineStartingWith("front");
  ASSERT_TRUE(front);
  EXPECT_EQ(*front, programtest::kInFront);
  EXPECT_TRUE(WaitUntil([&] { return focusIsOf(first->Pid()); }))
      << "sway never gave the first program's window the focus";
  other.CloseInput();
}

// Where a Wayland compositor alone answers (its socket named by a path, as
// here), the toolkit left to choose, the look for a display before it
// starts finds it and the program shows on it.
TEST(WaylandStart, WhereOnlyAWaylandCompositorAnswersTheProgramsShowOnIt) {
  OwnSway sway;
  if (sway.Missing()) GTEST_SKIP() << sway.Why();
  ASSERT_TRUE(sway.Running()) << "sway is here but did not start: " << sway.Why();
  ScratchFolder runtime;
  ASSERT_FALSE(runtime.Path().empty());
  const std::string asanOptions = WithoutLeakCounting();
  Process demo;
  ASSERT_TRUE(demo.Start({KORVANE_DEMO_PROGRAM},
                         {{"QT_QPA_PLATFORM", ""},
                          {"WAYLAND_DISPLAY", sway.Display()},
                          {"DISPLAY", ""},
                          {"XDG_SESSION_TYPE", ""},
                          {"XDG_RUNTIME_DIR", runtime.Path()},
                          {"KORVANE_DEMO_EXIT_AFTER_FIRST_FRAME", "1"},
                          {"ASAN_OPTIONS", asanOptions}},
                         programtest::Errors::Captured));
  const programtest::Result ended = demo.Finish();
  EXPECT_EQ(ended.status, 0) << ended.err;
}

}  // namespace
