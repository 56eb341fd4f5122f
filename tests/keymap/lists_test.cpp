// The key-settings screen's working lists, driven by clicks: library rows,
// New and Delete, the numeric edits, the scroll bars, the write-back rule,
// the inline edit, the delay modes, the context menu and the virtual
// keyboard buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/app_data.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/keymap/dialog_virtual.h"
#include "app/keymap/list_editing.h"
#include "app/keymap/virtual_keyboard_layout.h"
#include "platform/core/vkeys.h"
#include "tests/app/focus_checks.h"
#include "tests/keymap/key_map_fixture.h"

namespace {

using Items = std::vector<std::u16string>;
namespace t = platform::testing;

constexpr int kA = 43, kC = 58, kLCtrl = 67;

using keymaptest::CentreOf;
using keymaptest::RangeMax;

// A library entry: name and content items.
struct Entry {
  std::u16string name;
  Items content;
};

class ListsTest : public keymaptest::KeyMapTest {
 protected:
  static void Fill(CItemList& library, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
      library.SetItemText(200000, e.name);
      CItemList content;
      content.m_nSizeOfView = library.m_nSizeOfView;
      for (const auto& text : e.content) content.SetItemText(200000, text);
      library.SetChild(library.m_nCursorPos, content);
    }
    library.m_nViewStartAt = 0;
    library.m_nCursorPos = 0;
  }
  static Items Names(const CItemList& library) { return library.m_items; }
  static Items ContentOf(const CItemList& library, int index) {
    return library.m_children[static_cast<std::size_t>(index)].m_items;
  }

  // Shows the screen on page `page` (Combo chosen on page 1).
  void OpenPage(int page) {
    ASSERT_TRUE(ShowScreen(page));
    if (page == 1) Click(KM_COMBO);
    dlg->UpdateWindow();
  }
  void ClickAndPaint(int id) {
    Click(id);
    dlg->UpdateWindow();
  }
  // Types into the open inline edit and closes it with Enter.
  void TypeInline(const std::u16string& text) {
    ASSERT_TRUE(dlg->IsInlineEditOpen());
    dlg->m_editInline.SetText(text);
    t::Key(*dlg, VK_RETURN);
    dlg->UpdateWindow();
  }
  // Runs the virtual keyboard that `button` opens and picks `codes` on it,
  // then OK (or Cancel).
  void PickOnVirtualKeyboard(int button, std::vector<int> codes, bool ok = true) {
    auto pick = keymaptest::WhenModal<VellDialogVirtual>([codes, ok](VellDialogVirtual& vk) {
      for (int code : codes) keymaptest::ClickItem(vk, vk.FindKeyItem(code));
      t::LeftClick(vk, CentreOf(vk.FindItem(ok ? VIRTUAL_ITEM_OK : VIRTUAL_ITEM_CANCEL)->m_rect));
    });
    ClickAndPaint(button);
    EXPECT_TRUE(pick->done);
  }
};

TEST_F(ListsTest, LibraryRowsSelectRenameAndIgnoreEmptyRows) {
  Fill(theAppData.m_listPredefinedCombo, {{u"first", {u"A"}}, {u"second", {u"B", u"C"}}});
  OpenPage(1);
  ASSERT_FALSE(dlg->m_bSingle);
  EXPECT_EQ(dlg->m_listComboKeys.m_items, Items{u"A"});
  // Each list is read as an object holding its entries' rows, by the name
  // the screen's table gives it.
  const std::vector<t::AccessibleObject> objects = t::AccessibleObjects(*dlg);
  const auto rowsOf = [&](const std::u16string& list) {
    Items rows;
    const auto it = std::find_if(objects.begin(), objects.end(),
                                 [&](const auto& o) { return o.role == "list" && o.name == list; });
    for (const auto& o : objects) {
      if (it != objects.end() && o.role == "list item" && o.path.size() == it->path.size() + 1 &&
          std::equal(it->path.begin(), it->path.end(), o.path.begin())) {
        rows.push_back(o.name);
      }
    }
    return rows;
  };
  EXPECT_EQ(rowsOf(u"Combinations"), (Items{u"first", u"second"}));

  ClickAndPaint(KM_COMBO_ROW_FIRST + 4);  // an empty row
  EXPECT_EQ(dlg->m_listCombo.m_nCursorPos, 0);
  EXPECT_FALSE(dlg->IsInlineEditOpen());

  ClickAndPaint(KM_COMBO_ROW_FIRST + 1);
  EXPECT_EQ(dlg->m_listCombo.m_nCursorPos, 1);
  EXPECT_EQ(dlg->m_listComboKeys.m_items, (Items{u"B", u"C"}));

  // The selected row: renamed, its content (changed meanwhile) not reloaded.
  dlg->m_listComboKeys.SetItemText(200000, u"D");
  ClickAndPaint(KM_COMBO_ROW_FIRST + 1);
  ASSERT_TRUE(dlg->IsInlineEditOpen());
  EXPECT_EQ(dlg->m_editInline.GetText(), u"second");
  EXPECT_EQ(dlg->m_editInline.GetRect(), dlg->Item(KM_COMBO_ROW_FIRST + 1).m_rect);
  EXPECT_EQ(dlg->m_listComboKeys.m_items, (Items{u"B", u"C", u"D"}));
  TypeInline(u"");  // an empty name is accepted
  EXPECT_FALSE(dlg->IsInlineEditOpen());
  EXPECT_FALSE(dlg->m_editInline.IsVisible());
  EXPECT_EQ(Names(dlg->m_listCombo), (Items{u"first", u""}));
  EXPECT_EQ(ContentOf(dlg->m_listCombo, 1), (Items{u"B", u"C", u"D"}));
}

TEST_F(ListsTest, NewProposesNamesAndAClickFirstClosesTheEdit) {
  OpenPage(1);
  const int emptyRange = RangeMax(dlg->m_scrollList);
  ClickAndPaint(KM_NEW_COMBO);
  ASSERT_TRUE(dlg->IsInlineEditOpen());
  EXPECT_EQ(dlg->m_editInline.GetText(), u"New Combo 1");
  EXPECT_EQ(Names(dlg->m_listCombo), Items{u""});  // named when the edit closes
  // New again while the edit is open: the click only closes it.
  ClickAndPaint(KM_NEW_COMBO);
  EXPECT_FALSE(dlg->IsInlineEditOpen());
  EXPECT_EQ(Names(dlg->m_listCombo), Items{u"New Combo 1"});
  ClickAndPaint(KM_NEW_COMBO);
  EXPECT_EQ(dlg->m_editInline.GetText(), u"New Combo 2");
  TypeInline(u"mine");
  EXPECT_EQ(Names(dlg->m_listCombo), (Items{u"New Combo 1", u"mine"}));
  EXPECT_EQ(RangeMax(dlg->m_scrollList), emptyRange + 2);

  // With Single chosen New and Delete of combinations do nothing.
  ClickAndPaint(KM_SINGLE);
  ClickAndPaint(KM_NEW_COMBO);
  ClickAndPaint(KM_DELETE_COMBO);
  EXPECT_EQ(dlg->m_listCombo.GetCount(), 2);
  EXPECT_FALSE(dlg->IsInlineEditOpen());
}

TEST_F(ListsTest, NewProposesTheGapInTheLanguageShown) {
  theAppData.m_strLanguage = "zh-CN";
  Fill(theAppData.m_listPredefinedMacro, {{u"宏定义1", {}}, {u"宏定义3", {}}, {u"New Macro 2", {}}});
  OpenPage(2);
  ClickAndPaint(KM_NEW_MACRO);
  EXPECT_EQ(dlg->m_editInline.GetText(), u"宏定义2");
}

TEST_F(ListsTest, DeleteOnEmptyAndOnlyEntry) {
  OpenPage(3);
  ClickAndPaint(KM_DELETE_EMU);
  EXPECT_EQ(dlg->m_listEmu.GetCount(), 0);

  dlg.reset();
  Fill(theAppData.m_listPredefinedEmu, {{u"only", {u"A", u"B"}}});
  OpenPage(3);
  EXPECT_EQ(dlg->m_listEmuKeys.m_items, (Items{u"A", u"B"}));
  ClickAndPaint(KM_DELETE_EMU);
  EXPECT_EQ(dlg->m_listEmu.GetCount(), 0);
  EXPECT_TRUE(dlg->m_listEmuKeys.m_items.empty());
  EXPECT_EQ(dlg->m_listEmuKeys.m_nSizeOfView, 9);
  EXPECT_EQ(RangeMax(dlg->m_scrollContent), 8);  // empty: just the page
}

TEST_F(ListsTest, LibraryScrollBarMovesTheSelection) {
  std::vector<Entry> entries;
  for (int i = 0; i < 12; ++i) entries.push_back({u"M" + std::u16string(1, u'a' + i), Items(i + 1, u"A Down")});
  Fill(theAppData.m_listPredefinedMacro, entries);
  OpenPage(2);
  dlg->m_listMacroEvents.SetItemText(200000, u"shown");  // not yet written back
  dlg->OnVScroll(SB_LINEDOWN, 0, &dlg->m_scrollList);
  EXPECT_EQ(dlg->m_listMacro.m_nCursorPos, 1);
  EXPECT_EQ(dlg->m_listMacroEvents.GetCount(), 2);
  EXPECT_EQ(ContentOf(dlg->m_listMacro, 0), (Items{u"A Down", u"shown"}));
  EXPECT_EQ(RangeMax(dlg->m_scrollContent), 2 + 8);

  // Clamped to the last position the range allows: 12 entries, 9 rows.
  dlg->OnVScroll(SB_THUMBTRACK, 500, &dlg->m_scrollList);
  SCROLLINFO info;
  dlg->m_scrollList.GetScrollInfo(&info, SIF_ALL);
  EXPECT_EQ(info.nPos, 12);
  EXPECT_EQ(dlg->m_listMacro.m_nViewStartAt + dlg->m_listMacro.m_nCursorPos, 11);
  EXPECT_EQ(dlg->m_listMacroEvents.GetCount(), 12);
  dlg->OnVScroll(SB_PAGEUP, 0, &dlg->m_scrollList);
  dlg->OnVScroll(SB_PAGEUP, 0, &dlg->m_scrollList);
  dlg->m_scrollList.GetScrollInfo(&info, SIF_ALL);
  EXPECT_EQ(info.nPos, 0);

  // The content bar moves the content's cursor.
  dlg->OnVScroll(SB_LINEDOWN, 0, &dlg->m_scrollContent);
  EXPECT_EQ(dlg->m_listMacroEvents.m_nCursorPos, 1);
}

TEST_F(ListsTest, NumericEditsKeepTheirBounds) {
  struct Case {
    const char* name;
    int page;
    bool delayEdit;
    std::u16string typed, shown;
    int stored;
  };
  const Case cases[] = {
      {"play count 300", 2, false, u"300", u"255", 255},  {"empty play count", 2, false, u"", u"1", 1},
      {"play count 7", 2, false, u"7", u"7", 7},          {"common delay 70000", 2, true, u"70000", u"60000", 60000},
      {"emulation 0", 3, false, u"0", u"0", 0},           {"emulation 7000", 3, false, u"7000", u"6000", 6000},
      {"emulation -5", 3, false, u"-5", u"0", 0},
  };
  Fill(theAppData.m_listPredefinedMacro, {{u"m", {u"A Down"}}});
  Fill(theAppData.m_listPredefinedEmu, {{u"e", {u"A"}}});
  for (const Case& c : cases) {
    OpenPage(c.page);
    platform::Edit& edit = c.delayEdit ? dlg->m_editDelay : dlg->m_editValue;
    edit.SetText(c.typed);
    EXPECT_EQ(edit.GetText(), c.shown) << c.name;
    const CItemList& content = c.page == 2 ? dlg->m_listMacroEvents : dlg->m_listEmuKeys;
    const CItemList& entry = (c.page == 2 ? dlg->m_listMacro : dlg->m_listEmu).m_children[0];
    const int stored = c.page == 2 && !c.delayEdit ? content.m_nCycles : content.m_nDelay;
    const int written = c.page == 2 && !c.delayEdit ? entry.m_nCycles : entry.m_nDelay;
    EXPECT_EQ(stored, c.stored) << c.name;
    EXPECT_EQ(written, c.stored) << c.name;  // written back at once
    dlg.reset();
  }
}

TEST_F(ListsTest, PlayModeRadiosAndTheirEdit) {
  Fill(theAppData.m_listPredefinedMacro, {{u"m", {u"A Down"}}});
  OpenPage(2);
  ClickAndPaint(KM_PLAY_TOGGLE);
  EXPECT_EQ(dlg->m_listMacroEvents.m_nPlayMode, 2);
  EXPECT_EQ(dlg->m_listMacro.m_children[0].m_nPlayMode, 2);
  EXPECT_FALSE(dlg->m_editValue.IsWindowEnabled());
  EXPECT_TRUE(dlg->Item(KM_PLAY_TOGGLE).m_bSelected);
  ClickAndPaint(KM_PLAY_TIMES);
  EXPECT_EQ(dlg->m_listMacroEvents.m_nPlayMode, 0);
  EXPECT_TRUE(dlg->m_editValue.IsWindowEnabled());
  EXPECT_FALSE(dlg->Item(KM_PLAY_TOGGLE).m_bSelected);
}

TEST_F(ListsTest, VirtualCombinationFollowsTheWriteBackRule) {
  Fill(theAppData.m_listPredefinedCombo, {{u"one", {u"A"}}, {u"two", {u"B"}}});
  OpenPage(1);
  // Lost by New: the picked keys never reach "one".
  PickOnVirtualKeyboard(KM_VIRTUAL_COMBO, {kLCtrl, kC});
  EXPECT_EQ(dlg->m_listComboKeys.m_items, (Items{Name(kLCtrl), Name(kC)}));
  EXPECT_EQ(ContentOf(dlg->m_listCombo, 0), Items{u"A"});
  ClickAndPaint(KM_NEW_COMBO);
  ClickAndPaint(KM_COMBO_ROW_FIRST);  // closes the edit
  EXPECT_EQ(ContentOf(dlg->m_listCombo, 0), Items{u"A"});

  // Kept by another row's click.
  ClickAndPaint(KM_COMBO_ROW_FIRST);
  PickOnVirtualKeyboard(KM_VIRTUAL_COMBO, {kA});
  ClickAndPaint(KM_COMBO_ROW_FIRST + 1);
  EXPECT_EQ(ContentOf(dlg->m_listCombo, 0), Items{Name(kA)});
  EXPECT_EQ(dlg->m_listComboKeys.m_items, Items{u"B"});

  // OK assigns the picked keys; the entry keeps its own.
  PickOnVirtualKeyboard(KM_VIRTUAL_COMBO, {kLCtrl, kA});
  PickOnVirtualKeyboard(KM_VIRTUAL_COMBO, {kC}, false);  // Cancel changes nothing
  ClickAndPaint(KM_OK);
  const auto slot = static_cast<std::size_t>(KeySlot(kKey, LAYER_BASE));
  EXPECT_EQ(theAppData.m_nMode[slot], KEYMODE_COMBO);
  EXPECT_EQ(theAppData.m_listComboKey[slot].m_items, (Items{Name(kLCtrl), Name(kA)}));
  EXPECT_EQ(ContentOf(theAppData.m_listPredefinedCombo, 1), Items{u"B"});
  EXPECT_EQ(Names(theAppData.m_listPredefinedCombo), (Items{u"one", u"two", u"New Combo 1"}));
}

TEST_F(ListsTest, VirtualSingleKeyIsStoredByOk) {
  OpenPage(1);
  ClickAndPaint(KM_SINGLE);
  ASSERT_TRUE(dlg->m_bSingle);
  PickOnVirtualKeyboard(KM_VIRTUAL_SINGLE, {kC});
  EXPECT_EQ(theAppData.DeviceCodeOfKey(dlg->m_nSingleKey), kC);
  // The virtual keyboard opens with the single key picked.
  PickOnVirtualKeyboard(KM_VIRTUAL_SINGLE, {});
  EXPECT_EQ(theAppData.m_nVirtualKeySingle, kC);
  // 109 answers only while Combo is chosen.
  const int combos = dlg->m_listCombo.GetCount();
  ClickAndPaint(KM_VIRTUAL_COMBO);
  EXPECT_EQ(dlg->m_listCombo.GetCount(), combos);
  ClickAndPaint(KM_OK);
  const auto slot = static_cast<std::size_t>(KeySlot(kKey, LAYER_BASE));
  EXPECT_EQ(theAppData.m_nMode[slot], KEYMODE_SINGLE);
  EXPECT_EQ(theAppData.m_nHWCode[slot], kC);
}

TEST_F(ListsTest, DelayRowsAreEditedInPlace) {
  struct Case {
    std::u16string typed, stored;
  };
  const Case cases[] = {{u"120", u"<120 ms>"}, {u"99999", u"<65535 ms>"}, {u"x1", u"<0 ms>"}};
  for (const Case& c : cases) {
    theAppData.ResetToDefaults();
    Fill(theAppData.m_listPredefinedMacro, {{u"m", {u"A Down", u"<50 ms>", u"A UP"}}});
    OpenPage(2);
    ClickAndPaint(KM_EVENT_ROW_FIRST);  // the selected event row: no edit
    EXPECT_FALSE(dlg->IsInlineEditOpen());
    ClickAndPaint(KM_EVENT_ROW_FIRST + 1);
    ClickAndPaint(KM_EVENT_ROW_FIRST + 1);
    ASSERT_TRUE(dlg->m_bEditingDelay);
    EXPECT_EQ(dlg->m_editInline.GetText(), u"50");
    TypeInline(c.typed);
    EXPECT_EQ(dlg->m_listMacroEvents.m_items, (Items{u"A Down", c.stored, u"A UP"}));
    EXPECT_EQ(ContentOf(dlg->m_listMacro, 0), dlg->m_listMacroEvents.m_items);
    dlg.reset();
  }
}

TEST_F(ListsTest, DelayModeRadiosConvertTheMacro) {
  Fill(theAppData.m_listPredefinedMacro,
       {{u"m", {u"A Down", u"<10 ms>", u"A UP", u"<20 ms>", u"B Down", u"<50 ms>"}}});
  OpenPage(2);
  dlg->m_editDelay.SetText(u"30");
  ClickAndPaint(KM_AUTO_DELAY);
  EXPECT_TRUE(dlg->m_listMacroEvents.m_bIsAutoInterval);
  EXPECT_EQ(dlg->m_listMacroEvents.m_items, (Items{u"A Down", u"A UP", u"B Down"}));
  EXPECT_EQ(RangeMax(dlg->m_scrollContent), 3 + 8);
  EXPECT_TRUE(dlg->m_editDelay.IsWindowEnabled());
  ClickAndPaint(KM_AUTO_DELAY);  // already automatic: untouched
  EXPECT_EQ(dlg->m_listMacroEvents.GetCount(), 3);
  ClickAndPaint(KM_RECORDED_DELAY);
  EXPECT_EQ(dlg->m_listMacroEvents.m_items, (Items{u"A Down", u"<30 ms>", u"A UP", u"<30 ms>", u"B Down"}));
  EXPECT_EQ(ContentOf(dlg->m_listMacro, 0), dlg->m_listMacroEvents.m_items);
  EXPECT_FALSE(dlg->m_editDelay.IsWindowEnabled());
  EXPECT_EQ(RangeMax(dlg->m_scrollContent), 5 + 8);
}

TEST_F(ListsTest, ContextMenuOnFilledEventRowsOnly) {
  Fill(theAppData.m_listPredefinedMacro, {{u"m", {u"A Down", u"<5 ms>", u"A UP"}}});
  OpenPage(2);
  t::RightClick(*dlg, dlg->Centre(KM_EVENT_ROW_FIRST + 3));  // empty row
  t::RightClick(*dlg, dlg->Centre(KM_MACRO_ROW_FIRST));      // library row
  t::RightClick(*dlg, dlg->Centre(KM_NEW_MACRO));
  EXPECT_TRUE(services.Menus().empty());

  const int range = RangeMax(dlg->m_scrollContent);
  services.AnswerMenu(ID_MACRO_LEFT_CLICK);
  t::RightClick(*dlg, dlg->Centre(KM_EVENT_ROW_FIRST));
  ASSERT_EQ(services.Menus().size(), 1u);
  EXPECT_EQ(services.Menus()[0].items.front().text, u"Cursor Move Left(Point)");
  ASSERT_TRUE(t::PumpUntil([&] { return dlg->m_listMacroEvents.GetCount() == 7; }, 5000));
  const std::u16string left = Name(130);
  EXPECT_EQ(dlg->m_listMacroEvents.m_items, (Items{left, u"<0 ms>", left, u"<0 ms>", u"A Down", u"<5 ms>", u"A UP"}));
  EXPECT_EQ(ContentOf(dlg->m_listMacro, 0), dlg->m_listMacroEvents.m_items);
  EXPECT_EQ(RangeMax(dlg->m_scrollContent), range + 4);

  services.AnswerMenu(ID_MACRO_DELETE);
  t::RightClick(*dlg, dlg->Centre(KM_EVENT_ROW_FIRST + 6));  // the last row goes with the one before
  ASSERT_TRUE(t::PumpUntil([&] { return dlg->m_listMacroEvents.GetCount() == 5; }, 5000));
  EXPECT_EQ(dlg->m_listMacroEvents.m_items.back(), u"A Down");
  EXPECT_EQ(RangeMax(dlg->m_scrollContent), range + 2);
}

// From the keyboard, the menu key and Shift+F10 open the macro events' menu
// at the focused row, as a right click there does; on any other record
// they open nothing.
TEST_F(ListsTest, TheMenuKeyOpensTheEventMenuAtTheFocusedRow) {
  Fill(theAppData.m_listPredefinedMacro, {{u"m", {u"A Down", u"<5 ms>", u"A UP"}}});
  OpenPage(2);
  const auto focusOn = [this](int id) {
    // An arrow shows the ring first: keys act only on a focus the user sees.
    dlg->SetFocusedIndex(dlg->FindItem(id + 1));
    t::Key(*dlg, VK_UP);
    ASSERT_EQ(dlg->FocusedIndex(), dlg->FindItem(id));
  };
  focusOn(KM_EVENT_ROW_FIRST + 3);  // an empty row
  t::Key(*dlg, VK_APPS);
  focusOn(KM_MACRO_ROW_FIRST);  // a library row
  t::Key(*dlg, VK_APPS);
  EXPECT_TRUE(services.Menus().empty());

  services.AnswerMenu(ID_MACRO_LEFT_CLICK);
  focusOn(KM_EVENT_ROW_FIRST);
  t::Key(*dlg, VK_APPS);
  ASSERT_EQ(services.Menus().size(), 1u);
  ASSERT_TRUE(t::PumpUntil([&] { return dlg->m_listMacroEvents.GetCount() == 7; }, 5000));

  services.AnswerMenu(ID_MACRO_DELETE);
  focusOn(KM_EVENT_ROW_FIRST + 6);
  t::NativeKeyDown(*dlg, VK_F10, 0, t::kModShift);
  t::NativeKeyUp(*dlg, VK_F10, 0, t::kModShift);
  ASSERT_EQ(services.Menus().size(), 2u);
  EXPECT_TRUE(t::PumpUntil([&] { return dlg->m_listMacroEvents.GetCount() == 5; }, 5000));
}

// From the keyboard: every page's Tab order holds every item a click acts
// on; the arrows go from tab to tab, each showing its page at once, Home and
// End to the first and last; up and down go along a list, which scrolls past
// its first and last rows.
TEST_F(ListsTest, KeyboardReachesEveryPageAndMovesInTabsAndLists) {
  std::vector<Entry> entries;
  for (int i = 0; i < 12; ++i) entries.push_back({u"M" + std::u16string(1, u'a' + i), Items(i + 1, u"A Down")});
  Fill(theAppData.m_listPredefinedMacro, entries);
  ASSERT_TRUE(ShowScreen(1));
  const auto focusedId = [this] {
    return dlg->FocusedIndex() < 0 ? -1 : dlg->m_skinItems[static_cast<std::size_t>(dlg->FocusedIndex())].m_nId;
  };
  EXPECT_EQ(focusedId(), KM_TAB_FIRST) << "the first tab has the focus as the screen opens";
  for (int page = 1; page <= 7; ++page) {
    const std::string name = "page " + std::to_string(page);
    if (page > 1) {
      t::Key(*dlg, VK_RIGHT);
      EXPECT_EQ(focusedId(), KM_TAB_FIRST + page - 1) << name;
    }
    EXPECT_EQ(dlg->m_nPage, page) << name << ": shown as the tab takes the focus";
    // What the screen leaves disabled: the combination library while Single
    // is chosen, the emulation page's button that answers nothing.
    if (page == 1) {
      apptest::ExpectOrderOfClickTargets(*dlg, name.c_str(), {{KM_NEW_COMBO, true}, {KM_DELETE_COMBO, true}});
    } else if (page == 3) {
      apptest::ExpectOrderOfClickTargets(*dlg, name.c_str(), {{KM_EMU_NO_ACTION, true}});
    } else {
      apptest::ExpectOrderOfClickTargets(*dlg, name.c_str());
    }
  }
  t::Key(*dlg, VK_RIGHT);
  EXPECT_EQ(focusedId(), KM_TAB_LAST) << "the last tab keeps the focus";
  t::Key(*dlg, VK_HOME);
  EXPECT_EQ(focusedId(), KM_TAB_FIRST);
  EXPECT_EQ(dlg->m_nPage, 1) << "Home shows the first page";
  t::Key(*dlg, VK_END);
  EXPECT_EQ(focusedId(), KM_TAB_LAST);
  EXPECT_EQ(dlg->m_nPage, 7) << "End shows the last page";

  dlg->SetFocusedIndex(dlg->FindItem(KM_TAB_FIRST + 1));
  t::Key(*dlg, VK_SPACE);
  ASSERT_EQ(dlg->m_nPage, 2);
  dlg->SetFocusedIndex(dlg->FindItem(KM_MACRO_ROW_FIRST));
  t::Key(*dlg, VK_DOWN);
  EXPECT_EQ(focusedId(), KM_MACRO_ROW_FIRST + 1);
  t::Key(*dlg, VK_SPACE);
  EXPECT_EQ(dlg->m_listMacro.m_nCursorPos, 1) << "Space picks the row as a click does";
  SCROLLINFO info;
  dlg->m_scrollList.GetScrollInfo(&info, SIF_ALL);
  const int before = info.nPos;
  dlg->SetFocusedIndex(dlg->FindItem(KM_MACRO_ROW_LAST));
  t::Key(*dlg, VK_DOWN);
  EXPECT_EQ(focusedId(), KM_MACRO_ROW_LAST) << "the focus stays on the last row";
  dlg->m_scrollList.GetScrollInfo(&info, SIF_ALL);
  EXPECT_EQ(info.nPos, before + 1) << "and the list scrolled one line on";
  dlg->SetFocusedIndex(dlg->FindItem(KM_MACRO_ROW_FIRST));
  t::Key(*dlg, VK_UP);
  dlg->m_scrollList.GetScrollInfo(&info, SIF_ALL);
  EXPECT_EQ(info.nPos, before) << "and back";
  // Enter on a row picks it and leaves the screen open.
  t::Key(*dlg, VK_RETURN);
  EXPECT_TRUE(dlg->IsWindowVisible());
}

// A row of page tabs, a set of radio buttons and a list are each one Tab
// stop: Tab comes to the page shown, the checked button (else the first)
// and the focused or chosen row; the arrows move within the set, checking
// each radio button as they go.
TEST_F(ListsTest, EachSetIsOneTabStopAndTheArrowsMoveWithinIt) {
  const auto focusedId = [this] {
    return dlg->FocusedIndex() < 0 ? -1 : dlg->m_skinItems[static_cast<std::size_t>(dlg->FocusedIndex())].m_nId;
  };
  const auto stopIds = [this] {
    std::vector<int> ids;
    for (const CSkinDialog::FocusStop& s : dlg->FocusOrder()) {
      if (s.index >= 0) ids.push_back(dlg->m_skinItems[static_cast<std::size_t>(s.index)].m_nId);
    }
    return ids;
  };
  const auto checked = [this](int id) {
    for (const platform::AccessibleItem& o : dlg->AccessibleItems()) {
      if (o.control < 0 && o.id == dlg->FindItem(id)) return (o.states & platform::kAccessibleChecked) != 0;
    }
    return false;
  };
  ASSERT_TRUE(ShowScreen(4));
  // The multimedia page: its tabs, its functions, the four commands and the
  // close box; one of each set.
  const std::vector<int> stops = stopIds();
  EXPECT_EQ(std::count_if(stops.begin(), stops.end(), [](int id) { return id >= KM_TAB_FIRST && id <= KM_TAB_LAST; }),
            1);
  EXPECT_EQ(std::count_if(stops.begin(), stops.end(), [](int id) { return KeyMapCataloguePage(id) == 4; }), 1);
  EXPECT_EQ(stops.size(), 7u);
  t::Key(*dlg, VK_TAB);
  EXPECT_EQ(focusedId(), KM_MEDIA_FIRST) << "none checked: the first function";
  t::Key(*dlg, VK_RIGHT);
  const int second = focusedId();
  EXPECT_EQ(KeyMapCataloguePage(second), 4) << "Right stays among the functions";
  EXPECT_NE(second, KM_MEDIA_FIRST);
  EXPECT_TRUE(checked(second)) << "and checks the one it comes to";
  EXPECT_FALSE(checked(KM_MEDIA_FIRST));
  // Round the screen: Tab comes back to the checked function.
  for (std::size_t i = 0; i < stops.size(); ++i) t::Key(*dlg, VK_TAB);
  EXPECT_EQ(focusedId(), second);
  t::NativeKeyDown(*dlg, VK_TAB, 0, t::kModShift);
  t::NativeKeyUp(*dlg, VK_TAB, 0, t::kModShift);
  t::Pump();
  EXPECT_EQ(focusedId(), KM_TAB_FIRST + 3) << "Shift+Tab to the page's tab";

  // Page 1: Single or Combo, one stop on the one chosen; Right chooses Combo.
  t::Key(*dlg, VK_HOME);
  ASSERT_EQ(dlg->m_nPage, 1);
  ASSERT_TRUE(dlg->m_bSingle);
  t::Key(*dlg, VK_TAB);
  EXPECT_EQ(focusedId(), KM_SINGLE);
  t::Key(*dlg, VK_RIGHT);
  EXPECT_EQ(focusedId(), KM_COMBO);
  EXPECT_FALSE(dlg->m_bSingle) << "Right checked Combo";
  EXPECT_TRUE(checked(KM_COMBO));
  const std::vector<int> page1 = stopIds();
  EXPECT_EQ(std::count_if(page1.begin(), page1.end(), [](int id) { return id == KM_SINGLE || id == KM_COMBO; }), 1);
}

}  // namespace
