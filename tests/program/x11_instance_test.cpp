// A second start brings the first program's window back active, as the
// window manager reports it (_NET_ACTIVE_WINDOW), on an X server and a
// window manager of the test's own (label x11; skipped where either cannot
// start). Without a window manager the X server itself may drop the focus
// given to a window mapped again right after its unmap; the manager is what
// a user has, and what decides which window is active.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/platform/own_window_manager.h"
#include "tests/platform/own_x_server.h"
#include "tests/program/process.h"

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
    const auto window = x11test::ActiveWindow(server.Name());
    return window && *window != 0 && x11test::WindowPid(server.Name(), *window) == static_cast<unsigned long>(pid);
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
    EXPECT_TRUE(front->starts_with("front visible=1 iconic=0")) << *front;
    EXPECT_TRUE(x11test::WaitUntil([&] { return activeIsOf(pid); }, patience))
        << "the window manager never made the first program's window active";
  }
}

}  // namespace
