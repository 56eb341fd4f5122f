// A window manager on an X server of a test's own (own_x_server.h), for the
// tests whose fault shows only where one manages the windows: activation,
// focus, what a user's desktop does with a window the program shows again.
// The window manager is Debian's openbox (scripts/setup.sh installs it), run
// with its stock settings; what it reports is read with xprop (x11-utils).
//
//   x11test::OwnXServer server(1280, 1024);
//   x11test::OwnWindowManager manager(server.Name());
//   if (!manager.Managing()) GTEST_SKIP() << manager.Why();
//   ... start programs with DISPLAY=server.Name(), QT_QPA_PLATFORM=xcb ...
//   x11test::ActiveWindow(server.Name())   // what the manager calls active
//   x11test::WindowPid(server.Name(), id)  // whose window that is
//   x11test::OtherProgramsWindow other(server.Name());  // takes the focus
//   ASSERT_TRUE(other.ActiveWithin(...));
#pragma once

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/own_x_server.h"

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

// Whether `done` came true within `wait`, asked every `every`.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds wait,
                      std::chrono::milliseconds every = std::chrono::milliseconds(50)) {
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(every);
  }
}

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

// What `window` on `display` says its class is (WM_CLASS, as xprop prints
// it: "instance", "class"); empty when it says nothing.
inline std::string WindowClass(const std::string& display, unsigned long window) {
  const std::string printed =
      CommandOutput("xprop -display " + display + " -id " + std::to_string(window) + " WM_CLASS");
  const std::size_t at = printed.find("= ");
  return at == std::string::npos ? std::string() : printed.substr(at + 2, printed.find('\n', at) - at - 2);
}

// openbox on `display`, ended with its owner. Managing() once the manager
// has taken the screen (it has named its supporting window, which it does
// after it took the root window's substructure redirect), so a window
// mapped from then on is its to manage; a test that starts its programs
// after that meets no unmanaged first window.
class OwnWindowManager {
 public:
  // How long the manager may take to start, before the test gives up.
  static constexpr std::chrono::seconds kStartWait{30};
  static constexpr char kStockSettings[] = "/etc/xdg/openbox/rc.xml";

  explicit OwnWindowManager(const std::string& display) {
    if (display.empty()) {
      why_ = "no X server";
      return;
    }
    if (CommandOutput("command -v openbox").empty() || CommandOutput("command -v xprop").empty()) {
      why_ = "no openbox or xprop (scripts/setup.sh installs them)";
      return;
    }
    // The stock settings, not those of whoever runs the test.
    std::vector<std::string> argv = {"openbox", "--sm-disable"};
    if (::access(kStockSettings, R_OK) == 0) argv.insert(argv.end(), {"--config-file", kStockSettings});
    if (!manager_.Start(argv, {{"DISPLAY", display}})) {
      why_ = "openbox could not start";
      return;
    }
    const std::string ask = "xprop -display " + display + " -root _NET_SUPPORTING_WM_CHECK";
    managing_ = WaitUntil([&] { return PropertyNumber(CommandOutput(ask), "window id # ").value_or(0) != 0; },
                          kStartWait);
    if (!managing_) why_ = "openbox did not take the screen of " + display;
  }

  bool Managing() const { return managing_; }
  // Why it is not managing (for the skip message).
  const std::string& Why() const { return why_; }

 private:
  Child manager_;
  bool managing_ = false;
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
             const auto window = ActiveWindow(display_);
             return window && *window != 0 && WindowClass(display_, *window) == kClass;
           }, wait);
  }

 private:
  std::string display_;
  Child other_;
  bool started_ = false;
};

}  // namespace x11test
