// A second start brings the first program's window back active, as the
// window manager reports it (_NET_ACTIVE_WINDOW), on an X server and a
// window manager of the test's own (label x11; skipped where either cannot
// start). Without a window manager the X server itself may drop the focus
// given to a window mapped again right after its unmap; the manager is what
// a user has, and what decides which window is active.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/own_window_manager.h"
#include "tests/platform/own_x_server.h"
#include "tests/program/idle_demo.h"
#include "tests/program/process.h"

// After the C++ headers: the X headers define names (None, Status) others use.
#include <X11/Xlib.h>
#undef Status  // Process::Status

namespace {

using programtest::ScratchFolder;
using programtest::StartProbe;

TEST(X11SingleKorvane, TheFirstsWindowComesBackActive) {
  x11test::OwnXServer server(1280, 1024);
  if (server.Name().empty()) GTEST_SKIP() << "no Xvfb";
  // The manager would focus the window it maps again by itself: here only
  // the program's own request makes it active.
  x11test::OwnWindowManager manager(server.Name(), {"korvane"});
  if (!manager.Managing()) GTEST_SKIP() << manager.Why();
  ScratchFolder runtime;
  ASSERT_FALSE(runtime.Path().empty());
  const programtest::Env env = {
      {"DISPLAY", server.Name()}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", runtime.Path()}};
  const auto activeIsOf = [&](pid_t pid) {
    return x11test::ActiveWindowIs(server.Name(), [&](unsigned long window) {
      return x11test::WindowPid(server.Name(), window) == static_cast<unsigned long>(pid);
    });
  };
  const auto patience = std::chrono::duration_cast<std::chrono::milliseconds>(programtest::kPatience);
  for (const char* away : {"tray", "minimise"}) {
    SCOPED_TRACE(away);
    const auto first = StartProbe(KORVANE_INSTANCE_PROBE, {away}, env);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->LineStartingWith("hidden"));
    const pid_t pid = first->Pid();
    // Another program's window is in front when the user starts korvane again.
    x11test::OtherProgramsWindow other(server.Name());
    ASSERT_TRUE(other.ActiveWithin(patience)) << "the window manager never made another program's window active";

    const auto second = StartProbe(KORVANE_INSTANCE_PROBE, {}, env);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Status(), 0);
    EXPECT_EQ(second->RestOfOutput().find("started"), std::string::npos);
    const auto front = first->LineStartingWith("front");
    ASSERT_TRUE(front);
    EXPECT_TRUE(front->starts_with(programtest::kShownInFront)) << *front;
    EXPECT_TRUE(x11test::WaitUntil([&] { return activeIsOf(pid); }, patience))
        << "the window manager never made the first program's window active";
  }
}

// What the X server hands a client that listens on the root window for the
// messages a program sends there: the startup notifications (property-change
// listeners get them, as a launcher does) and the activation requests (a
// window manager's own, which the substructure's listeners see too).
class RootMessages {
 public:
  struct Activation {
    unsigned long window;
    long source;
    unsigned long time;
  };

  explicit RootMessages(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (!display_) return;
    begin_ = XInternAtom(display_, "_NET_STARTUP_INFO_BEGIN", False);
    more_ = XInternAtom(display_, "_NET_STARTUP_INFO", False);
    active_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask | SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~RootMessages() {
    if (display_) XCloseDisplay(display_);
  }
  RootMessages(const RootMessages&) = delete;
  RootMessages& operator=(const RootMessages&) = delete;

  bool Listening() const { return display_ != nullptr; }

  // Takes what came. Startup notifications whole: each sender's pieces
  // from its _NET_STARTUP_INFO_BEGIN to the 0 byte.
  void Take() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != ClientMessage) continue;
      const XClientMessageEvent& message = event.xclient;
      if (message.message_type == active_ && message.format == 32) {
        activations.push_back({message.window, message.data.l[0], static_cast<unsigned long>(message.data.l[1])});
      } else if ((message.message_type == begin_ || message.message_type == more_) && message.format == 8) {
        std::string& text = pieces_[message.window];
        if (message.message_type == begin_) text.clear();
        const std::size_t n = strnlen(message.data.b, sizeof message.data.b);
        text.append(message.data.b, n);
        if (n < sizeof message.data.b) {
          startupNotes.push_back(std::move(text));
          pieces_.erase(message.window);
        }
      }
    }
  }

  std::vector<Activation> activations;
  std::vector<std::string> startupNotes;

 private:
  Display* display_;
  Atom begin_ = 0, more_ = 0, active_ = 0;
  std::map<unsigned long, std::string> pieces_;
};

// A later start's launcher id ends the launcher's feedback for that id,
// quoted where the id holds what would end it early or change it, and the
// first's window asks to be active with the time the id ends with: what a
// window manager that guards the focus goes by.
TEST(X11SingleKorvane, ALaterStartsIdEndsItsFeedbackAndTimesTheActivation) {
  x11test::OwnXServer server(1280, 1024);
  if (server.Name().empty()) GTEST_SKIP() << "no Xvfb";
  x11test::OwnWindowManager manager(server.Name(), {"korvane"});
  if (!manager.Managing()) GTEST_SKIP() << manager.Why();
  ScratchFolder runtime;
  ASSERT_FALSE(runtime.Path().empty());
  const programtest::Env env = {{"DISPLAY", server.Name()},         {"QT_QPA_PLATFORM", "xcb"},
                                {"XDG_RUNTIME_DIR", runtime.Path()}, {"DESKTOP_STARTUP_ID", ""},
                                {"XDG_ACTIVATION_TOKEN", ""}};
  const auto first = StartProbe(KORVANE_INSTANCE_PROBE, {}, env);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->LineStartingWith("started"));
  RootMessages root(server.Name());
  ASSERT_TRUE(root.Listening());
  const auto patience = std::chrono::duration_cast<std::chrono::milliseconds>(programtest::kPatience);
  const struct {
    const char* id;
    unsigned long time;
    const char* note;
  } cases[] = {
      {"launcher-1-korvane_TIME12345", 12345, "remove: ID=launcher-1-korvane_TIME12345"},
      {"a\"quote_TIME23456", 23456, R"(remove: ID="a\"quote_TIME23456")"},
      {R"(a\backslash_TIME34567)", 34567, R"(remove: ID="a\\backslash_TIME34567")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    programtest::Env launched = env;
    launched.emplace_back("DESKTOP_STARTUP_ID", c.id);
    const auto second = StartProbe(KORVANE_INSTANCE_PROBE, {}, launched);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Status(), 0);
    ASSERT_TRUE(first->LineStartingWith("front"));
    const auto timed = [&] {
      for (const auto& a : root.activations) {
        if (a.time == c.time) return &a;
      }
      return static_cast<const RootMessages::Activation*>(nullptr);
    };
    EXPECT_TRUE(x11test::WaitUntil([&] {
      root.Take();
      return timed() && !root.startupNotes.empty();
    }, patience)) << "no activation with the id's time, or no end of its feedback";
    if (const auto* a = timed()) {
      EXPECT_EQ(a->source, 1) << "not asked as an application";
      EXPECT_EQ(x11test::WindowPid(server.Name(), a->window), static_cast<unsigned long>(first->Pid()));
    }
    EXPECT_EQ(root.startupNotes, std::vector<std::string>{c.note});
    root.activations.clear();
    root.startupNotes.clear();
  }
}

// On an X server (no window manager: it is not ours), the idle demo is as
// quiet as offscreen.
class X11IdleDemo : public programtest::IdleDemo {
 protected:
  void SetUp() override {
    if (server_.Name().empty()) GTEST_SKIP() << "no Xvfb";
    StartDemo({{"DISPLAY", server_.Name()}, {"QT_QPA_PLATFORM", "xcb"}});
  }
  x11test::OwnXServer server_{1280, 1024};
};

TEST_F(X11IdleDemo, MakesAtMostTenSystemCallsInTenSeconds) { ExpectAtMostTenCallsInTenSeconds(); }

}  // namespace
