// End to end in the demo program: a combination LCtrl + C made with New and
// the virtual keyboard, a macro of mouse actions made with the context menu,
// both confirmed with OK and written to the simulated keyboard; a profile
// saved and opened again keeps both libraries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/app_data.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/keymap/dialog_virtual.h"
#include "app/keymap/list_editing.h"
#include "app/keymap/virtual_keyboard_layout.h"
#include "app/main/main_window_tables.h"
#include "platform/core/vkeys.h"
#include "tests/keymap/key_map_fixture.h"
#include "tests/mainwin/main_fixture.h"
#include "tests/platform/scratch_folder.h"

namespace keymaptest {
namespace {

using Items = std::vector<std::u16string>;
using ListsDemo = maintest::DemoTest;
constexpr int kComboKey = 5, kMacroKey = 6;
constexpr int kLCtrl = 67, kC = 58, kLeftButton = 130;

// The centre of the screen's item record `index`.
POINT CentreOfItem(const CVellDialogKeyMapSettings& screen, int index) {
  return CentreOf(screen.m_skinItems[static_cast<std::size_t>(index)].m_rect);
}

// On the key-settings screen: Combo, New with its proposed name, LCtrl and C
// on the virtual keyboard, OK.
void MakeCombination(CVellDialogKeyMapSettings& keys) {
  ClickItem(keys, keys.FindItem(KM_COMBO));
  ClickItem(keys, keys.FindItem(KM_NEW_COMBO));
  t::Key(keys, VK_RETURN);
  auto pick = WhenModal<VellDialogVirtual>([](VellDialogVirtual& vk) {
    for (int code : {kLCtrl, kC}) ClickItem(vk, vk.FindKeyItem(code));
    ClickItem(vk, 1);  // OK
  });
  ClickItem(keys, keys.FindItem(KM_VIRTUAL_COMBO));
  EXPECT_TRUE(pick->done);
  ClickItem(keys, keys.FindItem(KM_OK));
}

// On the macro page: a new macro holding a seed event, a left click
// inserted before it from the menu, the seed deleted, OK.
void MakeMacro(CVellDialogKeyMapSettings& keys, platform::ScriptedServices& services) {
  ClickItem(keys, keys.FindItem(KM_TAB_FIRST + 1));
  ClickItem(keys, keys.FindItem(KM_NEW_MACRO));
  t::Key(keys, VK_RETURN);
  keys.m_listMacroEvents.SetItemText(200000, u"seed");
  keys.UpdateWindow();
  services.AnswerMenu(ID_MACRO_LEFT_CLICK);
  t::RightClick(keys, CentreOfItem(keys, keys.FindItem(KM_EVENT_ROW_FIRST)));
  t::PumpUntil([&] { return keys.m_listMacroEvents.GetCount() == 5; }, 5000);
  keys.UpdateWindow();
  services.AnswerMenu(ID_MACRO_DELETE);
  t::RightClick(keys, CentreOfItem(keys, keys.FindItem(KM_EVENT_ROW_FIRST + 4)));
  t::PumpUntil([&] { return keys.m_listMacroEvents.GetCount() == 3; }, 5000);
  ClickItem(keys, keys.FindItem(KM_OK));
}

TEST_F(ListsDemo, CombinationAndMacroReachTheKeyboardAndTheProfile) {
  // One file per run: several builds may run their tests at once.
  const testscratch::ScratchFolder scratch("korvane-lists-demo");
  ASSERT_FALSE(scratch.Path().empty());
  const std::string file = scratch.Path() + "/lists.pro";
  const std::u16string path(file.begin(), file.end());

  DemoKeyboard demo(1);
  CItemList combos, macros;
  bool done = false;
  Drive([&](CVellDlg& main) {
    auto combo = WhenModal<CVellDialogKeyMapSettings>(MakeCombination);
    Click(main, ITEM_KEY_BASE + kComboKey);
    EXPECT_TRUE(combo->done);
    auto macro = WhenModal<CVellDialogKeyMapSettings>(
        [&](CVellDialogKeyMapSettings& keys) { MakeMacro(keys, services); });
    Click(main, ITEM_KEY_BASE + kMacroKey);
    EXPECT_TRUE(macro->done);

    demo.Keyboard()->ClearKeyRecords();
    services.AnswerMessageBox(IDOK);  // "OK!!"
    Click(main, ITEM_WRITE_KEYS);

    combos = theAppData.m_listPredefinedCombo;
    macros = theAppData.m_listPredefinedMacro;
    services.AnswerFileDialog(path);
    Click(main, ITEM_SAVE);
    theAppData.m_listPredefinedCombo.Clear();
    theAppData.m_listPredefinedMacro.Clear();
    services.AnswerFileDialog(path);
    Click(main, ITEM_OPEN);
    // Clicks wait a moment after Open.
    clock.Advance(CLICK_LOCK_MS);
    t::FireTimer(main, TIMER_CLICK_LOCK);

    if (theAppData.m_bNotWritten) services.AnswerMessageBox(IDYES);  // leave anyway
    services.AnswerMessageBox(IDNO);                                 // do not save
    Click(main, ITEM_EXIT);
    done = true;
  });
  EXPECT_EQ(RunKorvane(), 0);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(done);

  // The assignments in the application data and on the keyboard.
  const std::u16string left = theAppData.GetDeviceCodeName(kLeftButton);
  const auto comboSlot = static_cast<std::size_t>(KeySlot(kComboKey, 0));
  const auto macroSlot = static_cast<std::size_t>(KeySlot(kMacroKey, 0));
  EXPECT_EQ(theAppData.m_nMode[comboSlot], KEYMODE_COMBO);
  EXPECT_EQ(theAppData.m_listComboKey[comboSlot].m_items,
            (Items{theAppData.GetDeviceCodeName(kLCtrl), theAppData.GetDeviceCodeName(kC)}));
  EXPECT_EQ(theAppData.m_nMode[macroSlot], KEYMODE_MACRO);
  EXPECT_EQ(theAppData.m_listComboKey[macroSlot].m_items, (Items{left, u"<0 ms>", left}));
  // Records: from byte 4 on the key's definition, one byte per element here.
  const auto comboRecord = demo.Keyboard()->KeyRecord(1, kComboKey);
  ASSERT_FALSE(comboRecord.empty());
  EXPECT_EQ(std::vector<int>(comboRecord[0].begin() + 4, comboRecord[0].begin() + 8),
            (std::vector<int>{0, 2, kLCtrl, kC}));
  const auto macroRecord = demo.Keyboard()->KeyRecord(1, kMacroKey);
  ASSERT_FALSE(macroRecord.empty());
  EXPECT_EQ(macroRecord[0][4], 2);  // a macro
  EXPECT_GE(std::count(macroRecord[0].begin() + 5, macroRecord[0].end(), kLeftButton), 2);

  // The profile kept both libraries.
  ASSERT_EQ(combos.GetCount(), 1);
  EXPECT_EQ(combos.m_items, Items{u"키 조합1"});
  EXPECT_EQ(theAppData.m_listPredefinedCombo.m_items, combos.m_items);
  EXPECT_TRUE(theAppData.m_listPredefinedCombo.m_children[0].IsSameContent(combos.m_children[0]));
  ASSERT_EQ(macros.GetCount(), 1);
  EXPECT_EQ(theAppData.m_listPredefinedMacro.m_items, macros.m_items);
  EXPECT_EQ(theAppData.m_listPredefinedMacro.m_children[0].m_items, (Items{left, u"<0 ms>", left}));

  std::filesystem::remove(file);
}

}  // namespace
}  // namespace keymaptest
