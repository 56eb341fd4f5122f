// The demo read and driven as a screen reader does, over a real AT-SPI bus
// (atspi_driver.py, under a session bus, an accessibility bus and an X
// server of its own): on the main window and every screen it leads to (each
// key-settings page, the virtual keyboard, the trigger value editor, the
// travel monitor, the progress window, the key selection), in each language, the pressable objects the bridge hands on are the ones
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
#include <utility>
#include <vector>

#include "app/backlight/dialog_bk_light_multi_select.h"
#include "app/backlight/dialog_bk_light_settings.h"
#include "app/core/dialog_progress.h"
#include "app/firmware/dialog_firmware_update.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/keymap/dialog_virtual.h"
#include "app/keymap/key_map_layout.h"
#include "app/track/dialog_track.h"
#include "app/trigger/dialog_trigger.h"
#include "app/trigger/dialog_trigger_set.h"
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

// A screen as the driver opened it: in the mode it was opened in, if any.
template <typename S, int mode = 0>
std::unique_ptr<CSkinDialog> Make() {
  auto screen = std::make_unique<S>();
  if constexpr (mode != 0) screen->m_nMode = mode;
  return screen;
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
      // A screen with nothing to press would pass unseen on both sides.
      EXPECT_FALSE(names.empty()) << screen;
      EXPECT_EQ(it->second, names) << screen;
    };
    expect("main", NamesOf(*dlg));
    // The screens as the driver reached them, shown here one at a time.
    const std::pair<const char*, std::unique_ptr<CSkinDialog> (*)()> screens[] = {
        {"trigger", Make<VellDialogTrigger>},
        {"triggerset", Make<VellDialogTriggerSet>},
        {"track", Make<VellDialogTrack>},
        {"progress", Make<CVellDialogProgress, PROGRESS_WRITE_KEY_CONFIGURATION>},
        {"backlight", Make<CVellDialogBkLightSettings>},
        {"keyselect", Make<CVellDialogBkLightMultiSelect>},
        {"firmware", Make<CVellDialogFirmwareUpdate>},
        {"virtual", Make<VellDialogVirtual, VIRTUAL_MODE_SINGLE>},
    };
    for (const auto& [tag, make] : screens) {
      const bool job = std::string(tag) == "progress";
      // The progress window held at its first frame: the job does not run on.
      if (job) clock.Close();
      const std::unique_ptr<CSkinDialog> screen = make();
      ASSERT_TRUE(t::Show(*screen)) << tag;
      expect(tag, NamesOf(*screen));
      if (job) clock.Open();
    }
    {
      theAppData.m_nEditKeyIndex = f1;
      CVellDialogKeyMapSettings screen;
      ASSERT_TRUE(t::Show(screen));
      expect("keysettings", NamesOf(screen));
      // The other pages, through their tabs as on the bus.
      std::vector<std::vector<int>> tabs;
      for (const AccessibleObject& o : platform::testing::AccessibleObjects(screen)) {
        if (o.role == "page tab") tabs.push_back(o.path);
      }
      ASSERT_EQ(tabs.size(), static_cast<std::size_t>(KEYMAP_PAGE_COUNT));
      for (std::size_t page = 2; page <= tabs.size(); ++page) {
        ASSERT_TRUE(platform::testing::DoAccessibleAction(screen, tabs[page - 1], platform::kAccessiblePressAction));
        ASSERT_TRUE(t::PumpUntil([&] { return screen.m_nPage == static_cast<int>(page); }, 5000)) << page;
        expect("keysettings" + std::to_string(page), NamesOf(screen));
      }
      theAppData.m_nEditKeyIndex = 0;
    }
  }
  EXPECT_EQ(run.key, platform::WideToUtf8(u"F1, " + theAppData.GetModeName(KEYMODE_MEDIA, "KOREA")));
}

}  // namespace
}  // namespace maintest
