// The list rules of the key-settings screen on their own: proposed names,
// delay rows, the two macro forms, the context menu and its commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/app_data.h"
#include "app/keymap/list_editing.h"

namespace {

using Items = std::vector<std::u16string>;

// Each test gets a fresh fixture, so list state never carries over from one test to the next; only
// the shared application data is set again below.
class ListEditingTest : public ::testing::Test {
 protected:
  // Every test starts from the same key tables and the language "en-US", so device-code names from
  // theAppData and English texts are the same in every run.
  ListEditingTest() {
    theAppData.InitKeyTables();
    theAppData.m_strLanguage = "en-US";
  }
  static std::u16string Name(int hwCode) { return theAppData.GetDeviceCodeName(hwCode); }
  // Builds a macro content list with a nine-row view, adding the texts in order at position
  // 200000. The cases below read that as appending to the end.
  static CItemList Macro(const Items& items, bool automatic) {
    CItemList list;
    list.m_nSizeOfView = 9;
    for (const auto& text : items) list.SetItemText(200000, text);
    list.m_bIsAutoInterval = automatic;
    // The view start and cursor are reset after filling, so row 0 is the selected row however
    // SetItemText left them.
    list.m_nViewStartAt = 0;
    list.m_nCursorPos = 0;
    return list;
  }
};

// A proposed name takes the lowest number not yet used by names in the requested language. With
// "New Macro 1" and "New Macro 3" present, English gets 2. Chinese sees only "宏定义2" and gets 1.
TEST_F(ListEditingTest, ProposedNames) {
  CItemList library;
  library.m_nSizeOfView = 9;
  // An empty library proposes number 1.
  EXPECT_EQ(ProposedEntryName(library, EntryLibrary::Combo, "en-US"), u"New Combo 1");
  for (const char16_t* name : {u"New Macro 1", u"New Macro 3", u"宏定义2", u""}) library.SetItemText(200000, name);
  struct Case {
    const char* language;
    EntryLibrary kind;
    std::u16string expected;
  };
  const Case cases[] = {
      {"en-US", EntryLibrary::Macro, u"New Macro 2"},  // the gap; another language's name does not count
      {"zh-CN", EntryLibrary::Macro, u"宏定义1"},
      {"KOREA", EntryLibrary::Macro, u"매크로1"},
      {"zh-CN", EntryLibrary::Combo, u"组合键1"},
      {"KOREA", EntryLibrary::Combo, u"키 조합1"},
      {"en-US", EntryLibrary::Emu, u"New Emu 1"},
      {"zh-CN", EntryLibrary::Emu, u"模拟击键1"},
      {"KOREA", EntryLibrary::Emu, u"애뮬레이터1"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProposedEntryName(library, c.kind, c.language), c.expected) << c.language;
  // Once "宏定义1" is added, Chinese numbers 1 and 2 are both taken, so the proposal becomes 3.
  library.SetItemText(200000, u"宏定义1");
  EXPECT_EQ(ProposedEntryName(library, EntryLibrary::Macro, "zh-CN"), u"宏定义3");
}

// DelayEditText returns the number inside a well-formed "<N ms>" row, and an empty result for
// anything else. IsDelayRow is a looser test than that.
TEST_F(ListEditingTest, DelayRowsAndTypedDelays) {
  EXPECT_EQ(DelayEditText(u"<50 ms>"), std::u16string(u"50"));
  EXPECT_FALSE(DelayEditText(u"A Down"));
  EXPECT_FALSE(DelayEditText(u"<5> ms"));  // the first ">" is not the last character
  EXPECT_TRUE(IsDelayRow(u"<5> ms"));      // yet the menu takes it for a delay
  struct Case {
    std::u16string typed, stored;
  };
  // Typed delays are clamped: over 65535 gives 65535, while negative, empty or non-numeric input
  // gives 0. Leading digits are kept, so "40x" gives 40.
  const Case cases[] = {{u"120", u"<120 ms>"}, {u"99999", u"<65535 ms>"}, {u"abc", u"<0 ms>"},
                        {u"", u"<0 ms>"},      {u"-7", u"<0 ms>"},        {u"40x", u"<40 ms>"}};
  for (const Case& c : cases) {
    EXPECT_EQ(DelayItemFromTyped(c.typed), c.stored) << std::string(c.typed.begin(), c.typed.end());
  }
}

// Both conversions return the net change in item count and keep the list's other settings.
TEST_F(ListEditingTest, DelayModeConversions) {
  CItemList macro = Macro({u"A Down", u"<12 ms>", u"A UP", u"<7 ms>", u"B Down", u"<50 ms>"}, false);
  macro.m_nCycles = 4;
  macro.m_nPlayMode = 2;
  // Six items lose their three delay rows, so the count changes by -3; cycles, play mode, view
  // size and one child per item survive.
  EXPECT_EQ(ToAutomaticDelay(macro), -3);
  EXPECT_EQ(macro.m_items, (Items{u"A Down", u"A UP", u"B Down"}));
  EXPECT_TRUE(macro.m_bIsAutoInterval);
  EXPECT_EQ(macro.m_nCycles, 4);
  EXPECT_EQ(macro.m_nPlayMode, 2);
  EXPECT_EQ(macro.m_nSizeOfView, 9);
  EXPECT_EQ(macro.m_children.size(), 3u);
  // Already in the form: untouched.
  EXPECT_EQ(ToAutomaticDelay(macro), 0);
  EXPECT_EQ(macro.m_items, (Items{u"A Down", u"A UP", u"B Down"}));

  // Going back to recorded form puts the common delay between neighbouring events only. Three
  // events get two "<30 ms>" rows and no trailing delay, so the result is +2.
  macro.m_nDelay = 30;
  EXPECT_EQ(ToRecordedDelay(macro), 2);
  EXPECT_EQ(macro.m_items, (Items{u"A Down", u"<30 ms>", u"A UP", u"<30 ms>", u"B Down"}));
  EXPECT_FALSE(macro.m_bIsAutoInterval);
  EXPECT_EQ(ToRecordedDelay(macro), 0);
  EXPECT_EQ(macro.GetCount(), 5);

  // 1600 events would become 3199 items: cut to 799 from the end.
  CItemList full = Macro(Items(MACRO_AUTOMATIC_LIMIT, u"C Down"), true);
  // The return value is the net change after the cut, measured from the 1600 events.
  EXPECT_EQ(ToRecordedDelay(full), MACRO_RECORDED_LIMIT - MACRO_AUTOMATIC_LIMIT);
  EXPECT_EQ(full.GetCount(), MACRO_RECORDED_LIMIT);
  // Trimming from the end still leaves an event as the last item.
  EXPECT_EQ(full.m_items.back(), u"C Down");
}

// Inserting happens before the row that was right-clicked. The recorded form keeps events and
// delays alternating, while the automatic form inserts events only.
TEST_F(ListEditingTest, InsertsByRowKindAndForm) {
  // The device codes used here are the ones the click, cursor-up and wheel-up commands insert.
  const std::u16string left = Name(130), up = Name(128), wheel = Name(133);
  struct Case {
    const char* name;
    bool automatic;
    int row;
    UINT command;
    Items expected;
  };
  const Items recorded{u"A Down", u"<5 ms>", u"A UP"};
  const Case cases[] = {
      {"click on an event row", false, 0, ID_MACRO_LEFT_CLICK,
       {left, u"<0 ms>", left, u"<0 ms>", u"A Down", u"<5 ms>", u"A UP"}},
      {"press on a delay row", false, 1, ID_MACRO_LEFT_PRESS, {u"A Down", u"<0 ms>", left, u"<5 ms>", u"A UP"}},
      {"cursor up on the last row", false, 2, ID_MACRO_MOVE_UP, {u"A Down", u"<5 ms>", up, u"<0 ms>", u"A UP"}},
      {"wheel, automatic form", true, 1, ID_MACRO_WHEEL_UP, {u"A Down", wheel, u"<5 ms>", u"A UP"}},
      {"click, automatic form", true, 0, ID_MACRO_LEFT_CLICK, {left, left, u"A Down", u"<5 ms>", u"A UP"}},
  };
  for (const Case& c : cases) {
    CItemList macro = Macro(recorded, c.automatic);
    const int change = ApplyMacroCommand(macro, c.row, c.command, theAppData);
    EXPECT_EQ(macro.m_items, c.expected) << c.name;
    // The returned change must equal how much the list grew, and children must stay one per item.
    EXPECT_EQ(change, static_cast<int>(c.expected.size() - recorded.size())) << c.name;
    EXPECT_EQ(macro.m_children.size(), macro.m_items.size()) << c.name;
  }
  // Every mouse action names its device code.
  const std::pair<UINT, int> codes[] = {{ID_MACRO_RIGHT_RELEASE, 131}, {ID_MACRO_MIDDLE_PRESS, 132},
                                        {ID_MACRO_WHEEL_DOWN, 134},    {ID_MACRO_MOVE_LEFT, 126},
                                        {ID_MACRO_MOVE_RIGHT, 127},    {ID_MACRO_MOVE_DOWN, 129}};
  for (const auto& [command, code] : codes) {
    CItemList macro = Macro({u"A Down"}, true);
    ApplyMacroCommand(macro, 0, command, theAppData);
    EXPECT_EQ(macro.m_items.front(), Name(code)) << command;
  }
}

// In recorded form, deleting removes an event together with its delay: the delay after it, or the
// one before it for the last row. A delay row goes with the event that follows it. The automatic
// form removes the single row only.
TEST_F(ListEditingTest, DeleteTakesEventAndDelayTogether) {
  struct Case {
    const char* name;
    bool automatic;
    int row;
    Items expected;
  };
  const Items start{u"A Down", u"<5 ms>", u"A UP", u"<6 ms>", u"B Down"};
  const Case cases[] = {
      {"event row", false, 0, {u"A UP", u"<6 ms>", u"B Down"}},
      {"the last row", false, 4, {u"A Down", u"<5 ms>", u"A UP"}},
      {"a delay row", false, 1, {u"A Down", u"<6 ms>", u"B Down"}},
      {"automatic form", true, 0, {u"<5 ms>", u"A UP", u"<6 ms>", u"B Down"}},
  };
  for (const Case& c : cases) {
    CItemList macro = Macro(start, c.automatic);
    EXPECT_EQ(ApplyMacroCommand(macro, c.row, ID_MACRO_DELETE, theAppData),
              static_cast<int>(c.expected.size() - start.size()))
        << c.name;
    EXPECT_EQ(macro.m_items, c.expected) << c.name;
  }
  CItemList single = Macro({u"A Down"}, false);
  // A lone event has no partner delay, so only one item goes.
  EXPECT_EQ(ApplyMacroCommand(single, 0, ID_MACRO_DELETE, theAppData), -1);
  EXPECT_EQ(single.GetCount(), 0);
  // An id that is not in the menu leaves the list unchanged and returns 0.
  EXPECT_EQ(ApplyMacroCommand(single, 0, 1146, theAppData), 0);  // no command of the menu
}

// A list already at the recorded limit stays at that size. Inserting at the front pushes the same
// number of items off the end, so the change is 0.
TEST_F(ListEditingTest, FullMacroPushesItemsOffItsEnd) {
  Items items;
  for (int i = 0; i < MACRO_RECORDED_LIMIT; ++i) {
    // Even positions hold events "K0" to "K9" and odd positions hold "<1 ms>", so the list
    // alternates like a recorded macro.
    items.push_back(i % 2 ? u"<1 ms>" : u"K" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
  }
  CItemList macro = Macro(items, false);
  EXPECT_EQ(ApplyMacroCommand(macro, 0, ID_MACRO_MOVE_LEFT, theAppData), 0);
  EXPECT_EQ(macro.GetCount(), MACRO_RECORDED_LIMIT);
  EXPECT_EQ(macro.m_items[0], Name(126));
  EXPECT_EQ(macro.m_items[1], u"<0 ms>");
  // The two new items at the front move every old item down two places. The new last item is the
  // one that was third from the end.
  EXPECT_EQ(macro.m_items.back(), items[MACRO_RECORDED_LIMIT - 3]);
}

// The menu has nine top items. The four mouse-button and wheel entries carry id 0 and open
// submenus, whose entries have their own ids.
TEST_F(ListEditingTest, MenuInThreeLanguages) {
  struct Case {
    const char* language;
    Items top;
    Items left;
    Items wheel;
  };
  const Case cases[] = {
      {"zh-CN",
       {u"鼠标光标左移(点动)", u"鼠标光标右移(点动)", u"鼠标光标上移(点动)", u"鼠标光标下移(点动)", u"鼠标左键",
        u"鼠标右键", u"鼠标中键", u"滚轮", u"删除"},
       {u"按下", u"释放", u"点击"},
       {u"前翻", u"后翻"}},
      {"en-US",
       {u"Cursor Move Left(Point)", u"Cursor Move Right(Point)", u"Cursor Move Up(Point)", u"Cursor Move Down(Point)",
        u"Left Click", u"Right Click", u"Middle Click", u"Wheel", u"Delete"},
       {u"Press", u"Release", u"Click"},
       {u"Up", u"Down"}},
      {"KOREA",
       {u"왼쪽 이동(점동)", u"오른쪽 이동(점동)", u"위로 이동(점동)", u"아래로 이동(점동)", u"좌클릭", u"우클릭",
        u"휠클릭", u"휠", u"삭제"},
       {u"누름", u"해제", u"클릭"},
       {u"휠올림", u"휠내림"}},
  };
  // Collects only the display texts, so whole menus can be compared with the expected lists.
  auto texts = [](const std::vector<platform::MenuItem>& items) {
    Items out;
    for (const auto& item : items) out.push_back(item.text);
    return out;
  };
  for (const Case& c : cases) {
    const platform::PopupMenu menu = MacroMenu(c.language);
    const auto& items = menu.Items();
    ASSERT_EQ(items.size(), 9u) << c.language;
    EXPECT_EQ(texts(items), c.top) << c.language;
    EXPECT_EQ(texts(items[4].submenu), c.left) << c.language;
    EXPECT_EQ(texts(items[7].submenu), c.wheel) << c.language;
  }
  const platform::PopupMenu menu = MacroMenu("en-US");
  const auto& items = menu.Items();
  std::vector<UINT> ids;
  for (const auto& item : items) ids.push_back(item.id);
  // These ids do not depend on the language; only the English menu is checked for them.
  EXPECT_EQ(ids, (std::vector<UINT>{1148, 1149, 1150, 1151, 0, 0, 0, 0, 1147}));
  EXPECT_EQ(items[5].submenu[2].id, 1140u);
  EXPECT_EQ(items[6].submenu[0].id, 1141u);
  EXPECT_EQ(items[7].submenu[1].id, 1145u);
}

}  // namespace
