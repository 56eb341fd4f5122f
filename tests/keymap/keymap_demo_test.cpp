// End to end in the demo program: assignments made on the key-settings
// screen reach the simulated keyboard through Write. Volume Up chosen on the
// multimedia page; a single key, a combination, an emulation and a macro
// with its delays recorded from key events.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/core/app_data.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/main/main_window_tables.h"
#include "platform/core/vkeys.h"
#include "platform/testing/xkb_keys.h"
#include "tests/keymap/key_map_fixture.h"
#include "tests/mainwin/main_fixture.h"

namespace keymaptest {
namespace {

using KeyMapDemo = maintest::DemoTest;
namespace xkb = platform::testing::xkb;

// A click on the screen's item `id`, and what it posted.
void ClickId(CVellDialogKeyMapSettings& screen, int id) {
  t::LeftClick(screen, CentreOf(screen.Item(id).m_rect));
  t::Pump();
}

TEST_F(KeyMapDemo, VolumeUpOnAKeyReachesTheKeyboard) {
  constexpr int kKey = 5;
  constexpr int kVolumeUp = 113;
  DemoKeyboard demo(1);
  bool done = false;
  Drive([&](CVellDlg& main) {
    ASSERT_EQ(theAppData.m_nLevel, 0);
    // The key-settings screen runs inside the click on the key.
    auto keys = WhenModal<CVellDialogKeyMapSettings>([](CVellDialogKeyMapSettings& k) {
      ClickItem(k, k.FindItem(93));
      ClickItem(k, k.FindItem(407));
      ClickItem(k, k.FindItem(KM_OK));
    });
    Click(main, ITEM_KEY_BASE + kKey);
    EXPECT_TRUE(keys->done);
    EXPECT_EQ(theAppData.m_nMode[static_cast<std::size_t>(KeySlot(kKey, 0))], KEYMODE_MEDIA);
    EXPECT_TRUE(theAppData.m_bNotWritten);
    demo.Keyboard()->ClearKeyRecords();
    services.AnswerMessageBox(IDOK);  // "OK!!"
    Click(main, ITEM_WRITE_KEYS);
    services.AnswerMessageBox(IDNO);  // do not save
    Click(main, ITEM_EXIT);
    done = true;
  });
  EXPECT_EQ(RunKorvane(), 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(done);
  const auto record = demo.Keyboard()->KeyRecord(1, kKey);
  ASSERT_FALSE(record.empty());
  const auto& p = record[0];
  EXPECT_EQ(p[5], 1);
  EXPECT_EQ(p[6], kVolumeUp);
}

// One key library entry to record into.
void SeedLibrary(CItemList& library, const CItemList& entry) {
  library.Clear();
  library.SetItemText(0, u"recorded");
  library.m_children[0] = entry;
}

TEST_F(KeyMapDemo, RecordingsReachTheKeyboard) {
  constexpr int kMacroKey = 2, kSingleKey = 3, kComboKey = 4, kEmuKey = 5;
  constexpr UINT kScanLeftCtrl = 37;
  constexpr int kEmuInterval = 100;
  DemoKeyboard demo(1);
  int recorded = 0;
  Drive([&](CVellDlg& dlg) {
    CItemList macro;
    macro.m_bIsAutoInterval = false;
    SeedLibrary(theAppData.m_listPredefinedMacro, macro);
    SeedLibrary(theAppData.m_listPredefinedCombo, CItemList());
    CItemList emu;
    emu.m_nDelay = kEmuInterval;
    SeedLibrary(theAppData.m_listPredefinedEmu, emu);
    // Runs `steps` on the key's screen, then OK.
    const auto onKey = [&](int key, std::function<void(CVellDialogKeyMapSettings&)> steps) {
      auto run = WhenModal<CVellDialogKeyMapSettings>(
          [&, steps](CVellDialogKeyMapSettings& screen) {
            steps(screen);
            ClickId(screen, KM_OK);
            ++recorded;
          },
          10000);
      Click(dlg, ITEM_KEY_BASE + key);
    };
    const auto key = [&](CVellDialogKeyMapSettings& screen, UINT vk, UINT scan, bool up, std::uint32_t after) {
      if (up) {
        t::NativeKeyUp(screen, vk, scan);
      } else {
        t::NativeKeyDown(screen, vk, scan);
      }
      t::Pump();
      clock.Advance(after);
    };
    onKey(kMacroKey, [&](CVellDialogKeyMapSettings& s) {
      ClickId(s, KM_TAB_FIRST + 1);
      ClickId(s, KM_RECORD_MACRO);
      key(s, 'A', xkb::kA, false, 120);
      key(s, 'A', xkb::kA, true, 80);
      key(s, 'B', xkb::kB, false, 150);
      key(s, 'B', xkb::kB, true, 0);
      ClickId(s, KM_TAB_FIRST + 1);  // ends the recording
    });
    onKey(kSingleKey, [&](CVellDialogKeyMapSettings& s) {
      ClickId(s, KM_RECORD_SINGLE);
      key(s, 'B', xkb::kB, false, 10);
      key(s, 'B', xkb::kB, true, 0);  // OK then ends the recording and commits
    });
    onKey(kComboKey, [&](CVellDialogKeyMapSettings& s) {
      ClickId(s, KM_COMBO);
      ClickId(s, KM_RECORD_COMBO);
      key(s, VK_CONTROL, kScanLeftCtrl, false, 10);
      key(s, 'A', xkb::kA, false, 10);
      key(s, 'A', xkb::kA, true, 10);
      key(s, VK_CONTROL, kScanLeftCtrl, true, 0);
    });
    onKey(kEmuKey, [&](CVellDialogKeyMapSettings& s) {
      ClickId(s, KM_TAB_FIRST + 2);
      ClickId(s, KM_RECORD_EMU);
      key(s, 'A', xkb::kA, false, 10);
      key(s, 'A', xkb::kA, true, 10);
      key(s, 'B', xkb::kB, false, 10);
      key(s, 'B', xkb::kB, true, 0);
      ClickId(s, KM_TAB_FIRST + 2);
    });
    services.AnswerMessageBox(IDOK);  // "OK!!"
    Click(dlg, ITEM_WRITE_KEYS);
    services.AnswerMessageBox(IDNO);  // do not save
    Click(dlg, ITEM_EXIT);
  });
  EXPECT_EQ(RunKorvane(), 0);
  ASSERT_TRUE(shown);
  EXPECT_EQ(recorded, 4);

  // What the keyboard holds, read back.
  ASSERT_TRUE(theAppData.m_hwi.readKeyDefinationFromDev(nullptr));
  const auto held = [](int key, std::size_t length) {
    std::vector<int> array(korvane::kKeyConfigArraySize);
    theAppData.m_hwi.getKeyConfiguration(0, key, array.data(), static_cast<int>(array.size()));
    array.resize(length);
    return array;
  };
  const int a = theAppData.m_codeToDevice['A'];
  const int b = theAppData.m_codeToDevice['B'];
  const int ctrl = theAppData.m_codeToDevice[VK_LCONTROL];
  // A macro with recorded delays: four events with the delays between them.
  EXPECT_EQ(held(kMacroKey, 13), (std::vector<int>{2, 0, 1, 1, 0, 4, a, 120, a, 80, b, 150, b}));
  EXPECT_EQ(held(kSingleKey, 3), (std::vector<int>{0, 1, b}));
  EXPECT_EQ(held(kComboKey, 4), (std::vector<int>{0, 2, ctrl, a}));
  EXPECT_EQ(held(kEmuKey, 5), (std::vector<int>{1, kEmuInterval, 2, a, b}));
}

}  // namespace
}  // namespace keymaptest
