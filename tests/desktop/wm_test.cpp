// The program's windows as a desktop's window manager takes them: the main
// window, its screens, a screen's screen, a box and a file dialog, opened as
// the program opens them, on the simulated keyboard. One desktop per run of
// this program (the toolkit's platform is chosen per process), named by
// KORVANE_TEST_DESKTOP and brought by the test itself:
//   openbox  a stacking manager, on an Xvfb of the test's own
//   i3       a tiling manager, on an Xvfb of the test's own
//   sway     a tiling Wayland compositor, headless (own_sway.h)
//   gnome    GNOME Shell on Wayland, headless (own_gnome_shell.h)
//   kde      KDE's KWin on Wayland, headless (own_kwin.h)
// KORVANE_TEST_SCALE scales the desktop (the toolkit's factor on X, the
// output's scale under sway). What counts is what the window manager
// reports (i3-msg, swaymsg, GNOME Shell's and KWin's own lists of their
// windows), what the X server holds (xprop, xwininfo) and what the toolkit
// told the Wayland compositor (libwayland's log of it), never the program's
// own idea of its windows. Skipped, saying why, where a desktop is missing
// (the program ends with kSkipped, which ctest counts as skipped); failed
// where it is here and does not start.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/core/dialog_keyboard_search.h"
#include "app/core/keyboard.h"
#include "app/core/vell_app.h"
#include "app/keymap/dialog_virtual.h"
#include "app/main/main_window_tables.h"
#include "app/main/vell_dlg.h"
#include "platform/core/codepage.h"
#include "platform/services/desktop.h"
#include "platform/services/dialogs.h"
#include "platform/testing/harness.h"
#include "tests/app/app_fixture.h"
#include "tests/desktop/own_gnome_shell.h"
#include "tests/desktop/own_kwin.h"
#include "tests/mainwin/x11_screen.h"
#include "tests/platform/own_i3.h"
#include "tests/platform/own_window_manager.h"
#include "tests/platform/own_x_server.h"
#include "tests/program/own_sway.h"

namespace {

namespace t = platform::testing;

// How long the desktop may take to show what the program showed.
constexpr int kWaitMs = 15000;

// The status of a run whose desktop is missing (the test's SKIP_RETURN_CODE).
constexpr int kSkipped = 77;

std::string Desktop() {
  const char* name = std::getenv("KORVANE_TEST_DESKTOP");
  return name ? name : "";
}

double Scale() {
  const char* scale = std::getenv("KORVANE_TEST_SCALE");
  return scale && *scale ? std::atof(scale) : 1.0;
}

// A window as the desktop knows it: its X window (0 on Wayland) and title;
// and its size as the program has it, in the toolkit's pixels.
struct Shown {
  std::uint64_t id = 0;
  std::string title;
  int width = 0, height = 0;
};

// On Wayland a window is known by its title (and this process).
bool OnWayland() { return Desktop() == "sway" || Desktop() == "gnome" || Desktop() == "kde"; }

Shown Of(platform::Window& window) {
  const RECT own = window.GetWindowRect();
  return {OnWayland() ? 0 : t::NativeWindowId(window), platform::WideToUtf8(window.GetWindowText()), own.Width(),
          own.Height()};
}

Shown Of(QWidget& widget) {
  return {OnWayland() ? 0 : static_cast<std::uint64_t>(widget.winId()), widget.windowTitle().toStdString(),
          widget.width(), widget.height()};
}

// A size a window asked the desktop to keep it within; 0 for no bound.
struct Bounds {
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;

  // Whether minimum and maximum are both `width` x `height`.
  bool Fixed(int width, int height) const {
    return minWidth == width && maxWidth == width && minHeight == height && maxHeight == height;
  }
  std::string Describe() const {
    return "minimum " + std::to_string(minWidth) + "x" + std::to_string(minHeight) + ", maximum " +
           std::to_string(maxWidth) + "x" + std::to_string(maxHeight);
  }
};

// What this process's toolkit tells the Wayland compositor, from libwayland's
// own log of it (WAYLAND_DEBUG=client, which it prints to the C library's
// `stderr`): each xdg_toplevel's title and its minimum and maximum sizes.
// From its making, `stderr` is a stream of its own that reads the log and
// writes every other line on to standard error at once; what writes to the
// descriptor itself (the sanitizers' reports) is not held up. Made before
// the toolkit connects.
class WaylandLog {
 public:
  WaylandLog() {
    stream_ = ::fopencookie(this, "w", {nullptr, &WaylandLog::Write, nullptr, nullptr});
    if (!stream_) return;
    std::setvbuf(stream_, nullptr, _IOLBF, BUFSIZ);
    real_ = stderr;
    stderr = stream_;
    setenv("WAYLAND_DEBUG", "client", 1);
  }
  ~WaylandLog() {
    if (!stream_) return;
    stderr = real_;
    std::fclose(stream_);
    if (!pending_.empty()) Take(pending_);
  }
  WaylandLog(const WaylandLog&) = delete;
  WaylandLog& operator=(const WaylandLog&) = delete;

  // The bounds told for the newest toplevel of that title still there;
  // none before any were told.
  std::optional<Bounds> BoundsOf(const std::string& title) const {
    std::lock_guard lock(mutex_);
    const Toplevel* newest = nullptr;
    for (const auto& [id, toplevel] : toplevels_) {
      if (toplevel.title == title && (!newest || toplevel.made > newest->made)) newest = &toplevel;
    }
    if (!newest || !newest->told) return std::nullopt;
    return newest->bounds;
  }

 private:
  struct Toplevel {
    std::string title;
    Bounds bounds;
    bool told = false;
    long made = 0;
  };

  // What was written to the stream (under its lock), line by line.
  static ssize_t Write(void* cookie, const char* data, std::size_t size) {
    auto& log = *static_cast<WaylandLog*>(cookie);
    log.pending_.append(data, size);
    for (std::size_t end; (end = log.pending_.find('\n')) != std::string::npos; log.pending_.erase(0, end + 1)) {
      log.Take(log.pending_.substr(0, end + 1));
    }
    return static_cast<ssize_t>(size);
  }

  // A line of the log ("[   123.456]  -> xdg_toplevel@27.set_min_size(400, 300)":
  // a time in brackets first), or one to pass on.
  void Take(const std::string& line) {
    static const std::regex logged(R"(^\[ *[0-9]+\.[0-9]+\] )");
    static const std::regex request(R"(-> +xdg_toplevel@([0-9]+)\.([a-z_]+)\((.*)\)\s*$)");
    if (line.empty() || line[0] != '[' || !std::regex_search(line, logged)) {
      (void)!::write(STDERR_FILENO, line.data(), line.size());
      return;
    }
    std::smatch m;
    if (line.find("xdg_toplevel@") == std::string::npos || !std::regex_search(line, m, request)) return;
    const int id = std::stoi(m[1]);
    const std::string name = m[2], arguments = m[3];
    std::lock_guard lock(mutex_);
    if (name == "destroy") {
      toplevels_.erase(id);
      return;
    }
    const auto [at, made] = toplevels_.try_emplace(id);
    Toplevel& toplevel = at->second;
    if (made) toplevel.made = ++made_;
    int width = 0, height = 0;
    if (name == "set_title" && arguments.size() >= 2) {
      toplevel.title = arguments.substr(1, arguments.size() - 2);
    } else if (name == "set_min_size" && std::sscanf(arguments.c_str(), "%d, %d", &width, &height) == 2) {
      toplevel.bounds.minWidth = width;
      toplevel.bounds.minHeight = height;
      toplevel.told = true;
    } else if (name == "set_max_size" && std::sscanf(arguments.c_str(), "%d, %d", &width, &height) == 2) {
      toplevel.bounds.maxWidth = width;
      toplevel.bounds.maxHeight = height;
      toplevel.told = true;
    }
  }

  FILE* stream_ = nullptr;
  FILE* real_ = nullptr;  // the C library's own `stderr`
  std::string pending_;   // written, and not yet a whole line
  mutable std::mutex mutex_;
  std::map<int, Toplevel> toplevels_;  // by object id, while it is there
  long made_ = 0;
};

// Where the window manager has a window, in the desktop's pixels.
struct Placed {
  bool found = false;
  int x = 0, y = 0, width = 0, height = 0;
  bool floating = false;
  std::string border;  // the tiling managers' border of its container; KWin's: "none" or "decorated"
  std::string type;    // GNOME Shell's type of it (Meta.WindowType's name)
  std::string owner;   // the title of the window GNOME Shell or KWin has it transient for
  std::optional<Bounds> bounds;  // the sizes KWin keeps it within

  static Placed At(int x, int y, int width, int height) {
    Placed placed;
    placed.found = true;
    placed.x = x;
    placed.y = y;
    placed.width = width;
    placed.height = height;
    return placed;
  }

  bool Inside(const Placed& outer) const {
    return x >= outer.x && y >= outer.y && x + width <= outer.x + outer.width && y + height <= outer.y + outer.height;
  }
  // GNOME Shell's way of putting a dialog over its parent: centred across
  // it (a dialog it attaches may hang from its top edge).
  bool CentredAcross(const Placed& outer) const {
    return std::abs((2 * x + width) - (2 * outer.x + outer.width)) <= 2 && CentreInside(outer);
  }
  bool CentreInside(const Placed& outer) const {
    const int cx = x + width / 2, cy = y + height / 2;
    return cx >= outer.x && cy >= outer.y && cx < outer.x + outer.width && cy < outer.y + outer.height;
  }
  std::string Describe() const {
    if (!found) return "not managed";
    return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
           std::to_string(y) + (floating ? " floating" : " tiled") + (border.empty() ? "" : " border " + border) +
           (type.empty() ? "" : " type " + type) + (owner.empty() ? "" : " transient for \"" + owner + "\"");
  }
};

// The desktop of this run, started once, before the application is made.
class OwnDesktop {
 public:
  OwnDesktop() {
    const std::string name = Desktop();
    if (name == "sway") {
      const std::string scale = std::to_string(Scale());
      sway_ = std::make_unique<programtest::OwnSway>("output * scale " + scale + "\n");
      if (!sway_->Running()) {
        why_ = sway_->Why();
        missing_ = sway_->Missing();
        return;
      }
      UseWayland(sway_->Display());
      const QJsonObject tree = QJsonDocument::fromJson(QByteArray::fromStdString(sway_->Ask("get_outputs")))
                                   .array().first().toObject();
      const QJsonObject rect = tree.value("rect").toObject();
      screen_ = Placed::At(rect.value("x").toInt(), rect.value("y").toInt(), rect.value("width").toInt(),
                           rect.value("height").toInt());
      return;
    }
    if (name == "gnome") {
      gnome_ = std::make_unique<desktoptest::OwnGnomeShell>();
      if (!gnome_->Running()) {
        why_ = gnome_->Why();
        missing_ = gnome_->Missing();
        return;
      }
      UseWayland(gnome_->Display());
      // The virtual monitor; its top bar is part of it.
      screen_ = Placed::At(0, 0, 1920, 1080);
      return;
    }
    if (name == "kde") {
      kwin_ = std::make_unique<desktoptest::OwnKwin>();
      if (!kwin_->Running()) {
        why_ = kwin_->Why();
        missing_ = kwin_->Missing();
        return;
      }
      UseWayland(kwin_->Display());
      // Its virtual output, with no panel.
      screen_ = Placed::At(0, 0, 1920, 1080);
      return;
    }
    if (name != "openbox" && name != "i3") {
      why_ = "KORVANE_TEST_DESKTOP names no desktop this test brings (openbox, i3, sway, gnome, kde)";
      return;
    }
    for (const char* program : {"xprop", "xwininfo", "Xvfb"}) {
      if (x11test::CommandOutput(std::string("command -v ") + program).empty()) {
        why_ = std::string("no ") + program + " here (scripts/setup.sh installs x11-utils and xvfb)";
        missing_ = true;
        return;
      }
    }
    server_ = std::make_unique<x11test::OwnXServer>(1920, 1080);
    if (server_->Name().empty()) {
      why_ = "Xvfb did not start";
      return;
    }
    if (name == "i3") {
      i3_ = std::make_unique<x11test::OwnI3>(server_->Name());
      if (!i3_->Managing()) why_ = i3_->Why();
      missing_ = i3_->Missing();
    } else {
      openbox_ = std::make_unique<x11test::OwnWindowManager>(server_->Name());
      if (!openbox_->Managing()) why_ = openbox_->Why();
      missing_ = openbox_->Missing();
    }
    if (!why_.empty()) return;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", server_->Name().c_str(), 1);
    if (Scale() != 1.0) setenv("QT_SCALE_FACTOR", std::to_string(Scale()).c_str(), 1);
    screen_ = Placed::At(0, 0, 1920, 1080);
  }

  // Why it is not running; empty while it runs.
  const std::string& Why() const { return why_; }
  // Whether it is not here at all (rather than here and not starting).
  bool Missing() const { return missing_; }
  bool OnX() const { return server_ != nullptr; }
  bool Tiling() const { return i3_ || sway_; }
  bool Kde() const { return kwin_ != nullptr; }
  bool Openbox() const { return openbox_ != nullptr; }
  // Whether it reports each window's owner (the Wayland desktops whose
  // lists this test reads), and its type (GNOME Shell, which the toolkit
  // tells a dialog; KWin 5.27 has no way to be told on Wayland).
  bool ReportsOwners() const { return gnome_ || kwin_; }
  bool ReportsTypes() const { return gnome_ != nullptr; }
  // Whether it reports the border it gives each window.
  bool ReportsBorders() const { return i3_ || sway_ || kwin_; }
  // What the toolkit told the Wayland compositor, on sway and GNOME Shell.
  const WaylandLog* Told() const { return log_.get(); }
  // The whole screen, in the desktop's pixels.
  const Placed& Screen() const { return screen_; }

  // Where the desktop has `window` now.
  Placed Find(const Shown& window) const {
    Placed placed;
    if (gnome_) return FindInGnome(window);
    if (kwin_) return FindInKwin(window);
    if (sway_) return FindInTree(QJsonDocument::fromJson(QByteArray::fromStdString(sway_->Ask("get_tree"))).object(),
                                 window, false);
    const std::string info = Ask("xwininfo -id " + std::to_string(window.id));
    const auto number = [&](const std::string& label) {
      const std::size_t at = info.find(label);
      return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size());
    };
    if (info.find("Map State: IsViewable") == std::string::npos) return placed;
    placed = Placed::At(number("Absolute upper-left X:"), number("Absolute upper-left Y:"), number("Width:"),
                        number("Height:"));
    if (!i3_) return placed;
    const Placed node =
        FindInTree(QJsonDocument::fromJson(QByteArray::fromStdString(i3_->Ask("get_tree"))).object(), window, false);
    placed.found = node.found;
    placed.floating = node.floating;
    placed.border = node.border;
    return placed;
  }

  // What xprop prints for properties of `window`.
  std::string Properties(const Shown& window, const std::string& names) const {
    return Ask("xprop -id " + std::to_string(window.id) + " " + names);
  }

 private:
  // The toolkit of this process on the compositor's socket `display`,
  // with a runtime folder of the test's own.
  void UseWayland(const std::string& display) {
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    setenv("WAYLAND_DISPLAY", display.c_str(), 1);
    unsetenv("DISPLAY");
    runtime_ = std::make_unique<programtest::ScratchFolder>();
    setenv("XDG_RUNTIME_DIR", runtime_->Path().c_str(), 1);
    // KWin reports the sizes itself.
    if (!kwin_) log_ = std::make_unique<WaylandLog>();
  }

  std::string Ask(const std::string& command) const {
    return x11test::CommandOutput("DISPLAY=" + server_->Name() + " " + command);
  }

  // The topmost of this process's windows of that title in GNOME Shell's
  // list (bottom first).
  Placed FindInGnome(const Shown& window) const {
    Placed placed;
    for (const QJsonValue& value : QJsonDocument::fromJson(QByteArray::fromStdString(gnome_->Windows())).array()) {
      const QJsonObject item = value.toObject();
      // GNOME Shell lists a window from its making on; it has its place
      // only once it shows.
      if (item.value("pid").toInteger() != ::getpid() || item.value("title").toString().toStdString() != window.title ||
          !item.value("shown").toBool()) {
        continue;
      }
      placed = Placed::At(item.value("x").toInt(), item.value("y").toInt(), item.value("width").toInt(),
                          item.value("height").toInt());
      placed.floating = true;
      placed.type = item.value("type").toString().toStdString();
      placed.owner = item.value("transientFor").toString().toStdString();
    }
    return placed;
  }

  // The topmost of this process's windows of that title in KWin's list
  // (KWin tells windows of the same title apart by a " <2>" after it).
  Placed FindInKwin(const Shown& window) const {
    static const std::regex numbered(R"( <[0-9]+>$)");
    Placed placed;
    int top = -1;
    for (const QJsonValue& value : QJsonDocument::fromJson(QByteArray::fromStdString(kwin_->Windows())).array()) {
      const QJsonObject item = value.toObject();
      const std::string caption = item.value("caption").toString().toStdString();
      if (item.value("pid").toInteger() != ::getpid() || std::regex_replace(caption, numbered, "") != window.title ||
          item.value("stackingOrder").toInt() < top) {
        continue;
      }
      top = item.value("stackingOrder").toInt();
      placed = Placed::At(item.value("x").toInt(), item.value("y").toInt(), item.value("width").toInt(),
                          item.value("height").toInt());
      placed.floating = true;
      // A decoration of KWin's makes the frame larger than the client's surface.
      const bool bare =
          item.value("width") == item.value("bufferWidth") && item.value("height") == item.value("bufferHeight");
      placed.border = bare ? "none" : "decorated";
      placed.owner = std::regex_replace(item.value("transientFor").toString().toStdString(), numbered, "");
      placed.bounds = Bounds{item.value("minWidth").toInt(), item.value("minHeight").toInt(),
                             item.value("maxWidth").toInt(), item.value("maxHeight").toInt()};
    }
    return placed;
  }

  // i3 marks a floating window's container; sway lists it among its
  // workspace's floating nodes.
  static Placed FindInTree(const QJsonObject& node, const Shown& window, bool floating) {
    const bool match = window.id != 0 ? node.value("window").toInteger() == static_cast<qint64>(window.id)
                                      : node.value("pid").toInteger() == ::getpid() &&
                                            node.value("name").toString().toStdString() == window.title;
    const QString floats = node.value("floating").toString();
    floating = floating || floats == "auto_on" || floats == "user_on";
    if (match) {
      const QJsonObject rect = node.value("rect").toObject();
      Placed placed = Placed::At(rect.value("x").toInt(), rect.value("y").toInt(), rect.value("width").toInt(),
                                 rect.value("height").toInt());
      placed.floating = floating;
      placed.border = node.value("border").toString().toStdString();
      return placed;
    }
    // Of several of the same title, the topmost: sway lists a workspace's
    // floating windows bottom first.
    Placed last;
    for (const char* children : {"nodes", "floating_nodes"}) {
      for (const QJsonValue& child : node.value(children).toArray()) {
        const Placed found = FindInTree(child.toObject(), window, floating || std::string(children) == "floating_nodes");
        if (found.found) last = found;
      }
    }
    return last;
  }

  std::unique_ptr<x11test::OwnXServer> server_;
  std::unique_ptr<x11test::OwnI3> i3_;
  std::unique_ptr<x11test::OwnWindowManager> openbox_;
  std::unique_ptr<programtest::OwnSway> sway_;
  std::unique_ptr<desktoptest::OwnGnomeShell> gnome_;
  std::unique_ptr<desktoptest::OwnKwin> kwin_;
  std::unique_ptr<programtest::ScratchFolder> runtime_;
  // Ends before the compositors, which were started before it.
  std::unique_ptr<WaylandLog> log_;
  Placed screen_;
  bool missing_ = false;
  std::string why_;
};

OwnDesktop* g_desktop = nullptr;

// The main window, whose items the test clicks as a pointer would.
class MainWindow : public CVellDlg {
 public:
  void Click(int id) {
    const RECT& r = m_skinItems[static_cast<std::size_t>(FindItemById(id))].m_rect;
    t::LeftClick(*this, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  // The first key's item.
  int FirstKey() const {
    for (const SkinItem& item : m_skinItems) {
      if (item.m_nId > ITEM_KEY_BASE) return item.m_nId;
    }
    return -1;
  }
};

class DesktopTest : public apptest::AppDataTest {
 public:
  static void SetUpTestSuite() {
    static OwnDesktop desktop;
    g_desktop = &desktop;
  }

 protected:
  DesktopTest() : services_(platform::DesktopServices()) {}
  ~DesktopTest() override {
    theApp.ReleaseSkins();
    theAppData.m_fScale = 0.0f;
    platform::ResetQuit();
  }

  void SetUp() override {
    if (g_desktop->Missing()) GTEST_SKIP() << Desktop() << " skipped: " << g_desktop->Why();
    if (!g_desktop->Why().empty()) FAIL() << Desktop() << " is here but did not start: " << g_desktop->Why();
    t::EnsureApplication();
    theApp.CreateBrushAndFonts();
  }

  // Waits until the desktop has `window` where `good` says, asking it at
  // most every 100 ms; what it has then.
  Placed WaitFor(const Shown& window, const std::function<bool(const Placed&)>& good) {
    Placed placed;
    auto next = std::chrono::steady_clock::now();
    t::PumpUntil([&] {
      if (std::chrono::steady_clock::now() < next) return false;
      next = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
      placed = g_desktop->Find(window);
      return placed.found && good(placed);
    }, kWaitMs);
    return placed;
  }

  // Whether the desktop has `window` at its own size (on X the server
  // counts device pixels; the toolkit rounds the size).
  static bool AtOwnSize(const Shown& window, const Placed& placed) {
    const double ratio = g_desktop->OnX() ? Scale() : 1.0;
    return std::abs(placed.width - window.width * ratio) <= 1 && std::abs(placed.height - window.height * ratio) <= 1;
  }

  // A fixed size, told to the window manager: minimum = maximum = the size
  // the desktop has the window at. On X as the server holds it, under KWin as
  // KWin reports it, on sway and GNOME Shell as the toolkit told them.
  void ExpectFixedSize(const Shown& window, const Placed& placed) {
    if (g_desktop->Kde()) {
      ASSERT_TRUE(placed.bounds) << window.title;
      EXPECT_TRUE(placed.bounds->Fixed(placed.width, placed.height))
          << window.title << ": " << placed.Describe() << ", " << placed.bounds->Describe();
      return;
    }
    if (const WaylandLog* told = g_desktop->Told()) {
      // The log is read as it comes.
      std::optional<Bounds> bounds;
      t::PumpUntil([&] {
        bounds = told->BoundsOf(window.title);
        return bounds && bounds->Fixed(placed.width, placed.height);
      }, kWaitMs);
      ASSERT_TRUE(bounds) << window.title << ": no minimum or maximum size told";
      EXPECT_TRUE(bounds->Fixed(placed.width, placed.height))
          << window.title << ": " << placed.Describe() << ", " << bounds->Describe();
      return;
    }
    ASSERT_TRUE(g_desktop->OnX()) << "what the toolkit told the compositor could not be read";
    const std::string hints = g_desktop->Properties(window, "WM_NORMAL_HINTS");
    const std::string size = std::to_string(placed.width) + " by " + std::to_string(placed.height);
    EXPECT_NE(hints.find("program specified minimum size: " + size), std::string::npos) << window.title << "\n" << hints;
    EXPECT_NE(hints.find("program specified maximum size: " + size), std::string::npos) << window.title << "\n" << hints;
  }

  // A screen or dialog of `owner`'s: over it, whole on the screen, floating
  // under a tiling manager, at its own size, with no frame drawn around it;
  // on X transient for the owner, a dialog and modal.
  void ExpectBelongsTo(const Shown& window, const Shown& owner, bool skinned) {
    // Where the owner is, read anew with the window.
    Placed over = g_desktop->Find(owner);
    // Over the owner as GNOME Shell and KWin put their dialogs, being one.
    const auto reportedDialog = [&](const Placed& p) {
      return p.CentredAcross(over) && p.owner == owner.title &&
             (!g_desktop->ReportsTypes() || p.type == "DIALOG" || p.type == "MODAL_DIALOG");
    };
    const Placed placed = WaitFor(window, [&](const Placed& p) {
      over = g_desktop->Find(owner);
      return p.CentreInside(over) && p.Inside(g_desktop->Screen()) && (!g_desktop->Tiling() || p.floating) &&
             (!g_desktop->ReportsOwners() || reportedDialog(p));
    });
    EXPECT_TRUE(placed.CentreInside(over)) << window.title << ": " << placed.Describe() << ", its owner "
                                           << owner.title << ": " << over.Describe();
    if (g_desktop->ReportsOwners()) {
      EXPECT_TRUE(reportedDialog(placed)) << window.title << ": " << placed.Describe() << ", its owner "
                                          << owner.title << ": " << over.Describe();
    }
    EXPECT_TRUE(placed.Inside(g_desktop->Screen())) << window.title << ": " << placed.Describe();
    if (g_desktop->Tiling()) {
      EXPECT_TRUE(placed.floating) << window.title << ": " << placed.Describe();
    }
    if (skinned) ExpectNoFrame(window, placed);
    if (!g_desktop->OnX()) {
      if (skinned) ExpectFixedSize(window, placed);
      return;
    }
    const std::string props = g_desktop->Properties(window, "WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_STATE");
    EXPECT_EQ(x11test::PropertyNumber(props, "WM_TRANSIENT_FOR(WINDOW): window id # "), owner.id)
        << window.title << "\n" << props;
    EXPECT_NE(props.find("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos)
        << window.title << "\n" << props;
    EXPECT_NE(props.find("_NET_WM_STATE_MODAL"), std::string::npos) << window.title << "\n" << props;
    if (skinned) ExpectFixedSize(window, placed);
  }

  // A skinned window with no frame of the desktop's: the tiling managers
  // and KWin draw no border; openbox says its frame adds nothing on any
  // side; on Wayland the frame the compositor has is the window's own size
  // (a title bar drawn by the toolkit would add to it).
  void ExpectNoFrame(const Shown& window, const Placed& placed) {
    if (g_desktop->ReportsBorders()) {
      EXPECT_TRUE(placed.border == "none" || placed.border == "csd") << window.title << ": " << placed.Describe();
    }
    if (g_desktop->Openbox()) {
      const std::string extents = g_desktop->Properties(window, "_NET_FRAME_EXTENTS");
      EXPECT_NE(extents.find("_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0"), std::string::npos)
          << window.title << "\n" << extents;
    }
    if (OnWayland()) {
      EXPECT_TRUE(AtOwnSize(window, placed))
          << window.title << ": " << placed.Describe() << ", its own " << window.width << "x" << window.height;
    }
  }

  // Runs `open`, which runs until what it opened ends, and `step` inside
  // that run. A step that `open` gave no run to is dropped, never run later
  // on what has gone.
  static void RunInside(const std::function<void()>& open, const std::function<void()>& step) {
    auto over = std::make_shared<bool>(false);
    t::RunSoon([over, step] {
      if (!*over) step();
    });
    open();
    *over = true;
  }

  // Runs `open`, which opens a window and runs until it ends; `check` sees
  // the window once it shows, and then it is ended.
  void WhileOpen(const std::function<void()>& open, const std::function<void(platform::Window&)>& check) {
    platform::Window* below = t::ModalWindow();
    bool shown = false;
    RunInside(open, [&] {
      shown = t::PumpUntil([&] {
        platform::Window* top = t::ModalWindow();
        return top && top != below && top->IsWindowVisible();
      }, kWaitMs);
      if (!shown) return;
      platform::Window& top = *t::ModalWindow();
      check(top);
      top.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(shown) << "no window opened";
  }

  // The same for a box or dialog of the toolkit's.
  void WhileDialogOpen(const std::function<void()>& open, const std::function<void(QWidget&)>& check) {
    bool shown = false;
    RunInside(open, [&] {
      shown = t::PumpUntil([&] {
        auto* top = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return top && top->isVisible();
      }, kWaitMs);
      if (!shown) return;
      QWidget& top = *QApplication::activeModalWidget();
      check(top);
      top.close();
    });
    EXPECT_TRUE(shown) << "no dialog opened";
  }

  // Shows the main window as the program does, runs `drive` once the
  // desktop has it, and ends it.
  void RunMainWindow(const std::function<void(MainWindow&, const Shown&)>& drive) {
    keyboard_ = system.Plug(1);
    theAppData.m_nDeviceType = 1;
    theApp.LoadSkins(1);
    MainWindow main;
    bool shown = false;
    RunInside([&] { main.DoModal(); }, [&] {
      shown = t::PumpUntil([&] { return main.IsWindowVisible(); }, kWaitMs);
      if (shown) drive(main, Of(main));
      main.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(shown) << "the main window never showed";
  }

  std::shared_ptr<sim::SimKeyboard> keyboard_;

 private:
  platform::ScopedServices services_;
};

TEST_F(DesktopTest, TheMainWindowIsAtItsOwnSizeWholeOnTheScreen) {
  RunMainWindow([&](MainWindow&, const Shown& shown) {
    const Placed placed = WaitFor(shown, [&](const Placed& p) {
      return AtOwnSize(shown, p) && p.Inside(g_desktop->Screen()) && (!g_desktop->Tiling() || p.floating);
    });
    EXPECT_TRUE(AtOwnSize(shown, placed)) << placed.Describe() << ", its own " << shown.width << "x" << shown.height;
    EXPECT_TRUE(placed.Inside(g_desktop->Screen())) << placed.Describe();
    if (g_desktop->Tiling()) {
      EXPECT_TRUE(placed.floating) << placed.Describe();
    }
    ExpectNoFrame(shown, placed);
    ExpectFixedSize(shown, placed);
    if (g_desktop->OnX()) {
      const std::string props = g_desktop->Properties(shown, "WM_TRANSIENT_FOR _NET_WM_STATE");
      EXPECT_EQ(props.find("WM_TRANSIENT_FOR(WINDOW): window id"), std::string::npos) << props;
      EXPECT_EQ(props.find("_NET_WM_STATE_MODAL"), std::string::npos) << props;
    }
    if (g_desktop->ReportsTypes()) {
      EXPECT_EQ(placed.type, "NORMAL") << placed.Describe();
    }
    if (g_desktop->ReportsOwners()) {
      EXPECT_EQ(placed.owner, "") << placed.Describe();
    }
  });
}

TEST_F(DesktopTest, EachCommandsScreenOpensOverTheMainWindowAndBelongsToIt) {
  RunMainWindow([&](MainWindow& main, const Shown& mainShown) {
    ASSERT_TRUE(WaitFor(mainShown, [](const Placed&) { return true; }).found);
    for (int item : std::vector<int>{ITEM_TRIGGER, ITEM_WRITE_LIGHT, ITEM_FIRMWARE, main.FirstKey()}) {
      SCOPED_TRACE("item " + std::to_string(item));
      WhileOpen([&] { main.Click(item); },
                [&](platform::Window& screen) { ExpectBelongsTo(Of(screen), mainShown, true); });
    }
  });
}

// The sizing band at the right and bottom edges still sizes a window under
// a real pointer (a window manager keeps the fixed size it was told when it
// is asked to size the window), and the new size is told as the fixed one.
TEST_F(DesktopTest, ASizedWindowSaysItsNewSizeAsFixed) {
  if (!g_desktop->OnX()) GTEST_SKIP() << "the pointer is driven and the hints are read on X; the Wayland desktops report neither";
  RunMainWindow([&](MainWindow& main, const Shown& shown) {
    const RECT before = main.GetWindowRect();
    const Placed at = WaitFor(shown, [](const Placed&) { return true; });
    ASSERT_TRUE(at.found);
    x11screen::Screen pointer(std::getenv("DISPLAY"));
    ASSERT_TRUE(pointer.IsOpen());
    // Two device pixels inside the bottom-right corner, in the sizing band.
    const int x = at.x + at.width - 2, y = at.y + at.height - 2;
    pointer.MovePointer(x, y);
    t::Pump(100);
    pointer.LeftButton(true);
    t::Pump(100);
    for (int step = 1; step <= 3; ++step) {
      pointer.MovePointer(x - 10 * step, y - 7 * step);
      t::Pump(100);
    }
    pointer.LeftButton(false);
    const double ratio = Scale();
    const Placed placed = WaitFor(shown, [&](const Placed& p) { return p.width < at.width && p.height < at.height; });
    EXPECT_LT(placed.width, at.width) << placed.Describe();
    EXPECT_LT(placed.height, at.height) << placed.Describe();
    const RECT after = main.GetWindowRect();
    EXPECT_LE(std::abs(placed.width - after.Width() * ratio), 1) << placed.Describe();
    EXPECT_LE(std::abs(placed.height - after.Height() * ratio), 1) << placed.Describe();
    EXPECT_LT(after.Width(), before.Width());
    ExpectFixedSize(shown, placed);
  });
}

// The key settings' virtual keyboard belongs to the key settings, not to the
// main window below them.
TEST_F(DesktopTest, AScreensScreenBelongsToThatScreen) {
  RunMainWindow([&](MainWindow& main, const Shown& mainShown) {
    // Opened once the desktop shows the main window, as a user would open
    // it (a compositor places a dialog of a window it has not shown yet
    // where it likes).
    ASSERT_TRUE(WaitFor(mainShown, [](const Placed&) { return true; }).found);
    WhileOpen([&] { main.Click(main.FirstKey()); }, [&](platform::Window& keySettings) {
      const Shown settings = Of(keySettings);
      ASSERT_TRUE(WaitFor(settings, [](const Placed&) { return true; }).found);
      WhileOpen([] {
        VellDialogVirtual keyboard;
        keyboard.m_nMode = VIRTUAL_MODE_SINGLE;
        keyboard.DoModal();
      }, [&](platform::Window& virtualKeyboard) { ExpectBelongsTo(Of(virtualKeyboard), settings, true); });
    });
  });
}

// A box asked for with no owner by a screen (as the trigger screen says
// its notices) floats over that screen; the file dialog the main window
// opens with no owner belongs to the main window.
TEST_F(DesktopTest, BoxesAndDialogsBelongToTheWindowThatAsked) {
  RunMainWindow([&](MainWindow& main, const Shown& mainShown) {
    ASSERT_TRUE(WaitFor(mainShown, [](const Placed&) { return true; }).found);
    WhileOpen([&] { main.Click(ITEM_TRIGGER); }, [&](platform::Window& trigger) {
      const Shown screen = Of(trigger);
      ASSERT_TRUE(WaitFor(screen, [](const Placed&) { return true; }).found);
      WhileDialogOpen([] { platform::AppMessageBox(u"Korvane", MB_OK); },
                      [&](QWidget& box) { ExpectBelongsTo(Of(box), screen, false); });
    });
    WhileDialogOpen([&] { main.Click(ITEM_SAVE); }, [&](QWidget& dialog) { ExpectBelongsTo(Of(dialog), mainShown, false); });
  });
}

// Shown at start while no keyboard is found: no window of the program's to
// belong to, and a fixed size all the same.
TEST_F(DesktopTest, TheKeyboardSearchWindowHasNoOwnerAndAFixedSize) {
  theApp.LoadSkins(1);
  clock.Close();  // the search stands still while the test looks
  bool shown = false;
  RunInside([] { theApp.SearchForKeyboard(); }, [&] {
    shown = t::PumpUntil([] { return t::ModalWindow() && t::ModalWindow()->IsWindowVisible(); }, kWaitMs);
    if (shown) {
      platform::Window& search = *t::ModalWindow();
      const Shown window = Of(search);
      // At its own size: a desktop may still list the main window of the
      // test before, of the same title, for a while.
      const Placed placed = WaitFor(window, [&](const Placed& p) {
        return AtOwnSize(window, p) && p.Inside(g_desktop->Screen()) && (!g_desktop->Tiling() || p.floating);
      });
      EXPECT_TRUE(AtOwnSize(window, placed))
          << placed.Describe() << ", its own " << window.width << "x" << window.height;
      EXPECT_TRUE(placed.Inside(g_desktop->Screen())) << placed.Describe();
      if (g_desktop->Tiling()) {
        EXPECT_TRUE(placed.floating) << placed.Describe();
      }
      ExpectNoFrame(window, placed);
      ExpectFixedSize(window, placed);
      if (g_desktop->OnX()) {
        const std::string props = g_desktop->Properties(window, "WM_TRANSIENT_FOR");
        EXPECT_EQ(props.find("window id"), std::string::npos) << props;
      }
      if (g_desktop->ReportsOwners()) {
        EXPECT_EQ(placed.owner, "") << placed.Describe();
      }
      search.EndDialog(IDCANCEL);
    }
    clock.Open();
  });
  clock.Open();
  EXPECT_TRUE(shown) << "the search window never showed";
}

}  // namespace

// The toolkit's connection to the desktop ends before the desktop does: a
// Wayland client whose compositor goes first ends its process with status 1.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  delete QCoreApplication::instance();
  return result == 0 && g_desktop && g_desktop->Missing() ? kSkipped : result;
}
