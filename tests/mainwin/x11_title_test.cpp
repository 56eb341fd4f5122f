// The titles as an X server holds them: WM_NAME and _NET_WM_NAME of the main
// window and of a screen, and the main window's WM_CLASS, read back with xprop, on an Xvfb of the
// test's own (never the caller's display); skipped where it or xprop is
// missing. The test program holds this test alone, as its application must
// run on that server.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/trigger/dialog_trigger.h"
#include "tests/mainwin/main_fixture.h"
#include "tests/platform/own_x_server.h"

namespace maintest {
namespace {

bool g_onX = false;

// What xprop reports for the properties of an X window.
std::string XProperties(std::uint64_t window, const char* names) {
  const std::string command = "xprop -id " + std::to_string(window) + " -notype " + names + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string out;
  std::array<char, 256> chunk{};
  while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe.get())) out += chunk.data();
  return out;
}

class X11TitleTest : public MainWindowTest {
 public:
  // Before the first fixture makes the application: on an X server of its
  // own that xprop can reach.
  static void SetUpTestSuite() {
    g_onX = x11test::UseOwnXServer() && std::system("xprop -root _NET_SUPPORTED >/dev/null 2>&1") == 0;
    if (g_onX) setenv("QT_QPA_PLATFORM", "xcb", 1);
  }

 protected:
  void ExpectTitle(platform::Window& window, const std::string& title) {
    ASSERT_TRUE(t::PumpUntil([&] { return window.IsWindowVisible(); }));
    const std::uint64_t id = t::NativeWindowId(window);
    ASSERT_NE(id, 0u);
    const std::string props = XProperties(id, "WM_NAME _NET_WM_NAME");
    EXPECT_NE(props.find("WM_NAME = \"" + title + "\"\n"), std::string::npos) << props;
    EXPECT_NE(props.find("_NET_WM_NAME = \"" + title + "\"\n"), std::string::npos) << props;
  }
};

TEST_F(X11TitleTest, TheXServerHoldsTheTitles) {
  if (!g_onX) GTEST_SKIP() << "no Xvfb, or no xprop";
  ASSERT_TRUE(Start(1, 1080));
  ExpectTitle(*dlg, "Korvane");
  theAppData.m_strLanguage = "en-US";
  VellDialogTrigger trigger;
  ASSERT_TRUE(t::Show(trigger));
  ExpectTitle(trigger, "Dynamic Rapid Trigger Setting");
}

// The window class is the one the desktop entry names (StartupWMClass in
// packaging/korvane.desktop.in), whatever the program file is called.
TEST_F(X11TitleTest, TheWindowClassIsTheDesktopEntrys) {
  if (!g_onX) GTEST_SKIP() << "no Xvfb, or no xprop";
  ASSERT_TRUE(Start(1, 1080));
  ASSERT_TRUE(t::PumpUntil([&] { return dlg->IsWindowVisible(); }));
  const std::string props = XProperties(t::NativeWindowId(*dlg), "WM_CLASS");
  EXPECT_NE(props.find(", \"korvane\"\n"), std::string::npos) << props;
}

}  // namespace
}  // namespace maintest
