// A second start brings the first program's window back active on an X
// server of the test's own (label x11; skipped where no Xvfb can start).
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/own_x_server.h"
#include "tests/program/process.h"

namespace {

using programtest::ScratchFolder;
using programtest::StartProbe;

TEST(X11SingleKorvane, TheFirstsWindowComesBackActive) {
  x11test::OwnXServer server(1280, 1024);
  if (server.Name().empty()) GTEST_SKIP() << "no Xvfb";
  ScratchFolder runtime;
  ASSERT_FALSE(runtime.Path().empty());
  const programtest::Env env = {
      {"DISPLAY", server.Name()}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", runtime.Path()}};
  for (const char* away : {"tray", "minimise"}) {
    SCOPED_TRACE(away);
    const auto first = StartProbe(KORVANE_INSTANCE_PROBE, {away}, env);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->LineStartingWith("hidden"));
    const auto second = StartProbe(KORVANE_INSTANCE_PROBE, {}, env);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Status(), 0);
    EXPECT_EQ(first->LineStartingWith("front"), "front visible=1 iconic=0 active=1");
  }
}

}  // namespace
