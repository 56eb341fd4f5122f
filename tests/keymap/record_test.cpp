// Recording keys on the key-settings screen: real key events go through the
// program's key filter and the device library's hook to the screen, on the
// fake clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/app_data.h"
#include "app/core/keyboard.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "hwi/KeyboardHook.h"
#include "platform/core/hook.h"
#include "platform/core/vkeys.h"
#include "platform/testing/xkb_keys.h"
#include "tests/keymap/key_map_fixture.h"

namespace {

namespace t = platform::testing;
using Items = std::vector<std::u16string>;

namespace xkb = platform::testing::xkb;

// A key as the device reports it: the virtual key code paired with its scan code, so that Press
// and Release can send the key as a real event.
struct Letter {
  UINT vk;
  UINT scan;
};
// Seven letters, one more than the six keys a combination or an emulation keeps, so the seventh
// shows the limit.
constexpr Letter kLetters[] = {{'A', xkb::kA}, {'S', xkb::kS}, {'D', xkb::kD}, {'F', xkb::kF},
                               {'G', xkb::kG}, {'H', xkb::kH}, {'J', xkb::kJ}};

using keymaptest::RangeMax;
using keymaptest::TestKeyMap;

// Every test starts with one entry in each library: the combination "c1" with no keys, the macro
// "m1" and the emulation "e1". The macro and the emulation each hold one "old" item and settings
// that a recording must keep.
class RecordTest : public keymaptest::KeyMapTest {
 protected:
  RecordTest() {
    Open(1);
    // Key index 1 at level 0 is the slot that KeySlot(1, 0) names in the tests that commit with
    // OK.
    theAppData.m_nEditKeyIndex = 1;
    theAppData.m_nLevel = 0;
    AddEntry(theAppData.m_listPredefinedCombo, u"c1", CItemList());
    CItemList macro;
    // Play mode 1, 3 cycles, 40 ms and recorded intervals: the macro tests check that these
    // survive the start of a recording, which empties only the events.
    macro.m_nPlayMode = 1;
    macro.m_nCycles = 3;
    macro.m_nDelay = 40;
    macro.m_bIsAutoInterval = false;
    macro.SetItemText(0, u"old");
    AddEntry(theAppData.m_listPredefinedMacro, u"m1", macro);
    CItemList emu;
    // The 70 ms interval is checked after the last emulation case, once keys were recorded into
    // this entry.
    emu.m_nDelay = 70;
    emu.SetItemText(0, u"old");
    AddEntry(theAppData.m_listPredefinedEmu, u"e1", emu);
    // The key state is reset, so no key marked down by an earlier test counts as held here.
    platform::ResetKeyState();
  }
  ~RecordTest() override {
    // The screen is destroyed, if one was shown, and the hook is uninstalled, so a test that stops
    // mid-recording leaves no hook installed for the next.
    if (dlg) dlg->DestroyWindow();
    UninstallHook();
  }

  // Setting the text at index GetCount() adds a new item named `name`; the child made for it is
  // then replaced by `content`, with its settings and items.
  static void AddEntry(CItemList& library, const std::u16string& name, const CItemList& content) {
    library.SetItemText(library.GetCount(), name);
    library.m_children.back() = content;
  }

  // Only valid once Show (or ShowScreen) has set dlg.
  TestKeyMap& S() { return *dlg; }
  // Shows a fresh screen on `page`.
  void Show(int page = 1) {
    // On failure the ASSERT returns from Show only, so callers then fail through S() on no screen.
    ASSERT_TRUE(ShowScreen(page));
    t::Pump();
  }
  // Each action pumps afterwards, so whatever the click posted is handled before the test checks
  // it or sends the next event.
  void Click(int id) {
    t::LeftClick(S(), S().Centre(id));
    t::Pump();
  }
  // `repeat` marks the event as an auto-repeat, and `mods` carries the modifier state sent with
  // it.
  void Press(UINT vk, UINT scan, UINT mods = 0, bool repeat = false) {
    t::NativeKeyDown(S(), vk, scan, mods, repeat);
    t::Pump();
  }
  void Release(UINT vk, UINT scan, UINT mods = 0, bool repeat = false) {
    t::NativeKeyUp(S(), vk, scan, mods, repeat);
    t::Pump();
  }
  // A key struck now and held for `holdMs`.
  void Strike(UINT vk, UINT scan, std::uint32_t holdMs = 0) {
    Press(vk, scan);
    clock.Advance(holdMs);
    Release(vk, scan);
  }
  // A key event straight to the screen's handler, as the hook posts it.
  void HookKey(UINT vk, bool up) { S().OnHookKey(vk | (up ? HOOK_KEY_UP : 0), 0); }
  // The record button starts a recording, and the click on the tab ends it, so `keys` runs
  // entirely while recording.
  void RecordWith(int button, const std::function<void()>& keys) {
    Click(button);
    keys();
    EndByClick();
  }
  // A click on an item that does nothing else: the shown page's tab. (A
  // click on no item drags the screen and never reaches it.)
  void EndByClick() { Click(KM_TAB_FIRST + S().m_nPage - 1); }
};

TEST_F(RecordTest, MacroWithRecordedDelays) {
  Show(2);
  EXPECT_FALSE(platform::IsKeyboardHookInstalled());
  Click(KM_RECORD_MACRO);
  EXPECT_TRUE(S().m_bRecordMacro);
  EXPECT_TRUE(platform::IsKeyboardHookInstalled());
  EXPECT_TRUE(S().Item(KM_RECORD_MACRO).m_bSelected);
  EXPECT_TRUE(S().Item(KM_STOP_REC_MACRO).m_bVisible);
  EXPECT_FALSE(S().Item(KM_START_REC_MACRO).m_bVisible);
  // Starting keeps the play settings and empties the events.
  EXPECT_TRUE(S().m_listMacroEvents.m_items.empty());
  EXPECT_EQ(S().m_listMacroEvents.m_nPlayMode, 1);
  EXPECT_EQ(S().m_listMacroEvents.m_nCycles, 3);
  EXPECT_EQ(S().m_listMacroEvents.m_nDelay, 40);
  EXPECT_FALSE(S().m_listMacroEvents.m_bIsAutoInterval);
  // The scroll range is 8 here, with the event list emptied.
  EXPECT_EQ(RangeMax(S().m_scrollContent), 8);

  // Trace: A down at 0 and up at 120, B down 80 ms later and up after a 150 ms hold, so the delays
  // read 120, 80 and 150.
  Press('A', xkb::kA);  // at 0
  clock.Advance(120);
  Release('A', xkb::kA);
  clock.Advance(80);
  Press('B', xkb::kB);
  clock.Advance(150);
  Release('B', xkb::kB);
  EndByClick();

  // No time passes before the ending click, yet a closing "<50 ms>" follows the last event.
  const Items expected{u"A Down", u"<120 ms>", u"A UP", u"<80 ms>", u"B Down", u"<150 ms>", u"B UP", u"<50 ms>"};
  EXPECT_EQ(S().m_listMacroEvents.m_items, expected);
  EXPECT_FALSE(S().m_bRecordMacro);
  EXPECT_FALSE(platform::IsKeyboardHookInstalled());
  EXPECT_FALSE(S().Item(KM_RECORD_MACRO).m_bSelected);
  EXPECT_FALSE(S().Item(KM_STOP_REC_MACRO).m_bVisible);
  EXPECT_TRUE(S().Item(KM_START_REC_MACRO).m_bVisible);
  // The library entry holds what the screen shows.
  EXPECT_EQ(S().m_listMacro.m_children[0].m_items, expected);
  // With eight items listed, the range grows from 8 to 8 + 9 - 1 = 16.
  EXPECT_EQ(RangeMax(S().m_scrollContent), 8 + 9 - 1);
}

TEST_F(RecordTest, MacroDelaysAndLimits) {
  struct Case {
    const char* name;
    bool automatic;
    std::function<void()> keys;
    Items expected;
  };
  // In the automatic case only the events are kept. The repeat cases add 500 + 30 + 30 = 560 ms of
  // hold. A press during a repeat counts from A's press, 500 + 100 = 600. 70000 ms is clamped to
  // 65535. A release with no recorded press is dropped, and the press after it gets no leading
  // delay, although 400 ms passed.
  const Case cases[] = {
      {"automatic delay: the key events only", true,
       [this] {
         Strike('A', xkb::kA, 120);
         clock.Advance(80);
         Strike('B', xkb::kB, 150);
       },
       {u"A Down", u"A UP", u"B Down", u"B UP"}},
      {"auto-repeat records nothing: the delay is the whole hold", false,
       [this] {
         Press('A', xkb::kA);
         clock.Advance(500);
         Release('A', xkb::kA, 0, true);
         Press('A', xkb::kA, 0, true);
         clock.Advance(30);
         Release('A', xkb::kA, 0, true);
         Press('A', xkb::kA, 0, true);
         clock.Advance(30);
         Release('A', xkb::kA);
       },
       {u"A Down", u"<560 ms>", u"A UP", u"<50 ms>"}},
      {"auto-repeat as presses alone: the same", false,
       [this] {
         Press('A', xkb::kA);
         clock.Advance(500);
         Press('A', xkb::kA);
         clock.Advance(30);
         Press('A', xkb::kA);
         clock.Advance(30);
         Release('A', xkb::kA);
       },
       {u"A Down", u"<560 ms>", u"A UP", u"<50 ms>"}},
      {"a key pressed while another repeats: its delay counts from that one's press", false,
       [this] {
         Press('A', xkb::kA);
         clock.Advance(500);
         Press('A', xkb::kA, 0, true);
         clock.Advance(100);
         Press('B', xkb::kB);
         clock.Advance(20);
         Release('B', xkb::kB);
         clock.Advance(10);
         Release('A', xkb::kA);
       },
       {u"A Down", u"<600 ms>", u"B Down", u"<20 ms>", u"B UP", u"<10 ms>", u"A UP", u"<50 ms>"}},
      {"a delay over 65.535 s is 65535", false, [this] { Strike('A', xkb::kA, 70000); },
       {u"A Down", u"<65535 ms>", u"A UP", u"<50 ms>"}},
      {"the release of a key held before: no delay first", false,
       [this] {
         clock.Advance(300);
         Release('C', xkb::kC);
         clock.Advance(100);
         Strike('B', xkb::kB, 10);
       },
       {u"B Down", u"<10 ms>", u"B UP", u"<50 ms>"}},
      {"nothing recorded: no closing delay", false, [] {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    theAppData.m_listPredefinedMacro.m_children[0].m_bIsAutoInterval = c.automatic;
    Show(2);
    RecordWith(KM_RECORD_MACRO, [&] { c.keys(); });
    EXPECT_EQ(S().m_listMacroEvents.m_items, c.expected);
    EXPECT_EQ(S().m_listMacroEvents.m_bIsAutoInterval, c.automatic);
  }
}

// Each stroke is two events, 5 ms apart. 450 strokes with recorded delays would give 1800 events
// and their delays; the list stops at 799 items, which is 400 events and 399 delays, so item 799
// is the 400th event, an "A UP". In automatic mode, 850 strokes give 1700 events, cut at 1600 (800
// strokes), which also ends on "A UP".
TEST_F(RecordTest, MacroLimits) {
  struct Case {
    const char* name;
    bool automatic;
    int strokes;
    int expectedCount;
    std::u16string last;
  };
  // Recorded delays: events and delays alternate up to 799 items, the last
  // an event, and no closing delay fits. Automatic: 1600 events.
  const Case cases[] = {
      {"recorded delays", false, 450, 799, u"A UP"},
      {"automatic delay", true, 850, 1600, u"A UP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    theAppData.m_listPredefinedMacro.m_children[0].m_bIsAutoInterval = c.automatic;
    Show(2);
    RecordWith(KM_RECORD_MACRO, [&] {
      for (int i = 0; i < c.strokes; ++i) {
        clock.Advance(5);
        HookKey('A', false);
        clock.Advance(5);
        HookKey('A', true);
      }
    });
    // ASSERT, so that back() below is never read from an empty list.
    ASSERT_EQ(S().m_listMacroEvents.GetCount(), c.expectedCount);
    EXPECT_EQ(S().m_listMacroEvents.m_items.back(), c.last);
  }
}

TEST_F(RecordTest, CombinationAndEmulationKeys) {
  struct Case {
    const char* name;
    int page;
    bool single;  // page 1 radio
    int button;
    std::function<void()> keys;
    Items expected;
  };
  // A held until it repeats and then released gives one "A", and the strike after it gives a
  // second.
  const auto aHeldThenAgain = [this] {
    Press('A', xkb::kA);
    Release('A', xkb::kA, 0, true);
    Press('A', xkb::kA, 0, true);
    Release('A', xkb::kA);
    Strike('A', xkb::kA);
  };
  // Ctrl and Alt held, X held until it repeats (as presses alone).
  const auto ctrlAltXHeld = [this] {
    Press(VK_CONTROL, xkb::kLeftCtrl, t::kModCtrl);
    Press(VK_MENU, xkb::kLeftAlt, t::kModCtrl | t::kModAlt);
    for (int i = 0; i < 4; ++i) Press('X', xkb::kX, t::kModCtrl | t::kModAlt);
  };
  const auto sevenKeys = [this] {
    for (const Letter& l : kLetters) Strike(l.vk, l.scan);
  };
  const Case cases[] = {
      {"combination: a held key twice", 1, false, KM_RECORD_COMBO, aHeldThenAgain, {u"A", u"A"}},
      {"combination: held keys once each", 1, false, KM_RECORD_COMBO, ctrlAltXHeld, {u"LCTRL", u"LALT", u"X"}},
      {"combination: six keys at most", 1, false, KM_RECORD_COMBO, sevenKeys,
       {u"A", u"S", u"D", u"F", u"G", u"H"}},
      {"combination: left Shift by its side", 1, false, KM_RECORD_COMBO,
       [this] { Strike(VK_SHIFT, xkb::kLeftShift); }, {u"LSHIFT"}},
      {"combination: a Shift whose event does not tell its side", 1, false, KM_RECORD_COMBO,
       [this] {
         // A generic VK_SHIFT reaches the handler, which records RSHIFT only by looking at the key
         // state this event set.
         platform::KeyEvent right;
         right.vk = VK_RSHIFT;
         platform::FeedKeyEvent(right);  // the key state says which one is down
         HookKey(VK_SHIFT, false);
       },
       {u"RSHIFT"}},
      {"emulation: presses only, a held key once", 3, true, KM_RECORD_EMU, aHeldThenAgain, {u"A", u"A"}},
      {"emulation: six keys at most", 3, true, KM_RECORD_EMU, sevenKeys, {u"A", u"S", u"D", u"F", u"G", u"H"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.page);
    // Cases on page 1 that record a combination switch to the Combo radio first; emulation cases
    // are on page 3 and need no radio.
    if (!c.single) Click(KM_COMBO);
    RecordWith(c.button, [&] { c.keys(); });
    // Page 1 means the combination lists, and any other page the emulation lists.
    const CItemList& content = c.page == 1 ? S().m_listComboKeys : S().m_listEmuKeys;
    const CItemList& library = c.page == 1 ? S().m_listCombo : S().m_listEmu;
    EXPECT_EQ(content.m_items, c.expected);
    EXPECT_EQ(library.m_children[0].m_items, c.expected) << "written back into the entry";
    EXPECT_FALSE(platform::IsKeyboardHookInstalled());
  }
  // After the loop, the screen is the one from the last emulation case.
  EXPECT_EQ(S().m_listEmuKeys.m_nDelay, 70) << "the emulation keeps its interval";
}

TEST_F(RecordTest, CombinationShowsEachKeyAsItArrives) {
  Show(1);
  Click(KM_COMBO);
  Click(KM_RECORD_COMBO);
  Press(VK_CONTROL, xkb::kLeftCtrl, t::kModCtrl);
  // The edit box is updated on each key, joined by " + ", and keeps its text after the recording
  // ends.
  EXPECT_EQ(S().m_editCombo.GetText(), u"LCTRL");
  Press('A', xkb::kA, t::kModCtrl);
  EXPECT_EQ(S().m_editCombo.GetText(), u"LCTRL + A");
  EndByClick();
  EXPECT_EQ(S().m_editCombo.GetText(), u"LCTRL + A");
}

TEST_F(RecordTest, SingleKey) {
  struct Case {
    const char* name;
    UINT vk;
    UINT scan;
    UINT mods;
    int expected;
  };
  // The keypad Enter is VK_RETURN with 0x100 added (0x10D), which keeps it apart from the main
  // Enter (0x0D). The left Shift is stored as VK_LSHIFT (0xA0), not as the generic VK_SHIFT.
  const Case cases[] = {
      {"main Enter", VK_RETURN, xkb::kEnter, 0, 0x0D},
      {"keypad Enter", VK_RETURN, xkb::kKeypadEnter, t::kModKeypad, 0x10D},
      {"left Shift", VK_SHIFT, xkb::kLeftShift, t::kModShift, 0xA0},
      {"A", 'A', xkb::kA, 0, 'A'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(1);
    RecordWith(KM_RECORD_SINGLE, [&] {
      Press(c.vk, c.scan, c.mods);
      Release(c.vk, c.scan);
    });
    EXPECT_EQ(S().m_nSingleKey, c.expected);
  }
  // Keys that have a device code never raise a box.
  EXPECT_TRUE(services.MessageBoxes().empty());
}

TEST_F(RecordTest, SingleKeyWithoutDeviceCodeRaisesOneBoxAtATime) {
  Show(1);
  Click(KM_RECORD_SINGLE);
  int boxes = 0;
  // While the box is open, a letter still sets the single key, and a second Hangul press raises no
  // second box: boxes stays at 1.
  services.onMessageBox = [&](const platform::MessageBoxRequest&) {
    ++boxes;
    // Keys still come while the box is open: they set the key, no box.
    Press('A', xkb::kA);
    EXPECT_EQ(S().m_nSingleKey, 'A');
    Press(VK_HANGUL, xkb::kHangul);
    return IDOK;
  };
  Press(VK_HANGUL, xkb::kHangul);
  EXPECT_EQ(boxes, 1);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  // The expected text ends with the first entry of m_deviceToCode.
  const int back = theAppData.m_deviceToCode[0];
  const std::string text = "a=21, b=0, c=" + std::to_string(back);
  EXPECT_EQ(services.MessageBoxes()[0].text, std::u16string(text.begin(), text.end()));
  EXPECT_TRUE(platform::IsKeyboardHookInstalled()) << "the box does not end the recording";
  EndByClick();
  EXPECT_FALSE(platform::IsKeyboardHookInstalled());
}

TEST_F(RecordTest, WhatStartsAndWhatEndsARecording) {
  Show(1);
  Click(KM_COMBO);
  // With the Combo radio on, the single-key button starts nothing, and the reverse holds below.
  Click(KM_RECORD_SINGLE);  // Combo radio on: only a repaint
  EXPECT_FALSE(S().m_bRecordSingle);
  Click(KM_SINGLE);
  Click(KM_RECORD_COMBO);  // Single radio on
  EXPECT_FALSE(S().m_bRecordCombo);

  Click(KM_RECORD_SINGLE);
  // Of the two virtual radios, only KM_VIRTUAL_COMBO ends a single-key recording.
  Click(KM_VIRTUAL_SINGLE);  // does not end a single-key recording
  EXPECT_TRUE(S().m_bRecordSingle);
  Click(KM_VIRTUAL_COMBO);
  EXPECT_FALSE(S().m_bRecordSingle);

  // After Clear, the fresh screen has no combination entry, and the record button does nothing.
  theAppData.m_listPredefinedCombo.Clear();
  Show(1);
  Click(KM_COMBO);
  Click(KM_RECORD_COMBO);  // an empty combination library: nothing
  EXPECT_FALSE(S().m_bRecordCombo);
  EXPECT_FALSE(platform::IsKeyboardHookInstalled());
}

TEST_F(RecordTest, OkWhileRecordingACombinationCommits) {
  int result = 0;
  auto screen = std::make_unique<TestKeyMap>();
  result = RunModal(*screen, [&] {
    t::LeftClick(*screen, screen->Centre(KM_COMBO));
    t::LeftClick(*screen, screen->Centre(KM_RECORD_COMBO));
    t::NativeKeyDown(*screen, 'A', xkb::kA);
    t::NativeKeyDown(*screen, 'B', xkb::kB);
    t::Pump();
    t::LeftClick(*screen, screen->Centre(KM_OK));
  });
  EXPECT_EQ(result, IDOK);
  // Slot (1, 0) matches the key index and level set in the fixture's constructor.
  const auto slot = static_cast<std::size_t>(KeySlot(1, 0));
  EXPECT_EQ(theAppData.m_nMode[slot], KEYMODE_COMBO);
  // OK during a combination recording ends it and commits: the slot becomes a combination of the
  // recorded keys, written both to the slot and to the library entry.
  EXPECT_EQ(theAppData.m_listComboKey[slot].m_items, (Items{u"A", u"B"}));
  EXPECT_EQ(theAppData.m_listPredefinedCombo.m_children[0].m_items, (Items{u"A", u"B"}));
  EXPECT_FALSE(platform::IsKeyboardHookInstalled());
}

TEST_F(RecordTest, OkWhileRecordingAMacroOnlyEndsTheRecording) {
  const int mode = theAppData.m_nMode[static_cast<std::size_t>(KeySlot(1, 0))];
  Show(2);
  Click(KM_RECORD_MACRO);
  Strike('A', xkb::kA, 20);
  // For a macro, OK only ends the recording: the closing 50 ms is added, and the mode stays as it
  // was.
  Click(KM_OK);
  EXPECT_FALSE(S().m_bRecordMacro);
  EXPECT_FALSE(platform::IsKeyboardHookInstalled());
  EXPECT_TRUE(S().IsWindowVisible()) << "the screen stays open";
  EXPECT_EQ(S().m_listMacroEvents.m_items, (Items{u"A Down", u"<20 ms>", u"A UP", u"<50 ms>"}));
  EXPECT_EQ(theAppData.m_nMode[static_cast<std::size_t>(KeySlot(1, 0))], mode) << "nothing committed";
}

TEST_F(RecordTest, TheHookGoesWithTheScreenAndNothingIsStored) {
  const CItemList before = theAppData.m_listPredefinedMacro;
  const int mode = theAppData.m_nMode[static_cast<std::size_t>(KeySlot(1, 0))];
  auto screen = std::make_unique<TestKeyMap>();
  bool recording = false;
  const int result = RunModal(*screen, [&] {
    // KM_TAB_FIRST + 1 is page 2's tab, where the macro is.
    t::LeftClick(*screen, screen->Centre(KM_TAB_FIRST + 1));
    t::LeftClick(*screen, screen->Centre(KM_RECORD_MACRO));
    recording = platform::IsKeyboardHookInstalled();
    t::NativeKeyDown(*screen, 'A', xkb::kA);
    t::Pump();
    // QuitAll ends the modal run with -1. The hook must go, the recording flag must be off, and
    // neither the library entry nor the slot mode may change.
    platform::QuitAll();  // the keyboard was unplugged
  });
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(recording);
  EXPECT_FALSE(platform::IsKeyboardHookInstalled());
  EXPECT_FALSE(screen->m_bRecordMacro);
  EXPECT_EQ(theAppData.m_listPredefinedMacro.m_children[0].m_items, before.m_children[0].m_items);
  EXPECT_EQ(theAppData.m_nMode[static_cast<std::size_t>(KeySlot(1, 0))], mode);

  // A screen that goes without its modal run takes the hook with it too.
  platform::ResetQuit();
  Show(2);
  Click(KM_RECORD_MACRO);
  ASSERT_TRUE(platform::IsKeyboardHookInstalled());
  // Destroying the screen without a modal run removes the hook too.
  S().DestroyWindow();
  EXPECT_FALSE(platform::IsKeyboardHookInstalled());
}

// While a recording runs, Tab is a key like any other: it is recorded and
// moves no focus; the click on the screen still ends the recording.
TEST_F(RecordTest, TabIsRecordedAndMovesNoFocus) {
  Show(1);
  Click(KM_COMBO);
  Click(KM_RECORD_COMBO);
  ASSERT_TRUE(platform::IsKeyboardHookInstalled());
  // The focus is taken with the hook installed, before the first Tab.
  const int focused = S().FocusedIndex();
  Strike(VK_TAB, xkb::kTab);
  // Shift+Tab, which would move the focus back, is also recorded as a plain "TAB".
  Press(VK_TAB, xkb::kTab, t::kModShift);
  EXPECT_EQ(S().FocusedIndex(), focused);
  EndByClick();
  EXPECT_FALSE(platform::IsKeyboardHookInstalled());
  EXPECT_EQ(S().m_listComboKeys.m_items, (Items{u"TAB", u"TAB"}));
  // Not recording, Tab moves the focus again.
  Strike(VK_TAB, xkb::kTab);
  // The ending click was on the first tab, so Tab now moves the focus off that tab.
  EXPECT_NE(S().FocusedIndex(), S().FindItem(KM_TAB_FIRST));
}

}  // namespace
