// The demo read and driven as a screen reader does, over a real AT-SPI bus
// (atspi_driver.py, under a session bus, an accessibility bus and an X
// server of its own): on the main window and the screens its commands open,
// in each language, the pressable objects the bridge hands on are the ones
// the screen makes (their names, as many), pressing the commands opens
// their screens, and a key's name follows what the key settings wrote.
// Skips where the bus, the X server or python3-pyatspi is missing.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/backlight/dialog_bk_light_settings.h"
#include "app/firmware/dialog_firmware_update.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/trigger/dialog_trigger.h"
#include "tests/mainwin/accessible_helpers.h"
#include "sim/SimDeviceTypes.h"
#include "tests/mainwin/main_fixture.h"

namespace maintest {
namespace {

constexpr int kSkipped = 77;

struct DemoRun {
  int status = -1;
  // "screen language" -> the names, in order.
  std::map<std::string, std::vector<std::string>> screens;
  std::string key;
  std::string failure;
};

DemoRun DriveTheDemo() {
  DemoRun run;
  const std::string command =
      // No display of the caller's reaches what the bus may start.
      std::string("env -u DISPLAY dbus-run-session -- /usr/bin/python3 " KORVANE_ATSPI_DRIVER " " KORVANE_DEMO_PROGRAM " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  std::array<char, 512> chunk{};
  while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) out += chunk.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(out);
  std::string line, current;
  while (std::getline(lines, line)) {
    if (line.rfind("screen ", 0) == 0) {
      current = line.substr(7);
      run.screens[current];
    } else if (line.rfind("item ", 0) == 0) {
      run.screens[current].push_back(line.substr(line.find('\t') + 1));
    } else if (line.rfind("key ", 0) == 0) {
      run.key = line.substr(4);
    } else if (line.rfind("failure ", 0) == 0) {
      run.failure = line.substr(8);
    }
  }
  return run;
}

// The names the screen makes in-process, on the simulated keyboard the demo
// runs on.
std::vector<std::string> NamesOf(CSkinDialog& screen) {
  t::Grab(screen);
  return PressableNames(platform::testing::AccessibleObjects(screen));
}

TEST_F(MainWindowTest, AScreenReaderOnTheBusFindsAndPressesWhatTheScreensMake) {
  if (std::system("command -v dbus-run-session >/dev/null") != 0) GTEST_SKIP() << "no dbus-run-session";
  const DemoRun run = DriveTheDemo();
  if (run.status == kSkipped) GTEST_SKIP() << "no AT-SPI bus launcher, Xvfb or python3-pyatspi";
  ASSERT_EQ(run.status, 0) << run.failure;

  ASSERT_TRUE(Start(sim::kDefaultDeviceType, 1080));
  int f1 = -1;
  for (const SkinItem& item : dlg->m_skinItems) {
    if (item.m_nKeyIndex > 0 && SkinText(item.m_mapCaption, "en-US") == u"F1") f1 = item.m_nKeyIndex;
  }
  for (const char* language : {"KOREA", "en-US", "zh-CN"}) {
    SCOPED_TRACE(language);
    theAppData.m_strLanguage = language;
    dlg->Invalidate();
    const auto expect = [&](const std::string& screen, std::vector<std::string> names) {
      const auto it = run.screens.find(screen + " " + language);
      ASSERT_NE(it, run.screens.end()) << screen;
      EXPECT_EQ(it->second, names) << screen;
    };
    expect("main", NamesOf(*dlg));
    {
      VellDialogTrigger screen;
      ASSERT_TRUE(t::Show(screen));
      expect("trigger", NamesOf(screen));
    }
    {
      CVellDialogBkLightSettings screen;
      ASSERT_TRUE(t::Show(screen));
      expect("backlight", NamesOf(screen));
    }
    {
      CVellDialogFirmwareUpdate screen;
      ASSERT_TRUE(t::Show(screen));
      expect("firmware", NamesOf(screen));
    }
    {
      theAppData.m_nEditKeyIndex = f1;
      CVellDialogKeyMapSettings screen;
      ASSERT_TRUE(t::Show(screen));
      expect("keysettings", NamesOf(screen));
      theAppData.m_nEditKeyIndex = 0;
    }
  }
  EXPECT_EQ(run.key, platform::WideToUtf8(u"F1, " + theAppData.GetModeName(KEYMODE_MEDIA, "KOREA")));
}

}  // namespace
}  // namespace maintest
