// A window manager on an X server of a test's own (own_x_server.h), for the
// tests whose fault shows only where one manages the windows: activation,
// focus, what a user's desktop does with a window the program shows again.
// The window manager is Debian's openbox (scripts/setup.sh installs it), run
// with its stock settings; what it reports is read with xprop (x11-utils).
//
//   x11test::OwnXServer server(1280, 1024);
//   x11test::OwnWindowManager manager(server.Name(), {"korvane"});  // or no list
//   if (!manager.Managing()) GTEST_SKIP() << manager.Why();
//   ... start programs with DISPLAY=server.Name(), QT_QPA_PLATFORM=xcb ...
//   x11test::ActiveWindow(server.Name())   // what the manager calls active
//   x11test::WindowPid(server.Name(), id)  // whose window that is
//   x11test::OtherProgramsWindow other(server.Name());  // takes the focus
//   ASSERT_TRUE(other.ActiveWithin(...));
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/platform/own_x_server.h"

namespace x11test {

// The number xprop shows after `label` in what it printed for one property
// (hexadecimal with 0x); none when the property is not there.
inline std::optional<unsigned long> PropertyNumber(const std::string& printed, const std::string& label) {
  const std::size_t at = printed.find(label);
  if (at == std::string::npos) return std::nullopt;
  return std::strtoul(printed.c_str() + at + label.size(), nullptr, 0);
}

// The window the window manager on `display` reports active
// (_NET_ACTIVE_WINDOW on the root window): 0 for none; none when it reports
// nothing.
inline std::optional<unsigned long> ActiveWindow(const std::string& display) {
  return PropertyNumber(CommandOutput("xprop -display " + display + " -root _NET_ACTIVE_WINDOW"), "window id # ");
}

// The process that owns `window` on `display`, as its client said
// (_NET_WM_PID); none when it said nothing.
inline std::optional<unsigned long> WindowPid(const std::string& display, unsigned long window) {
  return PropertyNumber(CommandOutput("xprop -display " + display + " -id " + std::to_string(window) + " _NET_WM_PID"),
                        "= ");
}

// Whether the manager on `display` reports a window active and `is` says
// that window is the one looked for.
inline bool ActiveWindowIs(const std::string& display, const std::function<bool(unsigned long)>& is) {
  const auto window = ActiveWindow(display);
  return window && *window != 0 && is(*window);
}

// What `window` on `display` says its class is (WM_CLASS, as xprop prints
// it: "instance", "class"); empty when it says nothing.
inline std::string WindowClass(const std::string& display, unsigned long window) {
  const std::string printed =
      CommandOutput("xprop -display " + display + " -id " + std::to_string(window) + " WM_CLASS");
  const std::size_t at = printed.find("= ");
  return at == std::string::npos ? std::string() : printed.substr(at + 2, printed.find('\n', at) - at - 2);
}

// openbox on `display`, ended with its owner, with its stock settings (not
// those of whoever runs the test). Windows of the classes `unfocused` names
// (WM_CLASS's second part, e.g. "korvane") are not given the focus just for
// appearing: only an activation their program asks for (_NET_ACTIVE_WINDOW)
// makes them active, so a test sees the program's own request, as on a
// desktop that keeps new windows from taking the focus.
// Managing() once the manager has taken the screen (it has named its
// supporting window, which it does after it took the root window's
// substructure redirect), so a window mapped from then on is its to manage.
class OwnWindowManager {
 public:
  // How long the manager may take to start, before the test gives up.
  static constexpr std::chrono::seconds kStartWait{30};
  static constexpr char kStockSettings[] = "/etc/xdg/openbox/rc.xml";

  explicit OwnWindowManager(const std::string& display, const std::vector<std::string>& unfocused = {}) {
    if (display.empty()) {
      why_ = "no X server";
      return;
    }
    if (CommandOutput("command -v openbox").empty() || CommandOutput("command -v xprop").empty()) {
      why_ = "no openbox or xprop (scripts/setup.sh installs them)";
      missing_ = true;
      return;
    }
    if (!WriteSettings(unfocused)) {
      why_ = std::string("no openbox settings to start from (") + kStockSettings + ")";
      return;
    }
    if (!manager_.Start({"openbox", "--sm-disable", "--config-file", settings_}, {{"DISPLAY", display}})) {
      why_ = "openbox could not start";
      return;
    }
    const std::string ask = "xprop -display " + display + " -root _NET_SUPPORTING_WM_CHECK";
    const auto named = [&] { return PropertyNumber(CommandOutput(ask), "window id # ").value_or(0) != 0; };
    managing_ = WaitUntil([&] { return !manager_.Running() || named(); }, kStartWait) && named();
    if (!managing_) {
      why_ = manager_.Running() ? "openbox did not take the screen of " + display : "openbox ended at start";
    }
  }
  ~OwnWindowManager() {
    manager_.Stop();
    if (!settings_.empty()) ::unlink(settings_.c_str());
  }
  OwnWindowManager(const OwnWindowManager&) = delete;
  OwnWindowManager& operator=(const OwnWindowManager&) = delete;

  bool Managing() const { return managing_; }
  // Whether openbox is not here at all (rather than here and not starting).
  bool Missing() const { return missing_; }
  // Why it is not managing.
  const std::string& Why() const { return why_; }

 private:
  // The stock settings, with a rule for each of `unfocused`, in a file of
  // the manager's own.
  bool WriteSettings(const std::vector<std::string>& unfocused) {
    std::ifstream stock(kStockSettings);
    std::stringstream text;
    text << stock.rdbuf();
    std::string settings = text.str();
    const std::size_t applications = settings.find("<applications>");
    if (!stock || applications == std::string::npos) return false;
    std::string rules;
    for (const std::string& name : unfocused) {
      rules += "\n<application class=\"" + name + "\"><focus>no</focus></application>";
    }
    settings.insert(applications + std::string_view("<applications>").size(), rules);
    std::string path = (std::filesystem::temp_directory_path() / "korvane-openbox-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return false;
    const bool written = ::write(fd, settings.data(), settings.size()) == static_cast<ssize_t>(settings.size());
    ::close(fd);
    settings_ = path;
    return written;
  }

  Child manager_;
  std::string settings_;
  bool managing_ = false;
  bool missing_ = false;
  std::string why_;
};

// A window of another program's (xmessage) on `display`, ended with its
// owner, which the window manager makes active as it maps it (a new window
// gets the focus): a test's program then has to take the front from it.
// Also what makes the manager's report of the active window fresh: openbox
// leaves _NET_ACTIVE_WINDOW naming a window it no longer manages (one gone
// to the tray) until another takes the focus.
class OtherProgramsWindow {
 public:
  static constexpr char kClass[] = "\"korvane-test-other\", \"Xmessage\"";

  explicit OtherProgramsWindow(const std::string& display) : display_(display) {
    started_ = !CommandOutput("command -v xmessage").empty() &&
               other_.Start({"xmessage", "-display", display, "-name", "korvane-test-other", "another program"});
  }

  // Whether the manager reports it active, waiting at most `wait` for that.
  bool ActiveWithin(std::chrono::milliseconds wait) const {
    return started_ && WaitUntil([&] {
             return ActiveWindowIs(display_, [&](unsigned long window) { return WindowClass(display_, window) == kClass; });
           }, wait);
  }

 private:
  std::string display_;
  Child other_;
  bool started_ = false;
};

}  // namespace x11test
