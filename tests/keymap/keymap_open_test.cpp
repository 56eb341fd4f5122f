// The key-settings screen's item table, its opening from the stored
// assignment, its pages and its painting.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/core/app_data.h"
#include "app/keymap/key_map_layout.h"
#include "platform/skin.h"
#include "tests/keymap/key_map_fixture.h"

namespace keymaptest {
namespace {

// Collects, in table order, the ids of the records on `page` that are not labels. Ids of 0 or
// below, such as the -1 of unused records, are skipped.
std::vector<int> IdsOfPage(const std::vector<SkinItem>& items, int page) {
  std::vector<int> ids;
  for (const SkinItem& item : items) {
    if (item.m_nId > 0 && KeyMapPageOf(item.m_nId) == page && !item.m_bLabel) ids.push_back(item.m_nId);
  }
  return ids;
}

// Wireless device types (41, 1) fill 196 records and wired ones (13, 0) fill 187. The difference
// of 9 is the nine page-6 ids 621 to 625, 646 and 627 to 629, which only the wireless list holds.
TEST(KeyMapLayout, RecordsPerDeviceType) {
  struct Case {
    int deviceType;
    int used;
    bool wireless;
  };
  // Each case gives the device type, the count FillKeyMapItems must return, and whether
  // KeyMapHasWirelessItems must say yes.
  for (const Case& c : {Case{41, 196, true}, Case{1, 196, true}, Case{13, 187, false}, Case{0, 187, false}}) {
    SCOPED_TRACE(c.deviceType);
    std::vector<SkinItem> items(KEYMAP_ITEM_COUNT);
    EXPECT_EQ(FillKeyMapItems(items.data(), KEYMAP_ITEM_COUNT, c.deviceType), c.used);
    EXPECT_EQ(KeyMapHasWirelessItems(c.deviceType), c.wireless);
    // Every record past the returned count must keep id -1.
    for (int i = c.used; i < KEYMAP_ITEM_COUNT; ++i) EXPECT_EQ(items[static_cast<std::size_t>(i)].m_nId, -1);
    const std::vector<int> page6 = IdsOfPage(items, 6);
    const std::vector<int> wired{601, 602, 603, 604, 611, 612, 613, 614, 615, 630, 631};
    const std::vector<int> all{601, 602, 603, 604, 611, 612, 613, 614, 615, 621,
                               622, 623, 624, 625, 646, 627, 628, 629, 630, 631};
    // The vectors are compared element by element, so this also fixes the order. The wireless ids
    // sit between 615 and 630, and 646 stands where 626 would be.
    EXPECT_EQ(page6, c.wireless ? all : wired);
    for (const SkinItem& item : items) {
      // Checked in both wired and wireless tables: 630 has the same rectangle either way, and 646
      // carries the value 182.
      if (item.m_nId == 630) {
        EXPECT_EQ(item.m_rect, (RECT{227, 295, 294, 323}));
      }
      if (item.m_nId == 646) {
        EXPECT_EQ(item.m_nValue, 182);
      }
    }
  }
  // A capacity one short of KEYMAP_ITEM_COUNT makes the fill return 0.
  std::vector<SkinItem> items(KEYMAP_ITEM_COUNT);
  EXPECT_EQ(FillKeyMapItems(items.data(), KEYMAP_ITEM_COUNT - 1, 1), 0);
}

// Checks the table's order: list-row runs have no gaps, and a button always precedes the label
// drawn over it.
TEST(KeyMapLayout, RowsAreConsecutiveAndButtonsComeBeforeTheirLabels) {
  std::vector<SkinItem> items(KEYMAP_ITEM_COUNT);
  FillKeyMapItems(items.data(), KEYMAP_ITEM_COUNT, 1);
  // Linear search that returns the first index holding `id`, or -1. For the duplicated ids 262 and
  // 351 it returns the first of the two.
  auto index = [&](int id) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].m_nId == id) return static_cast<int>(i);
    }
    return -1;
  };
  // Runs that InvalidateItems walks as consecutive records.
  for (auto [first, last] : {std::pair{121, 126}, {141, 143}, {221, 229}, {241, 249}, {321, 329}, {341, 349}}) {
    for (int id = first; id <= last; ++id) {
      EXPECT_EQ(index(id), index(first) + id - first) << id;
      EXPECT_TRUE(items[static_cast<std::size_t>(index(id))].m_bListRow) << id;
    }
  }
  // What the screen takes for a list row (clicks, arrows, objects) is what
  // the table makes one: the combination's key rows under its edit too.
  for (const SkinItem& item : items) {
    // Every positive id must get the same answer from IsKeyMapListRow as from the record's own
    // m_bListRow flag.
    if (item.m_nId > 0) {
      EXPECT_EQ(IsKeyMapListRow(item.m_nId), item.m_bListRow != 0) << item.m_nId;
    }
  }
  // The click takes the first record under the point: a button, not the
  // label that lies over it.
  for (auto [button, label] : {std::pair{88, 38}, {104, 154}, {502, 552}, {515, 565}, {207, 267}}) {
    // An earlier index means the hit test reaches the button before the label above it.
    EXPECT_LT(index(button), index(label)) << button;
  }
  // With device type 1 there is no record 626; 646 takes its place.
  EXPECT_EQ(index(626), -1);
  // The mouse labels sit 5 pixels below their buttons' tops.
  EXPECT_EQ(items[static_cast<std::size_t>(index(552))].m_rect, (RECT{56, 150, 144, 171}));
  // Two labels share ids 262 and 351; the "Stop Rec" labels start hidden.
  int twice = 0;
  // Each of 262 and 351 appears twice, giving 2 + 2 = 4.
  for (const SkinItem& item : items) twice += (item.m_nId == 262 || item.m_nId == 351) ? 1 : 0;
  EXPECT_EQ(twice, 4);
  // The four "Stop Rec" labels all start hidden and are drawn in KEYMAP_GREEN.
  for (int id : {155, 160, 268, 353}) {
    const SkinItem& item = items[static_cast<std::size_t>(index(id))];
    EXPECT_FALSE(item.m_bVisible) << id;
    EXPECT_EQ(item.m_crText, KEYMAP_GREEN) << id;
    EXPECT_EQ(SkinText(item.m_mapCaption, "en-US"), u"Stop Rec");
  }
  // The tip label 269 keeps its line breaks in the caption.
  EXPECT_EQ(SkinText(items[static_cast<std::size_t>(index(269))].m_mapCaption, "en-US"),
            u"Tip:Right of mouse click to insert mouse actions in\nrecord list. Select delay parameter and double "
            u"click\nleft of mouse to edit in record list.");
}

// What each record is to the keyboard and assistive technology, as its
// table entry says: the runs below, each one set (one Tab stop) of its own,
// a switch named by the label beside it; every other record a push button
// of no set. Wired and wireless alike.
TEST(KeyMapLayout, EveryRecordIsWhatItsTableEntrySays) {
  using Role = platform::AccessibleRole;
  // A run of ids and the role they must have. Runs with the same group must share one set. When
  // namedBy is nonzero it is the label id that names the switch; the default 0 means no naming
  // label.
  const struct Run {
    int first, last;
    Role role;
    int group;  // runs of one group share their set
    int namedBy = 0;
  } kRuns[] = {
      {KM_TAB_FIRST, KM_TAB_LAST, Role::PageTab, 1},
      {KM_SINGLE, KM_COMBO, Role::RadioButton, 2},
      {KM_PLAY_TIMES, KM_PLAY_TIMES, Role::RadioButton, 3, 261},
      {KM_PLAY_WHILE_PRESSED, KM_PLAY_WHILE_PRESSED, Role::RadioButton, 3, 272},
      {KM_PLAY_TOGGLE, KM_PLAY_TOGGLE, Role::RadioButton, 3, 273},
      {KM_AUTO_DELAY, KM_AUTO_DELAY, Role::RadioButton, 4, 262},
      {KM_RECORDED_DELAY, KM_RECORDED_DELAY, Role::RadioButton, 4, 274},
      {KM_COMBO_ROW_FIRST, KM_COMBO_ROW_LAST, Role::ListItem, 5},
      {KM_COMBO_KEYS_ROW_FIRST, KM_COMBO_KEYS_ROW_LAST, Role::ListItem, 6},
      {KM_MACRO_ROW_FIRST, KM_MACRO_ROW_LAST, Role::ListItem, 7},
      {KM_EVENT_ROW_FIRST, KM_EVENT_ROW_LAST, Role::ListItem, 8},
      {KM_EMU_ROW_FIRST, KM_EMU_ROW_LAST, Role::ListItem, 9},
      {KM_EMU_KEY_ROW_FIRST, KM_EMU_KEY_ROW_LAST, Role::ListItem, 10},
      {KM_MEDIA_FIRST, KM_MEDIA_LAST, Role::RadioButton, 11},
      {KM_MOUSE_FIRST, KM_MOUSE_LAST, Role::RadioButton, 12},
      {KM_FUNCTION_FIRST, KM_FUNCTION_LAST, Role::RadioButton, 13},
      {KM_POWER_FIRST, KM_POWER_LAST, Role::RadioButton, 14},
  };
  // One wired and one wireless device type are checked, since their tables differ.
  for (int deviceType : {1, 13}) {
    SCOPED_TRACE(deviceType);
    std::vector<SkinItem> items(KEYMAP_ITEM_COUNT);
    const int used = FillKeyMapItems(items.data(), KEYMAP_ITEM_COUNT, deviceType);
    std::map<int, int> setOfGroup;
    std::set<int> sets;
    int inRuns = 0;
    // Only the records the fill reported are walked; the -1 records after them are left out.
    for (int i = 0; i < used; ++i) {
      const SkinItem& item = items[static_cast<std::size_t>(i)];
      const Run* run = nullptr;
      for (const Run& r : kRuns) {
        // Labels never match a run, so they fall to the push-button checks below.
        if (!item.m_bLabel && item.m_nId >= r.first && item.m_nId <= r.last) run = &r;
      }
      // A record in no run must be a plain push button with set 0 and no naming label.
      if (!run) {
        EXPECT_EQ(item.m_role, Role::PushButton) << item.m_nId;
        EXPECT_EQ(item.m_nSet, 0) << item.m_nId;
        EXPECT_EQ(item.m_nNamedBy, 0) << item.m_nId;
        continue;
      }
      ++inRuns;
      EXPECT_EQ(item.m_role, run->role) << item.m_nId;
      EXPECT_EQ(item.m_nNamedBy, run->namedBy) << item.m_nId;
      EXPECT_GT(item.m_nSet, 0) << item.m_nId;
      // The first record of a group fixes that group's set, and that set must not already belong
      // to another group. Every later record of the group must repeat it.
      const auto [group, first] = setOfGroup.emplace(run->group, item.m_nSet);
      if (first) {
        EXPECT_TRUE(sets.insert(item.m_nSet).second) << item.m_nId << ": a set of another group";
      } else {
        EXPECT_EQ(item.m_nSet, group->second) << item.m_nId;
      }
    }
    // There are 17 runs but only 14 groups. Group 3 spans three runs and group 4 spans two, so 17
    // − 3 = 14.
    EXPECT_EQ(setOfGroup.size(), std::size(kRuns) - 3);
    // 114 − 105 = 9, the same difference as 196 − 187 in the record counts above.
    EXPECT_EQ(inRuns, KeyMapHasWirelessItems(deviceType) ? 114 : 105);
  }
}

// ---- opening ----

TEST_F(KeyMapTest, FontsAndEditsFollowTheScaleAndTheLanguage) {
  // valueX is the expected left edge of both the value edit and the delay edit.
  struct Case {
    const char* language;
    float scale;
    int valueX;
  };
  // English puts the edits at 505 and the other languages at 501. At scale 1.5 these become 757
  // and 751, since 505 × 1.5 = 757.5 and 501 × 1.5 = 751.5 are truncated.
  for (const Case& c : {Case{"en-US", 1.0f, 505}, Case{"zh-CN", 1.0f, 501}, Case{"KOREA", 1.0f, 501},
                        Case{"en-US", 1.5f, 757}, Case{"KOREA", 1.5f, 751}}) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.scale));
    theAppData.m_strLanguage = c.language;
    theAppData.m_fScale = c.scale;
    // The screen is reopened for every case so it reads the new language and scale. The reset at
    // the end of each case closes it again.
    ASSERT_TRUE(ShowScreen());
    EXPECT_EQ(dlg->m_editValue.GetRect().left, c.valueX);
    EXPECT_EQ(dlg->m_editDelay.GetRect().left, c.valueX);
    const double s = c.scale;
    EXPECT_EQ(dlg->m_editValue.GetRect().top, platform::TruncToInt(149 * s));
    // Each coordinate is truncated on its own. At 1.5 this gives left 591, top 267, right 591 +
    // t(205.5) = 796 and bottom 267 + 132 = 399.
    EXPECT_EQ(dlg->m_editCombo.GetRect(), (RECT{platform::TruncToInt(394 * s), platform::TruncToInt(178 * s),
                                                platform::TruncToInt(394 * s) + platform::TruncToInt(137 * s),
                                                platform::TruncToInt(178 * s) + platform::TruncToInt(88 * s)}));
    // At 1.5 the client width is 945.
    EXPECT_EQ(dlg->GetClientRect().Width(), platform::TruncToInt(630 * s));
    EXPECT_EQ(dlg->Item(KM_TITLE).m_nFontSize, platform::TruncToInt(17 * s));
    EXPECT_EQ(dlg->Item(KM_COMBO_ROW_FIRST).m_nFontSize, platform::TruncToInt(11 * s));
    EXPECT_EQ(dlg->Item(KM_OK).m_rect, platform::ScaleRect({371, 357, 461, 385}, s));
    // The list bar's cell stays 12 at every scale.
    EXPECT_EQ(dlg->m_scrollList.CellSize(), 12);
    dlg.reset();
  }
  // At 1.5 the title's font is 25 and the rows' 16, as the table gives.
  theAppData.m_fScale = 1.5f;
  ASSERT_TRUE(ShowScreen());
  // t(17 × 1.5) = t(25.5) = 25 and t(11 × 1.5) = t(16.5) = 16, matching the per-case checks above.
  EXPECT_EQ(dlg->Item(KM_TITLE).m_nFontSize, 25);
  EXPECT_EQ(dlg->Item(KM_MACRO_ROW_FIRST).m_nFontSize, 16);
  EXPECT_EQ(dlg->Item(KM_OK).m_nFontSize, 13);  // buttons keep theirs
}

TEST_F(KeyMapTest, OpensOnTheStoredAssignment) {
  const int keyA = 'A';
  // The single case stores this device code, so 'A' must map to a positive code.
  const int deviceA = theAppData.DeviceCodeOfKey(keyA);
  ASSERT_GT(deviceA, 0);
  struct Case {
    const char* name;
    int mode, code;
    int page;
    int singleKey;
    BOOL single;
    int selMedia, selMouse, selFunction, selPower;
  };
  // A single code that is negative or past the table still opens page 1 in single mode, but with
  // no key chosen. A mode of 9 or -1 also opens page 1 and ignores its code 113, so nothing on the
  // media page is chosen.
  const Case cases[] = {
      {"single", KEYMODE_SINGLE, deviceA, 1, keyA, TRUE, -1, -1, -1, -1},
      {"single with a negative code", KEYMODE_SINGLE, -4, 1, -1, TRUE, -1, -1, -1, -1},
      {"single with a code beyond the table", KEYMODE_SINGLE, 5000, 1, -1, TRUE, -1, -1, -1, -1},
      {"media", KEYMODE_MEDIA, 113, 4, -1, TRUE, 113, -1, -1, -1},
      {"mouse", KEYMODE_MOUSE, 131, 5, -1, TRUE, -1, 131, -1, -1},
      {"function", KEYMODE_FUNCTION, 156, 6, -1, TRUE, -1, -1, 156, -1},
      {"power", KEYMODE_POWER, 77, 7, -1, TRUE, -1, -1, -1, 77},
      {"none", KEYMODE_NONE, 0, 1, -1, TRUE, -1, -1, -1, -1},
      {"mode beyond the table", 9, 113, 1, -1, TRUE, -1, -1, -1, -1},
      {"negative mode", -1, 113, 1, -1, TRUE, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.mode, c.code);
    ASSERT_TRUE(ShowScreen());
    EXPECT_EQ(dlg->m_nPage, c.page);
    EXPECT_EQ(dlg->m_nSingleKey, c.singleKey);
    EXPECT_EQ(dlg->m_bSingle, c.single);
    EXPECT_EQ(dlg->m_nSelMedia, c.selMedia);
    EXPECT_EQ(dlg->m_nSelMouse, c.selMouse);
    EXPECT_EQ(dlg->m_nSelFunction, c.selFunction);
    EXPECT_EQ(dlg->m_nSelPower, c.selPower);
    // The single radio is selected in every case, including the media, mouse, function and power
    // modes.
    EXPECT_TRUE(dlg->Item(KM_SINGLE).m_bSelected);
    EXPECT_FALSE(dlg->Item(KM_COMBO).m_bSelected);
    // Only the single, none and unknown modes choose the radio's label.
    EXPECT_EQ(dlg->Item(KM_SINGLE_LABEL).m_bSelected != 0, c.page == 1);
    dlg.reset();
  }
}

// A stored combination equal to entry 1's children opens with that entry under the cursor. Its
// keys are listed, and the edit joins them with " + ".
TEST_F(KeyMapTest, OpensAListAssignmentOnItsEntry) {
  theAppData.m_listPredefinedCombo = ListOf({u"first", u"second"});
  theAppData.m_listPredefinedCombo.SetChild(1, ListOf({u"Ctrl", u"C"}));
  Store(KEYMODE_COMBO, 0, ListOf({u"Ctrl", u"C"}));
  ASSERT_TRUE(ShowScreen());
  EXPECT_EQ(dlg->m_nPage, 1);
  EXPECT_EQ(dlg->m_bSingle, FALSE);
  EXPECT_TRUE(dlg->Item(KM_COMBO).m_bSelected && dlg->Item(KM_COMBO_LABEL).m_bSelected);
  EXPECT_EQ(dlg->m_listCombo.m_nCursorPos, 1);
  EXPECT_EQ(dlg->m_listComboKeys.m_items, (std::vector<std::u16string>{u"Ctrl", u"C"}));
  EXPECT_EQ(dlg->m_editCombo.GetText(), u"Ctrl + C");
  dlg.reset();

  // A macro that matches no entry: an entry "default" holds it.
  theAppData.m_listPredefinedMacro = ListOf({u"m1"});
  // These events match no macro entry, and the cycle count of 3 should appear in the value edit.
  CItemList events = ListOf({u"A Down", u"<30 ms>", u"A UP"});
  events.m_nCycles = 3;
  Store(KEYMODE_MACRO, 0, events);
  ASSERT_TRUE(ShowScreen());
  EXPECT_EQ(dlg->m_nPage, 2);
  // The screen's list gains "default" at the end, after the one stored entry.
  EXPECT_EQ(dlg->m_listMacro.m_items, (std::vector<std::u16string>{u"m1", u"default"}));
  EXPECT_EQ(dlg->m_listMacroEvents.m_items, events.m_items);
  // Grab paints the screen, and the value edit and row captions are checked only after that paint.
  t::Grab(*dlg);
  EXPECT_EQ(dlg->m_editValue.GetText(), u"3");
  EXPECT_EQ(SkinText(dlg->Item(KM_MACRO_ROW_FIRST + 1).m_mapCaption, "en-US"), u"default");
  EXPECT_TRUE(dlg->Item(KM_MACRO_ROW_FIRST + 1).m_bSelected);
  EXPECT_EQ(SkinText(dlg->Item(KM_EVENT_ROW_FIRST + 1).m_mapCaption, "en-US"), u"<30 ms>");
  // Opening writes nothing back.
  EXPECT_EQ(theAppData.m_listPredefinedMacro.GetCount(), 1);
  dlg.reset();

  // An emulation opens on page 3 with its stored keys listed.
  Store(KEYMODE_EMULATE, 0, ListOf({u"B"}));
  ASSERT_TRUE(ShowScreen());
  EXPECT_EQ(dlg->m_nPage, 3);
  EXPECT_EQ(dlg->m_listEmuKeys.m_items, (std::vector<std::u16string>{u"B"}));
}

// Cases: key 0, 109 and -3 at level 0, and key 5 at level 2 or -1. All of them land outside the
// tables.
TEST_F(KeyMapTest, AKeyOutsideTheTablesOpensPageOneWithNothingChosen) {
  for (auto [key, level] : {std::pair{0, 0}, {109, 0}, {-3, 0}, {5, 2}, {5, -1}}) {
    SCOPED_TRACE(std::to_string(key) + "/" + std::to_string(level));
    theAppData.m_nEditKeyIndex = key;
    theAppData.m_nLevel = level;
    ASSERT_TRUE(ShowScreen());
    EXPECT_EQ(dlg->m_nPage, 1);
    EXPECT_EQ(dlg->m_nSingleKey, -1);
    dlg.reset();
  }
}

// ---- pages ----

TEST_F(KeyMapTest, SelectPageShowsThePageEditsAndBars) {
  // Twenty combinations make the page-1 list longer than its page of 6.
  theAppData.m_listPredefinedCombo = CItemList();
  for (int i = 0; i < 20; ++i) theAppData.m_listPredefinedCombo.SetItemText(i, u"c");
  ASSERT_TRUE(ShowScreen());
  struct Case {
    int page;
    bool value, valueOn, delay, combo, list, content;
    int listMax, contentMax, pageSize;
  };
  const int macros = theAppData.m_listPredefinedMacro.GetCount();
  const int events = dlg->m_listMacroEvents.GetCount();
  const int emus = theAppData.m_listPredefinedEmu.GetCount();
  const int emuKeys = dlg->m_listEmuKeys.GetCount();
  // Page 1's list maximum is the count plus 5: 20 + 5 = 25. Pages 2 and 3 use count + 8 with a
  // page of 9. Pages 4 and 7 show no bars, so their -1 skips the scroll checks.
  const Case cases[] = {
      {1, false, false, false, true, true, false, 25, 0, 6},
      {2, true, true, true, false, true, true, macros + 8, events + 8, 9},
      {3, true, true, false, false, true, true, emus + 8, emuKeys + 8, 9},
      {4, false, false, false, false, false, false, -1, -1, 0},
      {7, false, false, false, false, false, false, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // SelectPage takes a zero-based index, while m_nPage reads back one-based.
    dlg->SelectPage(c.page - 1);
    EXPECT_EQ(dlg->m_nPage, c.page);
    // The page is drawn from entry 0 of that page's pictures. The painting test uses entry 1 for
    // hover and entry 2 for selected.
    EXPECT_EQ(dlg->m_hbmPage, &theApp.m_hbmKeyMapPage[static_cast<std::size_t>(c.page - 1)][0]);
    EXPECT_EQ(dlg->m_editValue.IsVisible(), c.value);
    EXPECT_EQ(dlg->m_editValue.IsWindowEnabled(), c.valueOn);
    EXPECT_EQ(dlg->m_editDelay.IsVisible(), c.delay);
    // The delay edit is never enabled on any of these pages, even where it is shown.
    EXPECT_FALSE(dlg->m_editDelay.IsWindowEnabled());
    EXPECT_FALSE(dlg->m_editInline.IsVisible());
    EXPECT_EQ(dlg->m_editCombo.IsVisible(), c.combo);
    EXPECT_EQ(dlg->m_scrollList.IsWindowVisible(), c.list);
    EXPECT_EQ(dlg->m_scrollContent.IsWindowVisible(), c.content);
    EXPECT_FALSE(dlg->m_tooltip.IsActive());
    if (c.listMax >= 0) {
      SCROLLINFO si;
      dlg->m_scrollList.GetScrollInfo(&si, SIF_ALL);
      EXPECT_EQ(si.nMin, 0);
      EXPECT_EQ(si.nMax, c.listMax);
      EXPECT_EQ(si.nPage, static_cast<UINT>(c.pageSize));
      EXPECT_EQ(si.nPos, 0);
      dlg->m_scrollContent.GetScrollInfo(&si, SIF_ALL);
      EXPECT_EQ(si.nMax, c.contentMax);
    }
  }
  // Without combinations the list range is 0 to 5.
  dlg->m_listCombo.Clear();
  // With no combinations the maximum is 0 + 5 = 5.
  dlg->SelectPage(0);
  SCROLLINFO si;
  dlg->m_scrollList.GetScrollInfo(&si, SIF_RANGE);
  EXPECT_EQ(si.nMax, 5);
}

// Each bar's rectangle is checked in parent coordinates for pages 1 to 3 at scale 1, and for page
// 1 at 1.5.
TEST_F(KeyMapTest, ScrollBarsArePlacedPerPageAndScale) {
  struct Case {
    float scale;
    int page;
    RECT list, content;
  };
  const Case cases[] = {
      {1.0f, 1, {358, 176, 370, 267}, {523, 176, 535, 225}},
      {1.0f, 2, {188, 116, 200, 242}, {401, 116, 413, 242}},
      {1.0f, 3, {188, 151, 200, 278}, {401, 151, 413, 278}},
      // t(358 * 1.5) = 537, 1 + t(175 * 1.5) = 263, 1 + t(90 * 1.5) = 136, width 18.
      {1.5f, 1, {537, 263, 555, 399}, {784, 263, 802, 336}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + " page " + std::to_string(c.page));
    theAppData.m_fScale = c.scale;
    ASSERT_TRUE(ShowScreen());
    dlg->SelectPage(c.page - 1);
    // The sprite makes the bars 12 pixels thick; the page's placement gives
    // the width 12 s.
    EXPECT_EQ(dlg->m_scrollList.GetRectInParent(), c.list);
    // At 1.5 the content bar's left is t(523 × 1.5) = 784, and its width of 18 gives a right edge
    // of 802.
    EXPECT_EQ(dlg->m_scrollContent.GetRectInParent(), c.content);
    dlg.reset();
  }
}

// ---- painting ----

TEST_F(KeyMapTest, PaintingShowsSelectedOverHoverAndTooltipsOnTheCataloguePages) {
  // Media code 113 makes button 407 the chosen one.
  Store(KEYMODE_MEDIA, 113);  // button 407
  ASSERT_TRUE(ShowScreen());
  const platform::Picture& selected = theApp.m_hbmKeyMapPage[3][2];
  const platform::Picture& hover = theApp.m_hbmKeyMapPage[3][1];
  // With the mouse on the chosen button, a pixel 10 above its centre must match the selected
  // picture. This means selected is drawn over hover.
  const POINT onChosen = dlg->Centre(407);
  t::MouseMove(*dlg, onChosen);
  platform::Picture shot = t::Grab(*dlg);
  EXPECT_TRUE(dlg->Item(407).m_bSelected);
  EXPECT_EQ(shot.Pixel(onChosen.x, onChosen.y - 10), selected.Pixel(onChosen.x, onChosen.y - 10));
  EXPECT_FALSE(dlg->m_tooltip.IsActive());

  // Tooltips follow the current language and appear only on the catalogue pages checked here. A
  // null tip means the hovered button must show none, as for 507 on page 5.
  struct Case {
    const char* language;
    int page, id;
    const char16_t* tip;  // null: none
  };
  const Case cases[] = {
      {"en-US", 4, 402, u"Play/Pause"},
      {"zh-CN", 4, 402, u"播放/暂停"},
      {"KOREA", 4, 402, u"재생/멈춤"},
      {"en-US", 6, 614, u"FN key,Key's 2 level must be set to FN"},
      {"KOREA", 7, 702, u"수면 모드"},
      {"zh-CN", 7, 701, u"唤醒"},
      {"en-US", 5, 507, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.id));
    theAppData.m_strLanguage = c.language;
    dlg->SelectPage(c.page - 1);
    const POINT p = dlg->Centre(c.id);
    t::MouseMove(*dlg, p);
    shot = t::Grab(*dlg);
    const platform::Picture& pageHover = theApp.m_hbmKeyMapPage[static_cast<std::size_t>(c.page - 1)][1];
    const RECT& r = dlg->Item(c.id).m_rect;
    // A point 2 pixels inside the hovered button's corner must come from that page's hover
    // picture.
    EXPECT_EQ(shot.Pixel(r.left + 2, r.top + 2), pageHover.Pixel(r.left + 2, r.top + 2));
    if (c.tip) {
      EXPECT_TRUE(dlg->m_tooltip.IsActive());
      EXPECT_EQ(dlg->m_tooltip.GetText(), c.tip);
    } else {
      EXPECT_FALSE(dlg->m_tooltip.IsActive());
    }
  }
  (void)hover;
}

// After a paint, page 1's captions and the combination edit are filled from the library and the
// stored assignment.
TEST_F(KeyMapTest, PaintingFillsPageOneFromTheModel) {
  theAppData.m_listPredefinedCombo = ListOf({u"one", u"two"});
  theAppData.m_listPredefinedCombo.SetChild(0, ListOf({u"Ctrl", u"Alt", u"Del"}));
  Store(KEYMODE_NONE, 0);
  ASSERT_TRUE(ShowScreen());
  t::Grab(*dlg);
  EXPECT_EQ(SkinText(dlg->Item(KM_SINGLE_KEY_LABEL).m_mapCaption, "en-US"), u"-- --");
  EXPECT_EQ(SkinText(dlg->Item(KM_COMBO_ROW_FIRST).m_mapCaption, "en-US"), u"one");
  // A row past the two library entries gets an empty caption.
  EXPECT_EQ(SkinText(dlg->Item(KM_COMBO_ROW_FIRST + 2).m_mapCaption, "en-US"), u"");
  EXPECT_TRUE(dlg->Item(KM_COMBO_ROW_FIRST).m_bSelected);
  EXPECT_FALSE(dlg->Item(KM_COMBO_ROW_FIRST + 1).m_bSelected);
  EXPECT_EQ(dlg->m_editCombo.GetText(), u"Ctrl + Alt + Del");
  // With the combination keys cleared and single key 'A' set, the next paint empties the edit and
  // captions the key label with the key's name.
  dlg->m_listComboKeys.Clear();
  dlg->m_nSingleKey = 'A';
  t::Grab(*dlg);
  EXPECT_EQ(dlg->m_editCombo.GetText(), u"");
  EXPECT_EQ(SkinText(dlg->Item(KM_SINGLE_KEY_LABEL).m_mapCaption, "en-US"), theAppData.GetKeyName('A', false));
}

// Drawing the Stop Rec label depends on its visible flag.
TEST_F(KeyMapTest, StopRecLabelsAreDrawnOnlyWhenVisible) {
  ASSERT_TRUE(ShowScreen());
  // Label 155 lies over the record button with "Record" (154); with nothing
  // but "Record" there, no green pixel shows.
  auto greenIn = [&](const RECT& r) {
    const platform::Picture shot = t::Grab(*dlg);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = shot.Pixel(x, y);
        // A pixel counts as green when its green channel is above 180 and both red and blue are
        // below 90.
        n += (GetGValue(c) > 180 && GetRValue(c) < 90 && GetBValue(c) < 90) ? 1 : 0;
      }
    }
    return n;
  };
  const RECT rec = dlg->Item(KM_STOP_REC_SINGLE).m_rect;
  EXPECT_EQ(greenIn(rec), 0);
  // The label is shown and the "Record" button under it hidden, then the screen is repainted
  // before counting again.
  dlg->Item(KM_STOP_REC_SINGLE).m_bVisible = 1;
  dlg->Item(154).m_bVisible = 0;
  dlg->Invalidate();
  EXPECT_GT(greenIn(rec), 0);
}

// Hit codes for points on the screen, then FindItem's results and InvalidateItems' ranges.
TEST_F(KeyMapTest, HitCodesAndFindItem) {
  ASSERT_TRUE(ShowScreen());
  const RECT client = dlg->GetClientRect();
  auto hit = [&](POINT client_point) {
    POINT screen = client_point;
    dlg->ClientToScreen(&screen);
    return dlg->OnNcHitTest(screen);
  };
  EXPECT_EQ(hit(dlg->Centre(KM_OK)), HTCLIENT);
  // Points 3 pixels inside the right and bottom edges give the resize codes.
  EXPECT_EQ(hit({client.right - 3, client.bottom - 3}), HTBOTTOMRIGHT);
  EXPECT_EQ(hit({client.right - 3, 200}), HTRIGHT);
  EXPECT_EQ(hit({300, client.bottom - 3}), HTBOTTOM);
  EXPECT_EQ(hit(dlg->Centre(KM_TITLE)), HTCAPTION);
  // A button of another page is no item here.
  EXPECT_EQ(hit(dlg->Centre(701)), HTCAPTION);
  dlg->SelectPage(6);
  EXPECT_EQ(hit(dlg->Centre(701)), HTCLIENT);

  // FindItem returns 0 both for KM_DEFAULT and for an id with no record.
  EXPECT_EQ(dlg->FindItem(KM_DEFAULT), 0);
  EXPECT_EQ(dlg->FindItem(9999), 0);
  EXPECT_EQ(dlg->m_skinItems[static_cast<std::size_t>(dlg->FindItem(262))].m_rect.left, 438);
  t::TakeInvalidated(*dlg);
  // The event-row run invalidates nine rectangles, one per row.
  dlg->InvalidateItems(KM_EVENT_ROW_FIRST, KM_EVENT_ROW_LAST);
  EXPECT_EQ(t::TakeInvalidated(*dlg).size(), 9u);
  // A last id of -1 invalidates only the first id's rectangle.
  dlg->InvalidateItems(KM_SINGLE_KEY_LABEL, -1);
  EXPECT_EQ(t::TakeInvalidated(*dlg), (std::vector<RECT>{dlg->Item(KM_SINGLE_KEY_LABEL).m_rect}));
  // When first is greater than last, nothing is invalidated.
  dlg->InvalidateItems(130, 120);
  EXPECT_TRUE(t::TakeInvalidated(*dlg).empty());
}

}  // namespace
}  // namespace keymaptest
