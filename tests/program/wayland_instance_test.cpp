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
#include "tests/program/process.h"

namespace {

namespace fs = std::filesystem;
using programtest::Env;
using programtest::Process;
using programtest::ScratchFolder;
using programtest::StartProbe;
using programtest::SystemProgram;

bool WaitUntil(const std::function<bool()>& done) { return testwait::WaitUntil(done, programtest::kPatience); }

// How long the focus is watched where it must not move.
constexpr std::chrono::milliseconds kFocusWatch{1500};

// A headless sway of the test's own, in a scratch folder that is its
// XDG_RUNTIME_DIR and HOME, with a configuration of the test's own: no
// Xwayland, and an activation with a valid token takes the focus (the
// default marks the window urgent instead).
class OwnSway {
 public:
  OwnSway() {
    sway_ = SystemProgram("sway");
    swaymsg_ = SystemProgram("swaymsg");
    env_ = SystemProgram("env");
    if (sway_.empty() || swaymsg_.empty() || env_.empty()) {
      why_ = "no sway or swaymsg here (scripts/setup.sh installs sway)";
      return;
    }
    // As root, sway's folder lies in a place that user may enter, whatever
    // folder the checkout lies in.
    const bool asNobody = ::geteuid() == 0;
    if (asNobody) {
      runtime_ = place_.FolderOfTheirs("run");
      if (!place_.WhyNot().empty() || runtime_.empty()) {
        why_ = place_.WhyNot().empty() ? "could not make sway's folder for user " + std::to_string(usertest::kNobody)
                                       : place_.WhyNot();
        return;
      }
      sway_process_.RunAsNobody(place_);
    } else {
      runtime_ = folder_.Path();
    }
    const std::string config = runtime_ + "/config";
    std::ofstream(config) << "xwayland disable\nfocus_on_window_activation focus\n";
    if (asNobody && ::chown(config.c_str(), usertest::kNobody, usertest::kNoGroup) != 0) {
      why_ = "could not give sway's configuration to user " + std::to_string(usertest::kNobody);
      return;
    }
    const Env env = {{"XDG_RUNTIME_DIR", runtime_}, {"HOME", runtime_},
                     {"WLR_BACKENDS", "headless"},       {"WLR_RENDERER", "pixman"},
                     {"WLR_LIBINPUT_NO_DEVICES", "1"},   {"DISPLAY", ""},
                     {"WAYLAND_DISPLAY", ""},            {"SWAYSOCK", ""}};
    // Started in its own folder: the test's working folder may be one that
    // user may not enter.
    if (!sway_process_.Start({env_, "-C", runtime_, sway_, "-c", config}, env)) {
      why_ = "sway did not start";
      return;
    }
    if (!WaitUntil([&] { return fs::exists(Display()) && !Ipc().empty(); })) {
      why_ = "sway made no Wayland or IPC socket";
      return;
    }
    why_.clear();
  }
  ~OwnSway() { sway_process_.Kill(SIGTERM); }

  bool Running() const { return why_.empty(); }
  const std::string& Why() const { return why_; }
  // Its Wayland socket, as WAYLAND_DISPLAY names it for a client.
  std::string Display() const { return runtime_ + "/wayland-1"; }

  // The process id of the window that has the focus; nothing when no
  // window has it.
  std::optional<long> FocusedPid() const {
    Process swaymsg;
    if (!swaymsg.Start({swaymsg_, "-s", Ipc(), "-t", "get_tree", "-r"})) return std::nullopt;
    std::string tree = swaymsg.RestOfOutput();
    swaymsg.Status();
    std::erase_if(tree, [](unsigned char c) { return std::isspace(c); });
    // A view's "pid" follows its "focused" with no other node's between.
    const std::size_t focused = tree.find("\"focused\":true");
    if (focused == std::string::npos) return std::nullopt;
    const std::size_t pid = tree.find("\"pid\":", focused);
    if (pid == std::string::npos || tree.find("\"focused\":", focused + 1) < pid) return std::nullopt;
    return std::strtol(tree.c_str() + pid + 6, nullptr, 10);
  }

 private:
  std::string Ipc() const {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(runtime_, error)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("sway-ipc.") && name.ends_with(".sock")) return entry.path().string();
    }
    return {};
  }

  ScratchFolder folder_;
  usertest::NobodysPlace place_;
  std::string runtime_;  // sway's XDG_RUNTIME_DIR and HOME
  std::string sway_, swaymsg_, env_;
  Process sway_process_;
  std::string why_ = "not started";
};

TEST(WaylandSingleKorvane, ASecondStartWithTheLaunchersTokenBringsTheFirstsWindowToTheFocus) {
  const std::string otherWindow = KORVANE_WAYLAND_OTHER_WINDOW;
  if (otherWindow.empty()) GTEST_SKIP() << "the test's Wayland client was not built (no libwayland-dev or wayland-protocols)";
  OwnSway sway;
  if (!sway.Running()) GTEST_SKIP() << sway.Why();
  ScratchFolder runtime;
  ASSERT_FALSE(runtime.Path().empty());
  // The toolkit's Wayland platform leaves some of its objects to the end of
  // the process: under the sanitizers a start that ends would count them
  // as leaks.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asanOptions = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
  const Env env = {{"QT_QPA_PLATFORM", "wayland"},       {"WAYLAND_DISPLAY", sway.Display()},
                   {"XDG_RUNTIME_DIR", runtime.Path()},  {"DISPLAY", ""},
                   {"XDG_ACTIVATION_TOKEN", ""},         {"DESKTOP_STARTUP_ID", ""},
                   {"ASAN_OPTIONS", asanOptions}};
  const auto focusIsOf = [&](pid_t pid) { return sway.FocusedPid() == static_cast<long>(pid); };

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

}  // namespace
