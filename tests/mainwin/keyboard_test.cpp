// The main window and the screens it opens from the keyboard alone: the Tab
// order from the item tables, Shift+Tab and the wrap, the keyboard picture
// as one stop (its arrows, Home and End, a key pressed finding its key),
// Space and Enter, where the focus goes when a screen
// opens and closes, and the focus ring's pixels at scales 1 and 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/core/key_tables.h"
#include "app/core/skin_dialog.h"
#include "app/trigger/dialog_trigger.h"
#include "app/trigger/dialog_trigger_set.h"
#include "app/trigger/trigger_tables.h"
#include "platform/core/vkeys.h"
#include "platform/testing/accessible.h"
#include "platform/testing/xkb_keys.h"
#include "tests/app/focus_checks.h"
#include "tests/mainwin/main_fixture.h"

namespace maintest {
namespace {

using apptest::ExpectOrderOfClickTargets;
namespace xkb = platform::testing::xkb;

using Stop = CSkinDialog::FocusStop;

// The keys a test sends, on the path real keys take.
void Press(platform::Window& w, UINT vk, UINT mods = 0) {
  t::NativeKeyDown(w, vk, 0, mods);
  t::NativeKeyUp(w, vk, 0, mods);
  t::Pump();
}

Stop FocusNow(const CSkinDialog& dlg) { return {dlg.FocusedIndex(), dlg.FocusedTabStopChild()}; }

int FocusedId(const CSkinDialog& dlg) {
  const int i = dlg.FocusedIndex();
  return i < 0 ? -1 : dlg.m_skinItems[static_cast<std::size_t>(i)].m_nId;
}

bool InPicture(const CSkinDialog& dlg) {
  const int i = dlg.FocusedIndex();
  return i >= 0 && dlg.m_skinItems[static_cast<std::size_t>(i)].m_nSet == SKIN_PICTURE_SET;
}

// The virtual-key code of the key a picture's record stands for (0: none).
UINT KeyCodeOf(const CSkinDialog& dlg, const SkinItem& key) {
  const int code = dlg.PictureKeyCode(key);
  for (const KeyCodeWithDevice& k : DeviceKeyTable()) {
    if (k.hwCode == code) return static_cast<UINT>(k.keyCode & 0xFF);
  }
  return 0;
}

// Tabs until the record with `id` has the focus, as a keyboard user does: a
// key of the picture by Tab onto the picture, then that key pressed. False
// when a whole round does not reach it.
bool TabTo(CSkinDialog& dlg, int id) {
  const SkinItem* target = dlg.FindItem(id);
  const bool key = target && target->m_nSet == SKIN_PICTURE_SET;
  const auto there = [&] { return key ? InPicture(dlg) : FocusedId(dlg) == id; };
  const std::size_t n = dlg.FocusOrder().size();
  for (std::size_t i = 0; i <= n && !there(); ++i) Press(dlg, VK_TAB);
  if (key && there() && FocusedId(dlg) != id) Press(dlg, KeyCodeOf(dlg, *target));
  return FocusedId(dlg) == id;
}

// ---- the main window, its screens answered by the test ------------------------

TEST_F(MainWindowTest, TabVisitsEveryCommandAndThePictureOnceInReadingOrderAndWraps) {
  for (int type : {1, 11}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(Start(type));
    ExpectOrderOfClickTargets(*dlg, "main window");
    const std::vector<Stop> order = dlg->FocusOrder();
    // The first command has the focus as the window opens; the commands come
    // first, left to right, the picture of keys after them, the window's own
    // buttons last; the info panel where it reads among them.
    EXPECT_EQ(FocusedId(*dlg), ITEM_SAVE);
    EXPECT_EQ(order.front().index, dlg->FindItemById(ITEM_SAVE));
    EXPECT_EQ(std::count(order.begin(), order.end(), Stop{-1, 0}), 1) << "the info panel";
    const auto posOf = [&](int id) {
      return std::find(order.begin(), order.end(), Stop{dlg->FindItemById(id), -1}) - order.begin();
    };
    EXPECT_LT(posOf(ITEM_SAVE), posOf(ITEM_OPEN));
    EXPECT_LT(posOf(ITEM_COUNTER), posOf(ITEM_TRIGGER));
    // The keyboard picture is one stop, after the layer switch, 11 Tabs
    // from the first command, on its first key until another had the focus.
    EXPECT_EQ(posOf(ITEM_KEY_BASE + 1), 11);
    EXPECT_LT(posOf(ITEM_LANGUAGE), posOf(ITEM_KEY_BASE + 1));
    EXPECT_GT(posOf(ITEM_EXIT), posOf(ITEM_KEY_BASE + 1));
    const auto isKey = [&](const Stop& s) {
      return s.index >= 0 && dlg->m_skinItems[static_cast<std::size_t>(s.index)].m_nId > ITEM_KEY_BASE;
    };
    EXPECT_EQ(std::count_if(order.begin(), order.end(), isKey), 1);
    EXPECT_LE(order.size(), 16u) << "a Tab round";
    // Tab walks the order once round and wraps; Shift+Tab walks it back.
    std::vector<Stop> walked;
    for (std::size_t i = 0; i < order.size(); ++i) {
      Press(*dlg, VK_TAB);
      walked.push_back(FocusNow(*dlg));
    }
    std::vector<Stop> expected(order.begin() + 1, order.end());
    expected.push_back(order.front());
    EXPECT_EQ(walked, expected);
    Press(*dlg, VK_TAB, t::kModShift);
    EXPECT_EQ(FocusNow(*dlg), order.back());
    Press(*dlg, VK_TAB);
    EXPECT_EQ(FocusNow(*dlg), order.front());
    EXPECT_TRUE(dlg->FocusRingShown());
    dlg.reset();
    theAppData.m_hwi.__closeDev();
    system.Remove(keyboard);
  }
}

TEST_F(MainWindowTest, SpaceAndEnterPressTheFocusedItemAndEndNothing) {
  ASSERT_TRUE(Start(1));
  // Before the keyboard has shown where the focus is, Enter presses nothing.
  const std::string language = theAppData.m_strLanguage;
  dlg->SetFocusedIndex(dlg->FindItemById(ITEM_LANGUAGE));
  Press(*dlg, VK_RETURN);
  Press(*dlg, VK_SPACE);
  EXPECT_EQ(theAppData.m_strLanguage, language);
  EXPECT_FALSE(dlg->FocusRingShown());
  EXPECT_TRUE(dlg->IsWindowVisible());
  ASSERT_TRUE(TabTo(*dlg, ITEM_TRIGGER));
  Press(*dlg, VK_RETURN);
  EXPECT_EQ(dlg->screens, (std::vector<int>{ITEM_TRIGGER}));
  ASSERT_TRUE(TabTo(*dlg, ITEM_KEY_BASE + 32));
  Press(*dlg, VK_SPACE);
  EXPECT_EQ(dlg->editedKeys, (std::vector<int>{32}));
  EXPECT_EQ(FocusedId(*dlg), ITEM_KEY_BASE + 32) << "the focus stays on the item";
  // The language command: Enter acts, and the window stays open.
  ASSERT_TRUE(TabTo(*dlg, ITEM_LANGUAGE));
  Press(*dlg, VK_RETURN);
  EXPECT_EQ(theAppData.m_strLanguage, "en-US");
  EXPECT_TRUE(dlg->IsWindowVisible());
  // In the info panel Enter and Space are the panel's.
  const Stop panel{-1, 0};
  while (FocusNow(*dlg) != panel) Press(*dlg, VK_TAB);
  Press(*dlg, VK_RETURN);
  Press(*dlg, VK_SPACE);
  EXPECT_EQ(dlg->screens.size(), 2u);
  EXPECT_TRUE(dlg->IsWindowVisible());
}

TEST_F(MainWindowTest, ArrowsMoveToTheNeighbouringKey) {
  ASSERT_TRUE(Start(1));
  ASSERT_TRUE(TabTo(*dlg, ITEM_KEY_BASE + 32));
  const RECT from = dlg->Key(32).m_rect;
  struct Case {
    const char* name;
    UINT vk;
  };
  for (const Case& c : {Case{"right", VK_RIGHT}, Case{"left", VK_LEFT}, Case{"down", VK_DOWN}, Case{"up", VK_UP}}) {
    SCOPED_TRACE(c.name);
    dlg->SetFocusedIndex(dlg->FindItemById(ITEM_KEY_BASE + 32));
    Press(*dlg, c.vk);
    const int id = FocusedId(*dlg);
    ASSERT_GT(id, ITEM_KEY_BASE) << "a key";
    ASSERT_NE(id, ITEM_KEY_BASE + 32);
    const RECT to = dlg->Item(id).m_rect;
    const bool horizontal = c.vk == VK_LEFT || c.vk == VK_RIGHT;
    const int sign = (c.vk == VK_RIGHT || c.vk == VK_DOWN) ? 1 : -1;
    if (horizontal) {
      EXPECT_EQ(to.top, from.top) << "the same row";
      EXPECT_GT(sign * (to.left - from.left), 0);
    } else {
      EXPECT_GT(sign * (to.top - from.top), 0);
      EXPECT_TRUE(to.left < from.right && from.left < to.right) << "the key across from it";
    }
    // No other key lies between the two.
    for (int k = 1; k <= 82; ++k) {
      const RECT r = dlg->Key(k).m_rect;
      if (r == to || r == from) continue;
      if (horizontal && r.top == from.top) {
        EXPECT_FALSE(sign * (r.left - from.left) > 0 && sign * (to.left - r.left) > 0) << "key " << k;
      }
    }
  }
  // Arrows stay among the keys: from the first key of the top row left
  // moves nowhere.
  Press(*dlg, VK_HOME, t::kModCtrl);
  const int first = FocusedId(*dlg);
  ASSERT_EQ(first, ITEM_KEY_BASE + 1);
  Press(*dlg, VK_LEFT);
  EXPECT_EQ(FocusedId(*dlg), first);
}

std::u16string KeyName(const CSkinDialog& dlg) {
  const int i = dlg.FocusedIndex();
  return i < 0 ? u"" : SkinText(dlg.m_skinItems[static_cast<std::size_t>(i)].m_mapCaption, LANG_ENGLISH);
}

// The picture is one stop: 11 Tabs from the first command land on Esc,
// Right goes to F1 and Down from there to the digit row; Home and End keep
// to the row, with Ctrl to the picture's ends; at an edge the focus stays;
// Tab leaves and comes back to the key last focused; Enter presses it.
TEST_F(MainWindowTest, ThePictureIsOneStopMovedThroughByPosition) {
  ASSERT_TRUE(Start(1));
  for (int i = 0; i < 11; ++i) Press(*dlg, VK_TAB);
  EXPECT_EQ(KeyName(*dlg), u"Esc");
  Press(*dlg, VK_RIGHT);
  EXPECT_EQ(KeyName(*dlg), u"F1");
  Press(*dlg, VK_DOWN);
  const std::u16string digit = KeyName(*dlg);
  ASSERT_TRUE(InPicture(*dlg));
  EXPECT_TRUE(digit == u"1" || digit == u"2" || digit == u"~" || digit == u"`") << "the digit row";
  // The rows: Home and End to the row's ends, the picture's with Ctrl.
  const auto rowOf = [&] { return dlg->m_skinItems[static_cast<std::size_t>(dlg->FocusedIndex())].m_rect; };
  const RECT inDigits = rowOf();
  Press(*dlg, VK_END);
  const RECT rowEnd = rowOf();
  EXPECT_TRUE(rowEnd.top < inDigits.bottom && inDigits.top < rowEnd.bottom) << "the same row";
  EXPECT_GT(rowEnd.left, inDigits.left);
  Press(*dlg, VK_HOME);
  const RECT rowStart = rowOf();
  EXPECT_TRUE(rowStart.top < inDigits.bottom && inDigits.top < rowStart.bottom) << "the same row";
  EXPECT_LE(rowStart.left, inDigits.left);
  Press(*dlg, VK_LEFT);
  EXPECT_EQ(rowOf(), rowStart) << "at the edge the focus stays";
  Press(*dlg, VK_END, t::kModCtrl);
  const RECT last = rowOf();
  for (int k = 1; k <= 82; ++k) EXPECT_LE(dlg->Key(k).m_rect.top, last.top) << "the last row: key " << k;
  Press(*dlg, VK_DOWN);
  EXPECT_EQ(rowOf(), last) << "at the bottom edge the focus stays";
  Press(*dlg, VK_HOME, t::kModCtrl);
  EXPECT_EQ(KeyName(*dlg), u"Esc");
  Press(*dlg, VK_UP);
  EXPECT_EQ(KeyName(*dlg), u"Esc");
  // Each move is one focus event, heard as the key.
  Press(*dlg, VK_RIGHT);
  Press(*dlg, VK_RIGHT);
  const std::u16string f2 = KeyName(*dlg);
  EXPECT_EQ(f2, u"F2");
  // Out and back in: the key last focused.
  Press(*dlg, VK_TAB);
  EXPECT_FALSE(InPicture(*dlg));
  Press(*dlg, VK_TAB, t::kModShift);
  EXPECT_EQ(KeyName(*dlg), f2);
  Press(*dlg, VK_TAB, t::kModShift);
  EXPECT_EQ(FocusNow(*dlg).index, dlg->FocusOrder()[10].index) << "the stop before the picture";
  Press(*dlg, VK_TAB);
  EXPECT_EQ(KeyName(*dlg), f2);
  const std::size_t n = dlg->FocusOrder().size();
  for (std::size_t i = 0; i < n; ++i) Press(*dlg, VK_TAB);
  EXPECT_EQ(KeyName(*dlg), f2) << "a round later";
  Press(*dlg, VK_RETURN);
  EXPECT_EQ(dlg->editedKeys, (std::vector<int>{dlg->Item(FocusedId(*dlg)).m_nKeyIndex})) << "Enter as a click";
}

// In the picture a key pressed finds its key, by where it sits: Q's scan
// code finds Q whatever the desktop's layout calls it; a modifier finds
// itself when released alone, and still modifies otherwise; the focus keys
// keep their meaning; nothing opens or changes. Outside the picture a key
// moves nothing.
TEST_F(MainWindowTest, AKeyPressedInThePictureFindsItsKey) {
  ASSERT_TRUE(Start(1));
  const int editedBefore = theAppData.m_nEditKeyIndex;
  Press(*dlg, 'Q');
  EXPECT_EQ(FocusedId(*dlg), ITEM_SAVE) << "outside the picture";
  for (int i = 0; i < 11; ++i) Press(*dlg, VK_TAB);
  ASSERT_TRUE(InPicture(*dlg));
  // A French layout calls the key at Q's place "A": the place decides.
  t::NativeKeyDown(*dlg, 'A', xkb::kQ);
  t::NativeKeyUp(*dlg, 'A', xkb::kQ);
  t::Pump();
  EXPECT_EQ(KeyName(*dlg), u"Q");
  t::NativeKeyDown(*dlg, VK_F1, xkb::kF1);
  t::NativeKeyUp(*dlg, VK_F1, xkb::kF1);
  t::Pump();
  EXPECT_EQ(KeyName(*dlg), u"F1");
  // Shift alone finds the left Shift.
  t::NativeKeyDown(*dlg, VK_SHIFT, xkb::kLeftShift, t::kModShift);
  t::NativeKeyUp(*dlg, VK_SHIFT, xkb::kLeftShift);
  t::Pump();
  ASSERT_TRUE(InPicture(*dlg));
  EXPECT_EQ(KeyCodeOf(*dlg, dlg->m_skinItems[static_cast<std::size_t>(dlg->FocusedIndex())]), VK_LSHIFT);
  // Ctrl with a key: the key, not Ctrl.
  t::NativeKeyDown(*dlg, VK_CONTROL, xkb::kLeftCtrl, t::kModCtrl);
  t::NativeKeyDown(*dlg, 'A', xkb::kQ, t::kModCtrl);
  t::NativeKeyUp(*dlg, 'A', xkb::kQ, t::kModCtrl);
  t::NativeKeyUp(*dlg, VK_CONTROL, xkb::kLeftCtrl);
  t::Pump();
  EXPECT_EQ(KeyName(*dlg), u"Q");
  // Shift+Tab leaves the picture: Shift finds nothing as it is released.
  const Stop previous = dlg->FocusOrder()[10];
  t::NativeKeyDown(*dlg, VK_SHIFT, xkb::kLeftShift, t::kModShift);
  t::NativeKeyDown(*dlg, VK_TAB, xkb::kTab, t::kModShift);
  t::NativeKeyUp(*dlg, VK_TAB, xkb::kTab, t::kModShift);
  t::NativeKeyUp(*dlg, VK_SHIFT, xkb::kLeftShift);
  t::Pump();
  EXPECT_EQ(FocusNow(*dlg), previous);
  EXPECT_TRUE(dlg->screens.empty()) << "finding a key opens nothing";
  EXPECT_EQ(theAppData.m_nEditKeyIndex, editedBefore);
  EXPECT_TRUE(dlg->IsWindowVisible());
}

// ---- the focus ring ------------------------------------------------------------

// The ring at scale 1 and 2 around a light and a dark item: its pixels are
// there on all four sides, outside the item, and the item's own pixels
// (its text) are those of the window without the ring.
TEST_F(MainWindowTest, FocusRingIsDrawnAroundTheItemNeverOverIt) {
  struct Case {
    const char* name;
    int height;
    int id;
  };
  const Case cases[] = {
      {"scale 1, a command", 1080, ITEM_TRIGGER},
      {"scale 1, a key", 1080, ITEM_KEY_BASE + 32},
      {"scale 2, a command", 2160, ITEM_TRIGGER},
      {"scale 2, a key", 2160, ITEM_KEY_BASE + 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start(1, c.height));
    // The ring shown, on an item far from this one.
    ASSERT_TRUE(TabTo(*dlg, ITEM_OPEN));
    const platform::Picture without = t::Grab(*dlg);
    dlg->SetFocusedIndex(dlg->FindItemById(c.id));
    const platform::Picture with = t::Grab(*dlg);
    const RECT ring = dlg->FocusRingRect();
    const RECT item = dlg->Item(c.id).m_rect;
    ASSERT_FALSE(ring.IsEmpty());
    EXPECT_TRUE(ring.left < item.left && ring.top < item.top && ring.right > item.right && ring.bottom > item.bottom);
    // Every pixel inside the item's face as without the ring; white and
    // black bands on each side.
    const std::string png = t::TempPathOfThisProcess(std::string("focus-ring-") + std::to_string(c.height) + "-" +
                                                     std::to_string(c.id) + ".png");
    with.SavePng(png);
    if (const char* keep = std::getenv("KORVANE_FOCUS_RING_PNG_DIR")) {
      with.SavePng(std::string(keep) + "/focus-ring-" + std::to_string(c.height) + "-" + std::to_string(c.id) + ".png");
    }
    for (int y = item.top; y < item.bottom; ++y) {
      for (int x = item.left; x < item.right; ++x) {
        ASSERT_EQ(with.Pixel(x, y), without.Pixel(x, y)) << x << "," << y;
      }
    }
    const int midX = (item.left + item.right) / 2;
    const int midY = (item.top + item.bottom) / 2;
    for (POINT outer : {POINT{midX, ring.top}, POINT{midX, ring.bottom - 1}, POINT{ring.left, midY},
                        POINT{ring.right - 1, midY}}) {
      EXPECT_EQ(with.Pixel(outer.x, outer.y) & 0xFFFFFF, RGB(0, 0, 0)) << outer.x << "," << outer.y;
    }
    const int band = c.height == 2160 ? 2 : 1;
    for (POINT inner : {POINT{midX, ring.top + band}, POINT{midX, ring.bottom - 1 - band},
                        POINT{ring.left + band, midY}, POINT{ring.right - 1 - band, midY}}) {
      EXPECT_EQ(with.Pixel(inner.x, inner.y) & 0xFFFFFF, RGB(255, 255, 255)) << inner.x << "," << inner.y;
    }
    dlg.reset();
    theAppData.m_hwi.__closeDev();
    system.Remove(keyboard);
  }
}

// The focus taken by a control some other way (a click in it): the ring
// leaves the item it was on and goes round the control.
TEST_F(MainWindowTest, TheRingFollowsTheFocusIntoAControl) {
  ASSERT_TRUE(Start(1));
  ASSERT_TRUE(TabTo(*dlg, ITEM_OPEN));
  const RECT ring = dlg->FocusRingRect();
  const POINT inner{(ring.left + ring.right) / 2, ring.top + 1};
  ASSERT_EQ(t::Grab(*dlg).Pixel(inner.x, inner.y) & 0xFFFFFF, RGB(255, 255, 255));
  dlg->FocusTabStopChild(0);
  t::Pump();
  // What the window itself repainted: no paint of the whole window first.
  EXPECT_NE(t::Peek(*dlg).Pixel(inner.x, inner.y) & 0xFFFFFF, RGB(255, 255, 255)) << "the ring left the item";
  const RECT panel = dlg->InfoPanelRect();
  const RECT now = dlg->FocusRingRect();
  EXPECT_TRUE(now.left < panel.left && now.top < panel.top && now.right > panel.right && now.bottom > panel.bottom);
}

// ---- the real screens, opened and closed from the keyboard -----------------------

// Enter on the trigger command opens the trigger screen with the focus on
// its first command and the ring shown; Tab goes round its items; its Set
// command opens the value editor, whose arrows step the values; each
// screen that ends gives the focus back to the item that opened it.
TEST_F(DemoTest, ScreensOpenWithTheFocusAndGiveItBack) {
  DemoKeyboard demo(1);
  std::vector<std::string> seen;
  Drive([&](CVellDlg& main) {
    ASSERT_TRUE(TabTo(main, ITEM_TRIGGER));
    t::RunSoon([&] {
      ASSERT_TRUE(t::PumpUntil([] { return dynamic_cast<VellDialogTrigger*>(t::ModalWindow()) != nullptr; }));
      auto& trigger = *dynamic_cast<VellDialogTrigger*>(t::ModalWindow());
      t::PumpUntil([&] { return trigger.IsWindowVisible(); });
      seen.push_back("trigger");
      ExpectOrderOfClickTargets(trigger, "trigger");
      EXPECT_EQ(FocusedId(trigger), TRIGGER_ITEM_TRACK) << "the first command";
      EXPECT_TRUE(trigger.FocusRingShown()) << "opened from the keyboard";
      // A key picked with Space, then Set with Enter.
      ASSERT_TRUE(TabTo(trigger, ITEM_KEY_BASE + 32));
      Press(trigger, VK_SPACE);
      ASSERT_TRUE(TabTo(trigger, TRIGGER_ITEM_SET));
      t::RunSoon([&] {
        ASSERT_TRUE(t::PumpUntil([] { return dynamic_cast<VellDialogTriggerSet*>(t::ModalWindow()) != nullptr; }));
        auto& set = *dynamic_cast<VellDialogTriggerSet*>(t::ModalWindow());
        t::PumpUntil([&] { return set.IsWindowVisible(); });
        seen.push_back("trigger set");
        std::vector<apptest::NoStop> steps;  // passed by Tab: Up and Down on an edit step
        for (int id = TRIGGER_SET_UPPER_DOWN; id <= TRIGGER_SET_THRESHOLD_UP; ++id) steps.push_back({id, false});
        ExpectOrderOfClickTargets(set, "trigger set", steps);
        EXPECT_TRUE(t::PumpUntil([&] { return set.m_editUpper.HasFocus(); })) << "the first stop, the upper limit's edit";
        const KeyTrigger before = theAppData.m_triggerEdit;
        Press(set, VK_DOWN);
        EXPECT_TRUE(set.m_editUpper.HasFocus()) << "the focus stays";
        EXPECT_EQ(theAppData.m_triggerEdit.nUpper, before.nUpper - 1) << "Down stepped the upper limit";
        Press(set, VK_UP);
        EXPECT_EQ(theAppData.m_triggerEdit.nUpper, before.nUpper);
        Press(set, VK_RETURN);  // Enter in an edit ends nothing
        EXPECT_TRUE(set.IsWindowVisible());
        Press(set, VK_ESCAPE);
      });
      Press(trigger, VK_RETURN);
      EXPECT_EQ(FocusedId(trigger), TRIGGER_ITEM_SET) << "back on the item that opened the editor";
      EXPECT_TRUE(trigger.IsWindowVisible());
      Press(trigger, VK_ESCAPE);
    });
    Press(main, VK_RETURN);
    // As the toolkit reports it: the keyboard focus in the main window, whose
    // focus child is the item that opened the screen.
    std::u16string trigger;
    for (const platform::AccessibleItem& o : main.AccessibleItems()) {
      if (o.control < 0 && o.id == main.FindItemById(ITEM_TRIGGER)) trigger = o.name;
    }
    ASSERT_FALSE(trigger.empty());
    EXPECT_TRUE(t::PumpUntil([&] { return t::FocusChildName(main) == trigger; }))
        << "back on the item that opened the screen";
    Press(main, VK_TAB);
    EXPECT_EQ(FocusedId(main), ITEM_LANGUAGE) << "Tab goes on from there";
    services.AnswerMessageBox(IDNO);
    Press(main, VK_ESCAPE);  // the exit flow, as today
  });
  RunKorvane();
  ASSERT_TRUE(shown);
  EXPECT_EQ(seen, (std::vector<std::string>{"trigger", "trigger set"}));
}

}  // namespace
}  // namespace maintest
