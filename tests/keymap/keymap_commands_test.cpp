// The key-settings screen's clicks: tabs, the function catalogues,
// Single/Combo, Clear, Default, OK with its commit rules, Cancel, the close
// box, Esc and Enter, and the double-click guard.
#include <gtest/gtest.h>

#include <string>

#include "app/core/app_data.h"
#include "platform/core/clock.h"
#include "platform/core/vkeys.h"
#include "tests/keymap/key_map_fixture.h"

namespace keymaptest {
namespace {

// Each tab's id maps to a page counted from one, so KM_TAB_FIRST + 2 gives page 3. After that, a
// choice made on one page has to survive a visit to another tab: both the member value and the
// button's selected flag are checked on return.
TEST_F(KeyMapTest, TabsSwitchPagesAndKeepTheOtherChoices) {
  ASSERT_TRUE(ShowScreen());
  for (int tab = KM_TAB_FIRST; tab <= KM_TAB_LAST; ++tab) {
    Click(tab);
    EXPECT_EQ(dlg->m_nPage, tab - KM_TAB_FIRST + 1);
  }
  // Button 407, reached through tab 93, sets the media choice to 113. Leaving through tab 90 and
  // coming back must not reset it.
  Click(93);
  Click(407);
  EXPECT_EQ(dlg->m_nSelMedia, 113);
  Click(90);
  Click(93);
  EXPECT_EQ(dlg->m_nSelMedia, 113);
  EXPECT_TRUE(dlg->Item(407).m_bSelected);
}

// Catalogue buttons act as radio buttons that can be unset. Choosing 612 deselects 611, and a
// second click on the chosen button puts m_nSelFunction back to -1 with no button selected.
TEST_F(KeyMapTest, CatalogueButtonsChooseOneAndASecondClickClears) {
  ASSERT_TRUE(ShowScreen());
  Click(95);  // page 6
  Click(611);
  EXPECT_EQ(dlg->m_nSelFunction, 153);
  Click(612);
  EXPECT_EQ(dlg->m_nSelFunction, 150);
  EXPECT_FALSE(dlg->Item(611).m_bSelected);
  EXPECT_TRUE(dlg->Item(612).m_bSelected);
  Click(612);
  EXPECT_EQ(dlg->m_nSelFunction, -1);
  EXPECT_FALSE(dlg->Item(612).m_bSelected);
  // A mouse button under its label.
  Click(94);
  Click(511);
  EXPECT_EQ(dlg->m_nSelMouse, 199);
  Click(96);
  Click(703);
  EXPECT_EQ(dlg->m_nSelPower, 77);
}

TEST_F(KeyMapTest, SingleAndComboSwitchEachTime) {
  ASSERT_TRUE(ShowScreen());
  // (A click while a recording runs only ends the recording: record_test.cpp.)
  Click(KM_SINGLE);  // Single was on: Combo comes on
  EXPECT_EQ(dlg->m_bSingle, FALSE);
  EXPECT_TRUE(dlg->Item(KM_COMBO).m_bSelected && dlg->Item(KM_COMBO_LABEL).m_bSelected);
  EXPECT_FALSE(dlg->Item(KM_SINGLE).m_bSelected || dlg->Item(KM_SINGLE_LABEL).m_bSelected);
  // Each click on either switch flips m_bSingle, whichever one was on. So the switches toggle
  // rather than select, and two clicks on the same switch return to the start.
  Click(KM_SINGLE);
  EXPECT_EQ(dlg->m_bSingle, TRUE);
  Click(KM_COMBO);
  EXPECT_EQ(dlg->m_bSingle, FALSE);
  Click(KM_COMBO);
  EXPECT_EQ(dlg->m_bSingle, TRUE);
}

// Each switch's face holds its caption: a click on the caption's far end,
// past the switch's own rectangle, acts as one on the switch.
TEST_F(KeyMapTest, AClickOnASwitchsCaptionActsAsOnTheSwitch) {
  ASSERT_TRUE(ShowScreen());
  // Because every click flips the choice, each label is checked against the value just before its
  // own click, not against a fixed value.
  for (int label : {KM_SINGLE_LABEL, KM_COMBO_LABEL}) {
    const RECT r = dlg->Item(label).m_rect;
    const BOOL before = dlg->m_bSingle;
    t::LeftClick(*dlg, {r.right - 2, (r.top + r.bottom) / 2});
    EXPECT_NE(dlg->m_bSingle, before) << "label " << label;
  }
}

TEST_F(KeyMapTest, ClearLeavesPageOneWithSingleAndNoKey) {
  Store(KEYMODE_MEDIA, 113);
  ASSERT_TRUE(ShowScreen());
  // A key and Combo are set first, so that Clear has something on page one to reset. The media
  // choice of 113 comes from the stored assignment.
  dlg->m_nSingleKey = 'A';
  dlg->ChooseSingleRadio(false);
  Click(KM_CLEAR);
  EXPECT_EQ(dlg->m_nPage, 1);
  EXPECT_EQ(dlg->m_nSingleKey, -1);
  EXPECT_EQ(dlg->m_bSingle, TRUE);
  EXPECT_TRUE(dlg->Item(KM_SINGLE).m_bSelected && dlg->Item(KM_SINGLE_LABEL).m_bSelected);
  EXPECT_EQ(dlg->m_nSelMedia, 113);  // the other pages keep theirs
}

TEST_F(KeyMapTest, DefaultPreselectsByCodeRange) {
  struct Case {
    const char* name;
    int code;
    // Page 0 means Default leaves the screen on page 7, which the stored power assignment opened,
    // with m_nSelPower still 75. In the cases, 198 counts as a mouse code while 199 and 203 change
    // nothing. Codes 204 and 215 go to page one with the key that KeyCodeOfDevice gives back.
    int page;  // 0: nothing changes
    int singleKey;
  };
  const int deviceA = theAppData.DeviceCodeOfKey('A');
  const Case cases[] = {
      {"sleep", 76, 7, -1},
      {"a key", deviceA, 1, 'A'},
      {"none", -1, 1, -1},
      {"204", 204, 1, theAppData.KeyCodeOfDevice(204)},
      {"215", 215, 1, theAppData.KeyCodeOfDevice(215)},
      {"media", 113, 4, -1},
      {"mouse", 130, 5, -1},
      {"mouse 198", 198, 5, -1},
      {"199 changes nothing", 199, 0, -1},
      {"203 changes nothing", 203, 0, -1},
      {"function", 156, 6, -1},
      {"function above the mouse codes", 222, 6, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(KEYMODE_POWER, 75);  // opens page 7
    ASSERT_TRUE(ShowScreen());
    // This replaces the factory-table lookup through the DefaultKeyCode override.
    dlg->defaultCode = c.code;
    Click(KM_DEFAULT);
    EXPECT_EQ(dlg->m_nPage, c.page == 0 ? 7 : c.page);
    EXPECT_EQ(dlg->m_nSingleKey, c.singleKey);
    if (c.page == 4) {
      EXPECT_EQ(dlg->m_nSelMedia, c.code);
    }
    if (c.page == 5) {
      EXPECT_EQ(dlg->m_nSelMouse, c.code);
    }
    if (c.page == 6) {
      EXPECT_EQ(dlg->m_nSelFunction, c.code);
    }
    if (c.page == 7) {
      EXPECT_EQ(dlg->m_nSelPower, c.code);
    }
    if (c.page == 0) {
      EXPECT_EQ(dlg->m_nSelPower, 75);
    }
    // Nothing is stored before OK.
    EXPECT_EQ(theAppData.m_nMode[Slot()], KEYMODE_POWER);
    // Each case opens a fresh screen after its own Store, so no choice carries over from the case
    // before.
    dlg.reset();
  }
  // From the factory table: key 4 on layer 1 of type 1 is Volume Up.
  theAppData.m_nEditKeyIndex = 4;
  theAppData.m_nLevel = 1;
  ASSERT_TRUE(ShowScreen());
  Click(KM_DEFAULT);
  EXPECT_EQ(dlg->m_nPage, 4);
  EXPECT_EQ(dlg->m_nSelMedia, 113);
}

TEST_F(KeyMapTest, OkStoresThePageShown) {
  const int deviceA = theAppData.DeviceCodeOfKey('A');
  struct Case {
    const char* name;
    std::function<void(TestKeyMap&)> set;
    int mode, code;
    // When the stored mode keeps no list, the list stored beforehand stays, which is why an empty
    // expectation means the old items.
    std::vector<std::u16string> list;  // stored content when the mode keeps one
  };
  const Case cases[] = {
      {"single", [](TestKeyMap& d) {
         // SelectPage takes a zero-based index, so page 0 here is the page that tab KM_TAB_FIRST
         // opens.
         d.SelectPage(0);
         d.m_nSingleKey = 'A';
       }, KEYMODE_SINGLE, deviceA, {}},
      {"single without a key", [](TestKeyMap& d) { d.SelectPage(0); }, KEYMODE_NONE, 7, {}},
      {"single without a device code", [](TestKeyMap& d) {
         d.SelectPage(0);
         d.m_nSingleKey = 0x1FE;
       }, KEYMODE_NONE, 7, {}},
      {"combo",
       [](TestKeyMap& d) {
         d.SelectPage(0);
         d.ChooseSingleRadio(false);
         d.m_listComboKeys = ListOf({u"Ctrl", u"V"});
       },
       KEYMODE_COMBO, 0, {u"Ctrl", u"V"}},
      {"combo without keys", [](TestKeyMap& d) {
         d.SelectPage(0);
         d.ChooseSingleRadio(false);
       }, KEYMODE_NONE, 7, {}},
      {"macro",
       [](TestKeyMap& d) {
         d.SelectPage(1);
         d.m_listMacroEvents = ListOf({u"A Down", u"A UP"});
       },
       KEYMODE_MACRO, 0, {u"A Down", u"A UP"}},
      {"emulation",
       [](TestKeyMap& d) {
         d.SelectPage(2);
         d.m_listEmuKeys = ListOf({u"B"});
       },
       KEYMODE_EMULATE, 0, {u"B"}},
      {"media",
       [](TestKeyMap& d) {
         d.SelectPage(3);
         d.m_nSelMedia = 113;
       },
       KEYMODE_MEDIA, 113, {}},
      {"media cleared",
       [](TestKeyMap& d) {
         d.SelectPage(3);
         d.m_nSelMedia = -1;
       },
       KEYMODE_NONE, 7, {}},
      {"mouse",
       [](TestKeyMap& d) {
         d.SelectPage(4);
         d.m_nSelMouse = 126;
       },
       KEYMODE_MOUSE, 126, {}},
      {"function",
       [](TestKeyMap& d) {
         d.SelectPage(5);
         d.m_nSelFunction = 153;
       },
       KEYMODE_FUNCTION, 153, {}},
      {"power",
       [](TestKeyMap& d) {
         d.SelectPage(6);
         d.m_nSelPower = 76;
       },
       KEYMODE_POWER, 76, {}},
      {"a choice of another page",
       [](TestKeyMap& d) {
         // The media choice sits on index 3, but OK is pressed with index 6 shown and no power
         // choice. OK reads only the page shown, so the mode becomes KEYMODE_NONE.
         d.m_nSelMedia = 113;
         d.SelectPage(6);
       },
       KEYMODE_NONE, 7, {}},
  };
  const CItemList old = ListOf({u"old"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Mode media, code 7 and the list "old" are stored first, so each case shows which fields OK
    // overwrote. Cases that end in KEYMODE_NONE leave the code at 7 and keep the list.
    Store(KEYMODE_MEDIA, 7, old);
    const int result = RunModal([&](TestKeyMap& d) {
      c.set(d);
      Click(KM_OK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(theAppData.m_nMode[Slot()], c.mode);
    EXPECT_EQ(theAppData.m_nHWCode[Slot()], c.code);
    EXPECT_EQ(theAppData.m_listComboKey[Slot()].m_items, c.list.empty() ? old.m_items : c.list);
    // The other layer stays as it was.
    EXPECT_NE(theAppData.m_nHWCode[Slot(kKey, 1)], 156);
  }
}

TEST_F(KeyMapTest, OkWithTheFnKeyWritesBothLayers) {
  theAppData.m_nLevel = 0;
  const int result = RunModal([&](TestKeyMap& d) {
    // Tab 95 and button 614 choose function code 156. Unlike the other function codes in
    // OkStoresThePageShown, this one is written to the key's slot on both layer 0 and layer 1.
    Click(95);
    Click(614);
    EXPECT_EQ(d.m_nSelFunction, 156);
    Click(KM_OK);
  });
  EXPECT_EQ(result, IDOK);
  for (int level : {0, 1}) {
    EXPECT_EQ(theAppData.m_nMode[Slot(kKey, level)], KEYMODE_FUNCTION) << level;
    EXPECT_EQ(theAppData.m_nHWCode[Slot(kKey, level)], 156) << level;
  }
}

TEST_F(KeyMapTest, OkCopiesBackOnlyTheLibraryOfThePageShown) {
  theAppData.m_listPredefinedMacro = ListOf({u"m1"});
  theAppData.m_listPredefinedCombo = ListOf({u"c1"});
  RunModal([&](TestKeyMap& d) {
    // Writing text at index GetCount appends an entry. Only the library belonging to the page
    // shown at OK is copied back to theAppData, so after tab 90 the combo library gains its entry
    // and the macro library does not.
    d.m_listMacro.SetItemText(d.m_listMacro.GetCount(), u"new macro");
    d.m_listCombo.SetItemText(d.m_listCombo.GetCount(), u"new combo");
    Click(90);
    Click(KM_OK);
  });
  EXPECT_EQ(theAppData.m_listPredefinedMacro.m_items, (std::vector<std::u16string>{u"m1"}));
  EXPECT_EQ(theAppData.m_listPredefinedCombo.m_items, (std::vector<std::u16string>{u"c1", u"new combo"}));

  // This second run starts from the libraries the first run committed. With tab 91 shown, only the
  // macro entry is copied back.
  RunModal([&](TestKeyMap& d) {
    d.m_listMacro.SetItemText(d.m_listMacro.GetCount(), u"new macro");
    Click(91);
    Click(KM_OK);
  });
  EXPECT_EQ(theAppData.m_listPredefinedMacro.m_items, (std::vector<std::u16string>{u"m1", u"new macro"}));
}

TEST_F(KeyMapTest, CancelCloseBoxAndEscStoreNothing) {
  struct Case {
    const char* name;
    std::function<void(TestKeyMap&)> end;
  };
  const Case cases[] = {
      {"cancel", [&](TestKeyMap&) { Click(KM_CANCEL); }},
      {"close box", [&](TestKeyMap&) { Click(KM_CLOSE); }},
      {"escape", [&](TestKeyMap& d) { t::Key(d, VK_ESCAPE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(KEYMODE_MEDIA, 113);
    // The combo library is reset for each case, so the check of exactly one entry does not depend
    // on the cases before it.
    theAppData.m_listPredefinedCombo = ListOf({u"c1"});
    const int result = RunModal([&](TestKeyMap& d) {
      // Each case makes a power choice and adds a library entry before ending without OK. The
      // result must be IDCANCEL, and the stored assignment and the combo library must be
      // untouched.
      Click(96);
      Click(701);
      d.m_listCombo.SetItemText(d.m_listCombo.GetCount(), u"new combo");
      c.end(d);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(theAppData.m_nMode[Slot()], KEYMODE_MEDIA);
    EXPECT_EQ(theAppData.m_nHWCode[Slot()], 113);
    EXPECT_EQ(theAppData.m_listPredefinedCombo.GetCount(), 1);
  }
}

TEST_F(KeyMapTest, EnterNeverEndsTheScreen) {
  Store(KEYMODE_MEDIA, 113);
  const int result = RunModal([&](TestKeyMap& d) {
    // On the window, in the play-count edit and in the combination edit.
    t::Key(d, VK_RETURN);
    d.SelectPage(1);
    d.m_editValue.SetFocus();
    t::Key(d, VK_RETURN);
    d.m_editDelay.EnableWindow(true);
    d.m_editDelay.SetFocus();
    t::Key(d, VK_RETURN);
    // The inline edit while it renames an entry.
    d.m_bRenaming = 1;
    d.m_editInline.Show(true);
    d.m_editInline.EnableWindow(true);
    d.m_editInline.SetFocus();
    t::Key(d, VK_RETURN);
    d.m_bRenaming = 0;
    d.SelectPage(0);
    d.m_editCombo.SetFocus();
    t::Key(d, VK_RETURN);
    // The pump lets any close that Enter may have posted run before visibility is checked. Cancel
    // then ends the run, so the result is IDCANCEL.
    t::Pump();
    EXPECT_TRUE(d.IsWindowVisible());
    Click(KM_CANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(theAppData.m_nMode[Slot()], KEYMODE_MEDIA);
}

TEST_F(KeyMapTest, AKeyOutsideTheTablesStoresNothingOnOk) {
  // Key index 0 lies outside the key tables. OK then ends the run with IDCANCEL, and the whole
  // m_nMode array compares equal to the copy taken before.
  theAppData.m_nEditKeyIndex = 0;
  const auto before = theAppData.m_nMode;
  const int result = RunModal([&](TestKeyMap& d) {
    d.m_nSingleKey = 'A';
    Click(KM_OK);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(theAppData.m_nMode, before);
}

TEST_F(KeyMapTest, HalfOfADoubleClickDoesNothing) {
  ASSERT_TRUE(ShowScreen());
  Click(93);
  // A double click shows up while the click waits: the click drops.
  const std::uint32_t now = platform::GetTickCount();
  // The double click is queued 50 ms ahead on the fake clock, so it arrives during the click's
  // guard wait and the click is dropped, leaving m_nSelMedia at -1.
  services.QueueMessage(now + 50, WM_LBUTTONDBLCLK);
  Click(407);
  EXPECT_EQ(dlg->m_nSelMedia, -1);
  // Without one it acts, after the whole wait.
  const std::uint32_t before = platform::GetTickCount();
  Click(407);
  EXPECT_EQ(dlg->m_nSelMedia, 113);
  // With nothing queued, the click acts only after waiting at least CLICK_GUARD_MS on the fake
  // clock.
  EXPECT_GE(platform::GetTickCount() - before, CVellDialogKeyMapSettings::CLICK_GUARD_MS);
}

TEST_F(KeyMapTest, DoubleClickOnOkCommitsOnce) {
  Store(KEYMODE_NONE, 0);
  const int result = RunModal([&](TestKeyMap& d) {
    d.SelectPage(3);
    d.m_nSelMedia = 113;
    const POINT ok = d.Centre(KM_OK);
    // The second release arrives while the first waits, after the double click.
    const std::uint32_t now = platform::GetTickCount();
    // The double click at +20 and the second release at +30 both land inside the first click's
    // guard wait. The release callback changes the media choice to 112, so a second commit would
    // store 112. A stored 113 shows that OK committed only once.
    services.QueueMessage(now + 20, WM_LBUTTONDBLCLK);
    services.QueueMessage(now + 30, WM_LBUTTONUP, [&] {
      t::LeftUp(d, ok);
      d.m_nSelMedia = 112;  // a second commit would store this
    });
    t::LeftClick(d, ok);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(theAppData.m_nMode[Slot()], KEYMODE_MEDIA);
  EXPECT_EQ(theAppData.m_nHWCode[Slot()], 113);
}

}  // namespace
}  // namespace keymaptest
