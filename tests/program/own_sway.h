// A headless sway of a test's own (Debian's, WLR_BACKENDS=headless with the
// pixman renderer), in a scratch folder that is its XDG_RUNTIME_DIR and
// HOME, with a configuration of the test's own: no Xwayland, plus the lines
// the test gives. What it reports is read with swaymsg. sway refuses root:
// run as root, it runs as `usertest::kNobody` (sway is the system's, so that
// user needs nothing of the checkout), and root's clients connect to it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/other_user.h"
#include "tests/platform/own_x_server.h"
#include "tests/platform/wait_until.h"
#include "tests/program/process.h"

namespace programtest {

class OwnSway {
 public:
  explicit OwnSway(const std::string& configuration = {}) {
    namespace fs = std::filesystem;
    sway_ = SystemProgram("sway");
    swaymsg_ = SystemProgram("swaymsg");
    env_ = SystemProgram("env");
    if (sway_.empty() || swaymsg_.empty() || env_.empty()) {
      why_ = "no sway or swaymsg here (scripts/setup.sh installs sway)";
      missing_ = true;
      return;
    }
    const bool asNobody = ::geteuid() == 0;
    runtime_ = DesktopsRuntimeFolder(sway_process_, place_, folder_, "sway", why_);
    if (runtime_.empty()) return;
    sway_process_.EndWithThisProcess();
    const std::string config = runtime_ + "/config";
    std::ofstream(config) << "xwayland disable\n" << configuration;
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
    if (!testwait::WaitUntil([&] { return !sway_process_.Running() || (fs::exists(Display()) && !Ipc().empty()); },
                             kPatience) ||
        !sway_process_.Running()) {
      why_ = sway_process_.Running() ? "sway made no Wayland or IPC socket" : "sway ended at start";
      return;
    }
    why_.clear();
  }
  ~OwnSway() { sway_process_.Kill(SIGTERM); }
  OwnSway(const OwnSway&) = delete;
  OwnSway& operator=(const OwnSway&) = delete;

  bool Running() const { return why_.empty(); }
  // Whether sway is not here at all (rather than here and not starting).
  bool Missing() const { return missing_; }
  const std::string& Why() const { return why_; }
  // Its Wayland socket, as WAYLAND_DISPLAY names it for a client.
  std::string Display() const { return runtime_ + "/wayland-1"; }
  // Its folder, where the commands its bindings start run: a file they
  // make without a folder lies here.
  const std::string& Folder() const { return runtime_; }

  // What `swaymsg -t <type> -r` prints (JSON); empty when it failed.
  std::string Ask(const std::string& type) const { return Swaymsg({"-t", type, "-r"}); }
  // Runs one of sway's commands (as `swaymsg kill` closes the focused
  // window); what sway answers.
  std::string Command(const std::string& command) const { return Swaymsg({command}); }

 private:
  std::string Swaymsg(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv = {swaymsg_, "-s", Ipc()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Process swaymsg;
    if (!swaymsg.Start(argv)) return {};
    std::string out = swaymsg.RestOfOutput();
    swaymsg.Status();
    return out;
  }
  std::string Ipc() const {
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(runtime_, error)) {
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
  bool missing_ = false;
  std::string why_ = "not started";
};

}  // namespace programtest
