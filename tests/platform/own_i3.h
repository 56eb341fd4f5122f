// The tiling window manager i3 on an X server of a test's own
// (own_x_server.h), ended with its owner, with a configuration of the
// test's own (not that of whoever runs the test) in a scratch folder that is
// also its runtime folder. What it reports is read with i3-msg.
//
//   x11test::OwnXServer server(1920, 1080);
//   x11test::OwnI3 i3(server.Name());
//   if (!i3.Managing()) GTEST_SKIP() << i3.Why();
//   i3.Ask("get_tree")   // its containers as JSON
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/own_x_server.h"

namespace x11test {

class OwnI3 {
 public:
  static constexpr std::chrono::seconds kStartWait{30};

  explicit OwnI3(const std::string& display) : display_(display) {
    if (display.empty()) {
      why_ = "no X server";
      return;
    }
    if (CommandOutput("command -v i3").empty() || CommandOutput("command -v i3-msg").empty()) {
      why_ = "no i3 or i3-msg here (scripts/setup.sh installs i3-wm)";
      missing_ = true;
      return;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "korvane-i3-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
      why_ = "no folder for i3";
      return;
    }
    folder_ = folder;
    const std::string config = folder_ + "/config";
    // No bar and no decoration of its own beyond what a window asks for;
    // activations take the focus, as a desktop's launcher expects.
    std::ofstream(config) << "# i3 config file (v4)\nfont pango:monospace 8\nfocus_on_window_activation focus\n";
    if (!manager_.Start({"i3", "-c", config},
                        {{"DISPLAY", display}, {"XDG_RUNTIME_DIR", folder_}, {"HOME", folder_}, {"I3SOCK", ""}})) {
      why_ = "i3 could not start";
      return;
    }
    const auto answers = [&] { return Ask("get_version").find("\"major\"") != std::string::npos; };
    managing_ = WaitUntil([&] { return !manager_.Running() || answers(); }, kStartWait) && answers();
    if (!managing_) why_ = manager_.Running() ? "i3 did not take the screen of " + display : "i3 ended at start";
  }
  ~OwnI3() {
    manager_.Stop();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  OwnI3(const OwnI3&) = delete;
  OwnI3& operator=(const OwnI3&) = delete;

  bool Managing() const { return managing_; }
  // Whether i3 is not here at all (rather than here and not starting).
  bool Missing() const { return missing_; }
  const std::string& Why() const { return why_; }

  // What `i3-msg -t <type>` prints (JSON); empty when it failed. i3-msg
  // finds the manager's socket through the X server.
  std::string Ask(const std::string& type) const {
    return CommandOutput("env -u I3SOCK DISPLAY=" + display_ + " i3-msg -t " + type);
  }

 private:
  std::string display_;
  std::string folder_;
  Child manager_;
  bool managing_ = false;
  bool missing_ = false;
  std::string why_;
};

}  // namespace x11test
