// The virtual keyboard: picking one key or a combination, the click guard
// and the double click, the buttons and the title, the status line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/app_data.h"
#include "app/keymap/dialog_virtual.h"
#include "app/keymap/virtual_keyboard_layout.h"
#include "platform/core/vkeys.h"
#include "platform/testing/xkb_keys.h"
#include "tests/keymap/key_map_fixture.h"

namespace {

using keymaptest::CentreOf;
namespace t = platform::testing;

// HWCodes the tests click; each must have a key item in the dialog, since Key and KeyCentre look
// them up with FindKeyItem.
constexpr int kA = 43, kS = 44, kB = 60, kLCtrl = 67, kLShift = 55;

class Virtual : public VellDialogVirtual {
 public:
  // The mode is set before any window exists, so the dialog is built for it. The status test also
  // uses 3, a mode neither single nor combo.
  explicit Virtual(int mode) { m_nMode = mode; }
  using VellDialogVirtual::m_editStatus;

  // Client-area centre of the record with that id, used to click buttons such as VIRTUAL_ITEM_OK.
  POINT Centre(int id) { return CentreOf(FindItem(id)->m_rect); }
  POINT KeyCentre(int hwCode) { return CentreOf(Key(hwCode).m_rect); }
  // Precondition: hwCode has a key item, because the index from FindKeyItem is used directly.
  const SkinItem& Key(int hwCode) const { return m_skinItems[static_cast<std::size_t>(FindKeyItem(hwCode))]; }
  // HWCodes of the keys shown picked, in record order.
  std::vector<int> Picked() const {
    std::vector<int> out;
    for (const SkinItem& item : m_skinItems) {
      // Buttons, title and texts are left out by their ids, so only keys can appear here.
      if (IsVirtualKeyId(item.m_nId) && item.m_bSelected) out.push_back(item.m_nKeyIndex);
    }
    return out;
  }
  // OnNcHitTest takes screen coordinates, so the client point is converted first.
  int HitAt(POINT client) {
    ClientToScreen(&client);
    return OnNcHitTest(client);
  }
};

class VirtualTest : public keymaptest::ScreenTest {
 protected:
  // Copies every slot, including the zeros after the count, so a combo of three reads, for
  // example, {kLCtrl, kA, kB, 0, 0, 0}.
  std::vector<int> Combo() const {
    return {theAppData.m_nVirtualKeyCombo.begin(), theAppData.m_nVirtualKeyCombo.end()};
  }
};

TEST_F(VirtualTest, TableHoldsEveryKeyOnceWithConsecutiveIds) {
  std::vector<SkinItem> items(VIRTUAL_ITEM_COUNT);
  FillVirtualKeyboardItems(items.data(), VIRTUAL_ITEM_COUNT);
  for (int n = 0; n < VIRTUAL_KEY_COUNT; ++n) {
    const SkinItem& item = items[static_cast<std::size_t>(VIRTUAL_FIRST_KEY_RECORD + n)];
    EXPECT_EQ(item.m_nId, VIRTUAL_KEY_FIRST_ID + n);
    // Only keys of a keyboard: no power, media, mouse or function code.
    const int c = item.m_nKeyIndex;
    // Allowed codes are 1..74, 78..107, 204 and 210..218. The streamed n names the failing
    // position.
    EXPECT_TRUE((c >= 1 && c <= 74) || (c >= 78 && c <= 107) || c == 204 || (c >= 210 && c <= 218)) << n;
  }
  // Fixed rectangles pin where the table places Esc and KP+.
  EXPECT_EQ(items[6].m_rect, (RECT{51, 100, 102, 150}));      // Esc
  EXPECT_EQ(items[118].m_rect, (RECT{1149, 202, 1200, 303}));  // KP+
  EXPECT_EQ(items[119].m_nKeyIndex, 107);                       // KPEnter
}

// The stored key opens picked, and a click moves the pick and stores it at once. Clicking the
// picked key again clears it to 0, and OK keeps that 0 rather than the kA it opened with.
TEST_F(VirtualTest, SingleKeyPickedAndUnpicked) {
  theAppData.m_nVirtualKeySingle = kA;
  Virtual dlg(VIRTUAL_MODE_SINGLE);
  const int result = RunModal(dlg, [&] {
    EXPECT_EQ(dlg.Picked(), std::vector<int>{kA});
    EXPECT_EQ(dlg.m_editStatus.GetText(), u"Single:" + Name(kA));
    t::LeftClick(dlg, dlg.KeyCentre(kS));
    EXPECT_EQ(dlg.Picked(), std::vector<int>{kS});
    EXPECT_EQ(theAppData.m_nVirtualKeySingle, kS);
    t::LeftClick(dlg, dlg.KeyCentre(kS));
    EXPECT_TRUE(dlg.Picked().empty());
    EXPECT_EQ(theAppData.m_nVirtualKeySingle, 0);
    // The status line is rewritten in painting, as the rewrite test below shows, so the window is
    // painted before the text is read.
    dlg.UpdateWindow();
    EXPECT_EQ(dlg.m_editStatus.GetText(), u"Single:-- --");
    t::LeftClick(dlg, dlg.Centre(VIRTUAL_ITEM_OK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(theAppData.m_nVirtualKeySingle, 0);
}

TEST_F(VirtualTest, SingleKeyWithoutKeyItemPreselectsNothing) {
  // None of these codes has a key item, so nothing is picked, yet the status still shows Name of
  // the code.
  for (int single : {-1, 0, 110}) {  // none, nothing, a media key
    theAppData.m_nVirtualKeySingle = single;
    Virtual dlg(VIRTUAL_MODE_SINGLE);
    ASSERT_TRUE(t::Show(dlg));
    EXPECT_TRUE(dlg.Picked().empty()) << single;
    EXPECT_EQ(dlg.m_editStatus.GetText(), u"Single:" + Name(single)) << single;
  }
}

// Combo mode clears the stored combo to six zeros and a count of 0 on opening.
TEST_F(VirtualTest, ComboOpensEmptyAndKeepsThePickOrder) {
  theAppData.m_nVirtualKeyCombo = {1, 2, 3, 4, 5, 6};
  theAppData.m_nVirtualKeyComboCount = 6;
  Virtual dlg(VIRTUAL_MODE_COMBO);
  ASSERT_TRUE(t::Show(dlg));
  EXPECT_EQ(theAppData.m_nVirtualKeyComboCount, 0);
  EXPECT_EQ(Combo(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(dlg.m_editStatus.GetText(), u"Combo:-- --");

  for (int code : {kLCtrl, kLShift, kA, kB}) t::LeftClick(dlg, dlg.KeyCentre(code));
  // Clicking kLShift again unpicks it, and the keys after it move up: {kLCtrl, kLShift, kA, kB}
  // becomes {kLCtrl, kA, kB}, with a count of 3.
  t::LeftClick(dlg, dlg.KeyCentre(kLShift));
  EXPECT_EQ(Combo(), (std::vector<int>{kLCtrl, kA, kB, 0, 0, 0}));
  EXPECT_EQ(theAppData.m_nVirtualKeyComboCount, 3);
  dlg.UpdateWindow();
  EXPECT_EQ(dlg.m_editStatus.GetText(), u"Combo:" + Name(kLCtrl) + u"+" + Name(kA) + u"+" + Name(kB));
}

// The combo has six slots; a seventh click changes neither the slots nor the count, and kA stays
// unpicked.
TEST_F(VirtualTest, SeventhKeyIsRefused) {
  Virtual dlg(VIRTUAL_MODE_COMBO);
  ASSERT_TRUE(t::Show(dlg));
  const std::vector<int> six{15, 16, 17, 18, 19, 20};
  for (int code : six) t::LeftClick(dlg, dlg.KeyCentre(code));
  t::LeftClick(dlg, dlg.KeyCentre(kA));
  EXPECT_EQ(Combo(), six);
  EXPECT_EQ(theAppData.m_nVirtualKeyComboCount, 6);
  EXPECT_FALSE(dlg.Key(kA).m_bSelected);
}

TEST_F(VirtualTest, EveryKeyIsPickedByAClick) {
  Virtual dlg(VIRTUAL_MODE_SINGLE);
  theAppData.m_nVirtualKeySingle = -1;
  ASSERT_TRUE(t::Show(dlg));
  // Each click moves the single pick, so after every click exactly one key is picked and it is the
  // one stored.
  for (const VirtualKey& key : VirtualKeyTable()) {
    t::LeftClick(dlg, dlg.KeyCentre(key.hwCode));
    EXPECT_EQ(theAppData.m_nVirtualKeySingle, key.hwCode);
    EXPECT_EQ(dlg.Picked(), std::vector<int>{key.hwCode});
  }
}

// The keys are one Tab stop, entered on the first key; in it a key pressed
// on the keyboard goes to its own key by where it sits (the scan code), and
// Enter picks it as a click does. A modifier released alone finds itself.
TEST_F(VirtualTest, TheKeysAreOneStopAndAKeyPressedFindsItsKey) {
  theAppData.m_nVirtualKeySingle = -1;
  Virtual dlg(VIRTUAL_MODE_SINGLE);
  ASSERT_TRUE(t::Show(dlg));
  // Counts focus stops that are key records; stops with a negative index have no record. The count
  // must stay 1.
  const auto keyStops = [&] {
    int n = 0;
    for (const CSkinDialog::FocusStop& s : dlg.FocusOrder()) {
      n += s.index >= 0 && IsVirtualKeyId(dlg.m_skinItems[static_cast<std::size_t>(s.index)].m_nId);
    }
    return n;
  };
  EXPECT_EQ(keyStops(), 1);
  const auto focusedCode = [&] {
    const int i = dlg.FocusedIndex();
    return i < 0 ? -1 : dlg.m_skinItems[static_cast<std::size_t>(i)].m_nKeyIndex;
  };
  // Presses Tab, at most ten times, until a record with a positive key index has the focus.
  for (int i = 0; i < 10 && focusedCode() <= 0; ++i) t::Key(dlg, VK_TAB);
  ASSERT_GT(focusedCode(), 0) << "Tab reaches the keys";
  // The virtual key is 'Q' but the scan code is that of S, so the focus landing on kS shows that
  // the position decides.
  t::NativeKeyDown(dlg, 'Q', platform::testing::xkb::kS);
  t::NativeKeyUp(dlg, 'Q', platform::testing::xkb::kS);
  t::Pump();
  EXPECT_EQ(focusedCode(), kS) << "by the scan code";
  EXPECT_TRUE(dlg.Picked().empty()) << "finding a key picks nothing";
  t::Key(dlg, VK_RETURN);
  EXPECT_EQ(dlg.Picked(), std::vector<int>{kS});
  // Left Shift pressed and released with nothing else moves the focus to kLShift, and the keys are
  // still one stop.
  t::NativeKeyDown(dlg, VK_SHIFT, platform::testing::xkb::kLeftShift, t::kModShift);
  t::NativeKeyUp(dlg, VK_SHIFT, platform::testing::xkb::kLeftShift);
  t::Pump();
  EXPECT_EQ(focusedCode(), kLShift);
  EXPECT_EQ(keyStops(), 1);
}

TEST_F(VirtualTest, ClickActsOnlyAfterItsGuard) {
  Virtual dlg(VIRTUAL_MODE_COMBO);
  ASSERT_TRUE(t::Show(dlg));
  const std::uint32_t before = platform::GetTickCount();
  t::LeftClick(dlg, dlg.KeyCentre(kA));
  // The click acts only after VIRTUAL_CLICK_GUARD_MS, so LeftClick returns later than that.
  EXPECT_GT(platform::GetTickCount() - before, VIRTUAL_CLICK_GUARD_MS);
  EXPECT_EQ(theAppData.m_nVirtualKeyComboCount, 1);

  // A double click seen during the wait: the release does nothing itself.
  services.QueueMessage(platform::GetTickCount() + 50, WM_LBUTTONDBLCLK);
  t::LeftClick(dlg, dlg.KeyCentre(kB));
  EXPECT_EQ(theAppData.m_nVirtualKeyComboCount, 1);
  EXPECT_FALSE(dlg.Key(kB).m_bSelected);
}

// In single mode a double click closes with IDOK and stores that key. This holds for an unpicked
// key, for the key already picked (which a single click would clear) and for the keypad keys
// 102–107.
TEST_F(VirtualTest, DoubleClickInSingleModeEndsWithThatKey) {
  struct Case {
    const char* name;
    int preselected;
    int hwCode;
  };
  const Case cases[] = {
      {"unpicked key", -1, kS},  {"the picked key", kS, kS}, {"KP3", kA, 102},     {"KP0", -1, 103},
      {"KP.", -1, 104},          {"KP-", -1, 105},           {"KP+", -1, 106},     {"KPEnter", -1, 107},
  };
  for (const Case& c : cases) {
    theAppData.m_nVirtualKeySingle = c.preselected;
    Virtual dlg(VIRTUAL_MODE_SINGLE);
    const int result = RunModal(dlg, [&] { QueuedDoubleClick(dlg, dlg.KeyCentre(c.hwCode)); });
    EXPECT_EQ(result, IDOK) << c.name;
    EXPECT_EQ(theAppData.m_nVirtualKeySingle, c.hwCode) << c.name;
  }
}

// The double click toggles kA only once, so kA is in the combo, and the dialog stays open.
TEST_F(VirtualTest, DoubleClickInComboModeTogglesOnce) {
  Virtual dlg(VIRTUAL_MODE_COMBO);
  ASSERT_TRUE(t::Show(dlg));
  QueuedDoubleClick(dlg, dlg.KeyCentre(kA));
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(Combo(), (std::vector<int>{kA, 0, 0, 0, 0, 0}));
}

TEST_F(VirtualTest, ButtonsTextsAndTitle) {
  struct Case {
    const char* name;
    int item;   // record index of what is clicked
    int result;
  };
  // Records 0, 1 and 2 are the close box and the two buttons, and 4 and 5 are the texts on the
  // buttons. A text ends the dialog the same way as its button, even after a key was picked.
  const Case cases[] = {{"close box", 0, IDCANCEL}, {"OK button", 1, IDOK},     {"Cancel button", 2, IDCANCEL},
                        {"OK text", 4, IDOK},       {"Cancel text", 5, IDCANCEL}};
  for (const Case& c : cases) {
    Virtual dlg(VIRTUAL_MODE_COMBO);
    const int result = RunModal(dlg, [&] {
      t::LeftClick(dlg, dlg.KeyCentre(kA));
      keymaptest::ClickItem(dlg, c.item);
    });
    EXPECT_EQ(result, c.result) << c.name;
  }
  Virtual dlg(VIRTUAL_MODE_SINGLE);
  ASSERT_TRUE(t::Show(dlg));
  // The title lies in the drag area; Enter ends nothing.
  EXPECT_EQ(dlg.HitAt(CentreOf(dlg.m_skinItems[3].m_rect)), HTCAPTION);
  t::Key(dlg, VK_RETURN);
  EXPECT_TRUE(dlg.IsWindowVisible());
  struct Texts {
    const char* language;
    std::u16string title, ok, cancel;
  };
  const Texts texts[] = {{"KOREA", u"가상 키보드", u"확인", u"취소"},
                         {"zh-CN", u"虚拟键盘", u"确定", u"取消"},
                         {"en-US", u"Virtual Keyboard", u"OK", u"Cancel"}};
  for (const Texts& x : texts) {
    // Captions are looked up by language code; "KOREA" is a code here just as "en-US" is.
    EXPECT_EQ(SkinText(dlg.m_skinItems[3].m_mapCaption, x.language), x.title);
    EXPECT_EQ(SkinText(dlg.m_skinItems[4].m_mapCaption, x.language), x.ok);
    EXPECT_EQ(SkinText(dlg.m_skinItems[5].m_mapCaption, x.language), x.cancel);
  }
}

TEST_F(VirtualTest, StatusTextsInThreeLanguages) {
  struct Case {
    std::string language;
    int mode;
    std::u16string prefix;  // before the first key's name
  };
  // Mode 1 is single and mode 2 is combo. The Chinese prefixes end in a full-width colon.
  const Case cases[] = {
      {"zh-CN", 1, u"单键："}, {"en-US", 1, u"Single:"}, {"KOREA", 1, u"단일 매크로:"},
      {"zh-CN", 2, u"组合键："}, {"en-US", 2, u"Combo:"}, {"KOREA", 2, u"키 조합:"},
  };
  for (const Case& c : cases) {
    theAppData.m_strLanguage = c.language;
    // Only single mode shows this key, because combo mode opens empty.
    theAppData.m_nVirtualKeySingle = kA;
    Virtual dlg(c.mode);
    ASSERT_TRUE(t::Show(dlg));
    if (c.mode == VIRTUAL_MODE_SINGLE) {
      EXPECT_EQ(dlg.StatusText(), c.prefix + Name(kA)) << c.language;
    } else {
      t::LeftClick(dlg, dlg.KeyCentre(kLCtrl));
      t::LeftClick(dlg, dlg.KeyCentre(kA));
      EXPECT_EQ(dlg.StatusText(), c.prefix + Name(kLCtrl) + u"+" + Name(kA)) << c.language;
    }
  }
  // Another language code: no first part, the further keys still follow.
  theAppData.m_strLanguage = "en";
  Virtual combo(VIRTUAL_MODE_COMBO);
  ASSERT_TRUE(t::Show(combo));
  t::LeftClick(combo, combo.KeyCentre(kLCtrl));
  t::LeftClick(combo, combo.KeyCentre(kA));
  EXPECT_EQ(combo.StatusText(), u"+" + Name(kA));
  Virtual other(3);
  EXPECT_EQ(other.StatusText(), u"");
}

TEST_F(VirtualTest, StatusIsRewrittenOnlyWhenItChanges) {
  Virtual dlg(VIRTUAL_MODE_COMBO);
  ASSERT_TRUE(t::Show(dlg));
  int writes = 0;
  // OnChange counts the writes to the status field.
  dlg.m_editStatus.OnChange([&] { ++writes; });
  // A repaint with unchanged text writes nothing; after one click and one repaint there is exactly
  // one write.
  dlg.Invalidate();
  dlg.UpdateWindow();
  EXPECT_EQ(writes, 0);
  t::LeftClick(dlg, dlg.KeyCentre(kA));
  dlg.UpdateWindow();
  EXPECT_EQ(writes, 1);
}

TEST_F(VirtualTest, PlacementAndFontsAtScaleOneAndAHalf) {
  // At scale 1.5 the design sizes are multiplied, so the window width 1875 is 1250 × 1.5, and kA
  // is 75 × 75, that is 50 × 1.5.
  theAppData.m_fScale = 1.5f;
  Virtual dlg(VIRTUAL_MODE_SINGLE);
  ASSERT_TRUE(t::Show(dlg));
  EXPECT_EQ(dlg.m_editStatus.GetRect(), (RECT{49, 679, 49 + 600, 679 + 23}));
  // Its design font 22 (15 x 1.5) has a line higher than the field: the
  // largest font whose line it holds.
  const std::u16string status = dlg.StatusText();
  const int font = dlg.m_editStatus.GetFont();
  EXPECT_LE(font, 22);
  EXPECT_TRUE(dlg.m_editStatus.ShowsWhole(status, font));
  // One point larger must no longer fit, so the chosen font is the largest that shows the whole
  // status text.
  if (font < 22) {
    EXPECT_FALSE(dlg.m_editStatus.ShowsWhole(status, font + 1));
  }
  // Labels without the added 1.
  EXPECT_EQ(dlg.m_skinItems[3].m_nFontSize, 25);
  EXPECT_EQ(dlg.m_skinItems[4].m_nFontSize, 19);
  EXPECT_EQ(dlg.GetWindowRect().Width(), 1875);
  EXPECT_EQ(dlg.Key(kA).m_rect, (RECT{213, 379, 288, 454}));
}

}  // namespace
