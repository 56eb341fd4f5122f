// The trigger screen on the simulated keyboard: scaling, markers, the info
// panel, selection, Set with the editor, Read and Write, and the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "app/core/app_data.h"
#include "platform/core/vkeys.h"
#include "platform/services/dialogs.h"
#include "platform/skin.h"
#include "hwi/Protocol.h"
#include "platform/testing/accessible.h"
#include "tests/app/table_answers.h"
#include "tests/trigger/trigger_fixture.h"

namespace triggertest {
namespace {

using Table = std::array<KeyTrigger, KEY_ARRAY_SIZE>;

constexpr COLORREF kMarker10 = 0x000040BD;  // 1.0 mm
constexpr COLORREF kMarker25 = 0x00FF8000;  // 2.5 mm

TEST_F(TriggerTest, RectanglesAndFontsAreScaledByTruncation) {
  struct Case {
    const char* name;
    int deviceType;
    float scale;
    int key;
    RECT rect;
  } cases[] = {
      {"87 keys, key 1", 21, 1.5f, 1, {538, 165, 600, 225}},
      {"68 keys, key 1", 31, 1.5f, 1, {607, 202, 669, 262}},
      {"68 keys, key 62", 31, 1.5f, 62, {837, 444, 1215, 504}},
      {"68 keys, key 68", 31, 1.5f, 68, {1513, 444, 1573, 504}},
      {"99 keys, key 1", 41, 1.5f, 1, {516, 163, 576, 223}},
      {"99 keys, key 99", 41, 1.5f, 99, {1606, 420, 1666, 543}},
      {"82 keys, key 1", 1, 1.5f, 1, {123, 166, 187, 234}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Start(c.deviceType, c.scale)) << c.name;
    EXPECT_EQ(dlg->Key(c.key).m_rect, c.rect) << c.name;
    EXPECT_EQ(dlg->Item(TRIGGER_LABEL_TITLE).m_nFontSize, 25) << c.name;
    EXPECT_EQ(dlg->Item(TRIGGER_LABEL_SET).m_nFontSize, 19) << c.name;
    EXPECT_EQ(dlg->GetClientRect().Width(), 1875) << c.name;
  }
  // From scale 3 the title's index passes the 50 fonts: it takes the last.
  ASSERT_TRUE(Start(1, 3.0f));
  EXPECT_EQ(dlg->Item(TRIGGER_LABEL_TITLE).m_nFontSize, 49);
  EXPECT_EQ(dlg->Item(TRIGGER_LABEL_SET).m_nFontSize, 39);
}

// Key 1 of the 82-key family (82, 111, 125, 156): its markers sit on its
// bottom edge left and right of its centre; the info panel covers their
// lower rows, so the rows above it are checked.
TEST_F(TriggerTest, MarkersShowBothLimitsUnderEveryKey) {
  struct Case {
    float scale;
    RECT upper, lower;
  } cases[] = {
      {1.0f, {91, 151, 101, 156}, {105, 151, 115, 156}},
      {1.5f, {137, 226, 152, 234}, {158, 226, 173, 234}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Start(1, c.scale));
    const platform::Picture shot = t::Grab(*dlg);
    const int panelTop = TriggerInfoPanelRect(c.scale).top;
    for (const auto& [marker, colour] : {std::pair{c.upper, kMarker10}, std::pair{c.lower, kMarker25}}) {
      const int lastRow = std::min(marker.bottom, panelTop) - 1;
      EXPECT_EQ(shot.Pixel(marker.left, marker.top), colour) << c.scale;
      EXPECT_EQ(shot.Pixel(marker.right - 1, lastRow), colour) << c.scale;
      EXPECT_NE(shot.Pixel(marker.left - 1, marker.top), colour) << c.scale;
      EXPECT_NE(shot.Pixel(marker.right, marker.top), colour) << c.scale;
      EXPECT_NE(shot.Pixel(marker.left, marker.top - 1), colour) << c.scale;
    }
  }
  // Every other key of the family shows the same pair (key 45 lies clear of the panel).
  const platform::Picture shot = t::Grab(*dlg);
  const RECT& key = dlg->Key(45).m_rect;
  const int cx = key.left + (key.right - key.left) / 2;
  EXPECT_EQ(shot.Pixel(platform::TruncToInt(cx - 12 * 1.5), key.bottom - 1), kMarker10);
  EXPECT_EQ(shot.Pixel(platform::TruncToInt(cx + 2 * 1.5), key.bottom - 1), kMarker25);
}

TEST_F(TriggerTest, ValuesOutsideTheBoundsAreShownNormalised) {
  ASSERT_TRUE(Start(1));
  dlg->m_keyTrigger[45] = {5, 40, 9};
  dlg->m_keyTrigger[46] = {28, 12, 0};
  dlg->Invalidate();
  const platform::Picture shot = t::Grab(*dlg);
  const RECT& key = dlg->Key(45).m_rect;
  const int cx = key.left + (key.right - key.left) / 2;
  EXPECT_EQ(shot.Pixel(cx - 12, key.bottom - 1), dlg->m_crMarker[8]);
  EXPECT_EQ(shot.Pixel(cx + 2, key.bottom - 1), dlg->m_crMarker[30]);
  EXPECT_EQ(dlg->m_keyTrigger[45], (KeyTrigger{8, 30, 9}));
  EXPECT_EQ(dlg->m_keyTrigger[46], (KeyTrigger{28, 12, 0}));

  t::MouseMove(*dlg, dlg->Centre(ITEM_KEY_BASE + 45));
  t::Grab(*dlg);
  EXPECT_EQ(dlg->m_editInfo.GetText(), u"Upper Limit: 0.8mm\r\nLower Limit: 3.0mm\r\nThrehold: 0.3mm");
  // The threshold stays as read, and OK stores it.
  Click(TRIGGER_ITEM_OK);
  EXPECT_EQ(theAppData.m_keyTrigger[45], (KeyTrigger{8, 30, 9}));
}

TEST_F(TriggerTest, InfoPanelShowsTheLegendThenTheLastKeyHovered) {
  struct Case {
    const char* language;
    std::u16string legend, values;
  } cases[] = {
      {"en-US", u"Upper Limit:\r\nLower Limit:\r\nThrehold:",
       u"Upper Limit: 1.0mm\r\nLower Limit: 2.5mm\r\nThrehold: 0.3mm"},
      {"zh-CN", u"上限：\r\n下限：\r\n阀值：", u"上限：1.0mm\r\n下限：2.5mm\r\n阀值：0.3mm"},
      {"KOREA", u"트리거 범위(입력지점):\r\n트리거 범위(해제지점):\r\n트리거 민감도:",
       u"트리거 범위(입력지점): 1.0mm\r\n트리거 범위(해제지점): 2.5mm\r\n트리거 민감도: 0.3mm"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Start(11, 1.0f, c.language));
    t::Grab(*dlg);
    EXPECT_EQ(dlg->m_editInfo.GetText(), c.legend) << c.language;
    t::MouseMove(*dlg, dlg->Centre(ITEM_KEY_BASE + 30));
    t::Grab(*dlg);
    EXPECT_EQ(dlg->m_editInfo.GetText(), c.values) << c.language;
  }
  // Off the keys the panel keeps the values of the key last hovered.
  dlg->m_keyTrigger[31] = {12, 20, 4};
  t::MouseMove(*dlg, dlg->Centre(ITEM_KEY_BASE + 31));
  t::Grab(*dlg);
  t::MouseMove(*dlg, {600, 400});
  dlg->Invalidate();
  t::Grab(*dlg);
  EXPECT_EQ(dlg->m_editInfo.GetText(), u"트리거 범위(입력지점): 1.2mm\r\n트리거 범위(해제지점): 2.0mm\r\n트리거 민감도: 0.7mm");
}

TEST_F(TriggerTest, InfoPanelShowsAllThreeValuesInEveryLanguage) {
  // A wrapped line would push the threshold out of the panel.
  for (const char* language : {"en-US", "zh-CN", "KOREA"}) {
    ASSERT_TRUE(Start(1, 1.0f, language));
    t::MouseMove(*dlg, dlg->Centre(ITEM_KEY_BASE + 30));
    t::Grab(*dlg);
    EXPECT_EQ(dlg->m_editInfo.GetLineCount(), 3) << language;
  }
}

TEST_F(TriggerTest, SelectedKeysAndHoveredButtonsComeFromTheHighlight) {
  ASSERT_TRUE(Start(11));
  ClickKey(40);
  const POINT key = dlg->Centre(ITEM_KEY_BASE + 50);
  t::MouseMove(*dlg, key);
  const platform::Picture shot = t::Grab(*dlg);
  const POINT selected = dlg->Centre(ITEM_KEY_BASE + 40);
  EXPECT_EQ(shot.Pixel(selected.x, selected.y), theApp.m_hbmTriggerHighlight.Pixel(selected.x, selected.y));
  // A key under the pointer does not light up.
  EXPECT_EQ(shot.Pixel(key.x, key.y), theApp.m_hbmTrigger.Pixel(key.x, key.y));
  EXPECT_NE(theApp.m_hbmTriggerHighlight.Pixel(key.x, key.y), theApp.m_hbmTrigger.Pixel(key.x, key.y));
  // A button does.
  const POINT set{dlg->Item(TRIGGER_ITEM_SET).m_rect.left + 3, dlg->Item(TRIGGER_ITEM_SET).m_rect.top + 3};
  t::MouseMove(*dlg, set);
  EXPECT_EQ(t::Grab(*dlg).Pixel(set.x, set.y), theApp.m_hbmTriggerHighlight.Pixel(set.x, set.y));
  EXPECT_NE(theApp.m_hbmTriggerHighlight.Pixel(set.x, set.y), theApp.m_hbmTrigger.Pixel(set.x, set.y));
}

TEST_F(TriggerTest, SelectAllAndSingleKeys) {
  ASSERT_TRUE(Start(1));
  for (int k : {3, 7, 20}) ClickKey(k);
  EXPECT_EQ(dlg->m_nSelectedKeys, 3);
  Click(TRIGGER_ITEM_SELECT_ALL);
  EXPECT_EQ(dlg->m_nSelectedKeys, 82);
  EXPECT_EQ(dlg->m_bAllSelected, 1);
  for (const SkinItem& item : dlg->m_skinItems) EXPECT_EQ(item.m_bSelected != 0, item.m_nId > ITEM_KEY_BASE);
  // A click on a key after Select All deselects it; the next Select All deselects all.
  ClickKey(5);
  EXPECT_FALSE(dlg->Key(5).m_bSelected);
  EXPECT_EQ(dlg->m_nSelectedKeys, 81);
  ClickKey(6);
  ClickKey(6);
  Click(TRIGGER_ITEM_SELECT_ALL);
  EXPECT_EQ(dlg->m_nSelectedKeys, 0);
  EXPECT_EQ(dlg->m_bAllSelected, 0);
  for (const SkinItem& item : dlg->m_skinItems) EXPECT_FALSE(item.m_bSelected);
  // Clicks on the title or the value ranges do nothing.
  Click(TRIGGER_LABEL_TITLE);
  t::LeftClick(*dlg, {300, 80});
  EXPECT_EQ(dlg->m_nSelectedKeys, 0);
  EXPECT_TRUE(dlg->IsWindowVisible());
}

TEST_F(TriggerTest, SetSeedsFromTheLowestSelectedKeyAndApplies) {
  ASSERT_TRUE(Start(1));
  // Set with nothing selected does nothing.
  Click(TRIGGER_ITEM_SET);
  EXPECT_EQ(dlg->editorRuns, 0);

  struct Case {
    const char* name;
    KeyTrigger key3, key7, seed;
  } cases[] = {
      {"in range", {12, 20, 2}, {15, 22, 1}, {12, 20, 2}},
      {"read out of range", {5, 40, 9}, {15, 22, 1}, {8, 30, 0}},
      {"upper above lower", {28, 12, 0}, {15, 22, 1}, {28, 12, 0}},
  };
  for (const Case& c : cases) {
    dlg->m_keyTrigger[3] = c.key3;
    dlg->m_keyTrigger[7] = c.key7;
    ClickKey(7);
    ClickKey(3);
    KeyTrigger seen{};
    dlg->answerEditor = [&] {
      seen = theAppData.m_triggerEdit;
      theAppData.m_triggerEdit = {9, 29, 4};
      return IDCANCEL;
    };
    Click(TRIGGER_ITEM_SET);
    EXPECT_EQ(seen, c.seed) << c.name;
    // Cancelled: nothing applied, the keys stay selected.
    EXPECT_EQ(dlg->m_keyTrigger[7], c.key7) << c.name;
    EXPECT_EQ(dlg->m_nSelectedKeys, 2) << c.name;
    EXPECT_EQ(theAppData.m_triggerEdit, (KeyTrigger{9, 29, 4})) << c.name;
    ClickKey(7);
    ClickKey(3);
  }

  // OK: every selected key gets the triple and the selection empties.
  ClickKey(7);
  ClickKey(3);
  dlg->answerEditor = [] {
    theAppData.m_triggerEdit = {9, 29, 4};
    return IDOK;
  };
  Click(TRIGGER_ITEM_SET);
  EXPECT_EQ(dlg->m_keyTrigger[3], (KeyTrigger{9, 29, 4}));
  EXPECT_EQ(dlg->m_keyTrigger[7], (KeyTrigger{9, 29, 4}));
  EXPECT_EQ(dlg->m_keyTrigger[4], (KeyTrigger{10, 25, 0}));
  EXPECT_EQ(dlg->m_nSelectedKeys, 0);
  EXPECT_FALSE(dlg->Key(3).m_bSelected);
  // Nothing reached the application's table yet.
  EXPECT_EQ(theAppData.m_keyTrigger[3], (KeyTrigger{10, 25, 0}));

  // After Select All the seed is key 1.
  Click(TRIGGER_ITEM_SELECT_ALL);
  EXPECT_EQ(dlg->m_nSelectedKeys, 82);
  dlg->m_keyTrigger[1] = {11, 21, 1};
  KeyTrigger seen{};
  dlg->answerEditor = [&] {
    seen = theAppData.m_triggerEdit;
    return IDCANCEL;
  };
  Click(TRIGGER_ITEM_SET);
  EXPECT_EQ(seen, (KeyTrigger{11, 21, 1}));
}

// Keys given a triple in the editor, written to the keyboard and read back.
TEST_F(TriggerTest, EditWriteAndReadBackOnTheKeyboard) {
  // The demo's two models: 82 keys and 108 keys.
  for (int type : {1, 14}) {
    ASSERT_TRUE(Start(type)) << type;
    ClickKey(3);
    ClickKey(7);
    dlg->answerEditor = nullptr;
    dlg->inEditor = [](TestEditor& editor) {
      for (int id : {TRIGGER_SET_UPPER_UP, TRIGGER_SET_UPPER_UP, TRIGGER_SET_THRESHOLD_UP}) {
        t::LeftClick(editor, Inside(ItemOf(editor, id).m_rect));
      }
      t::LeftClick(editor, Inside(ItemOf(editor, TRIGGER_SET_LABEL_OK).m_rect));
    };
    Click(TRIGGER_ITEM_SET);
    EXPECT_EQ(dlg->m_keyTrigger[3], (KeyTrigger{12, 25, 1})) << type;
    EXPECT_EQ(dlg->m_keyTrigger[7], (KeyTrigger{12, 25, 1})) << type;

    const std::size_t boxes = services.MessageBoxes().size();
    Click(TRIGGER_ITEM_WRITE);
    ASSERT_EQ(services.MessageBoxes().size(), boxes + 1) << type;
    EXPECT_EQ(services.MessageBoxes().back().text, u"OK!") << type;
    EXPECT_EQ(services.MessageBoxes().back().type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    const auto bytes = keyboard->Trigger();
    EXPECT_EQ(bytes[3 * 2], 12) << type;
    EXPECT_EQ(bytes[3 * 2 + 2], 1) << type;
    EXPECT_EQ(bytes[3 * 6], 12) << type;
    EXPECT_EQ(bytes[3 * 3], 10) << type;
    EXPECT_EQ(theAppData.m_keyTrigger, dlg->m_keyTrigger) << type;

    // Read shows the keyboard's table again, over a changed working copy.
    dlg->m_keyTrigger[3] = {20, 21, 0};
    ClickKey(9);
    Click(TRIGGER_ITEM_READ);
    EXPECT_EQ(BoxTexts().back(), u"OK!") << type;
    EXPECT_EQ(dlg->m_keyTrigger[3], (KeyTrigger{12, 25, 1})) << type;
    EXPECT_EQ(dlg->m_nSelectedKeys, 0) << type;
    EXPECT_TRUE(dlg->IsWindowVisible()) << type;
  }
}

TEST_F(TriggerTest, WriteSendsTheFamilysKeysOnly) {
  ASSERT_TRUE(Start(1));
  // A fresh keyboard holds {10, 25, 0} for every key.
  EXPECT_EQ(keyboard->Trigger(), sim::DefaultTriggerTable());
  dlg->m_keyTrigger[82] = {9, 27, 1};
  dlg->m_keyTrigger[83] = {20, 21, 2};
  Click(TRIGGER_ITEM_WRITE);
  const auto bytes = keyboard->Trigger();
  EXPECT_EQ(bytes[3 * 81], 9);
  EXPECT_EQ(bytes[3 * 81 + 1], 27);
  EXPECT_EQ(bytes[3 * 82], 10);  // key 83 is no key of this family
}

TEST_F(TriggerTest, ReadOnASilentKeyboardAndWriteToAGoneOneFail) {
  ASSERT_TRUE(Start(1));
  dlg->m_keyTrigger[4] = {20, 28, 3};
  const Table before = dlg->m_keyTrigger;
  keyboard->SetFault(sim::Fault::NoAnswer);
  ClickKey(2);
  Click(TRIGGER_ITEM_READ);
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"Failed!"}));
  EXPECT_EQ(dlg->m_keyTrigger, before);
  EXPECT_EQ(dlg->m_nSelectedKeys, 0);

  // Writes need no answer: a keyboard gone fails them.
  system.Unplug(keyboard);
  ClickKey(2);
  Click(TRIGGER_ITEM_WRITE);
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"Failed!", u"Failed!"}));
  // The application's table holds the copy from the moment Write was clicked.
  EXPECT_EQ(theAppData.m_keyTrigger, before);
  EXPECT_EQ(dlg->m_nSelectedKeys, 0);
  // A later Cancel does not undo it.
  Click(TRIGGER_ITEM_CANCEL);
  EXPECT_EQ(theAppData.m_keyTrigger[4], (KeyTrigger{20, 28, 3}));
}

// Read on an 82-key model, walked through the table of answers. An answer
// that brings at least the model's keys, in chunks of any allowed length,
// says "OK!" and shows the keyboard's values. Any other says "Failed!" and
// changes nothing: not the working copy, not the application's table, not
// the library's table beyond what the protocol let it take; Write then
// sends the old table.
TEST_F(TriggerTest, ReadTakesEveryAnswerWithTheModelsKeys) {
  const KeyTrigger working{12, 28, 2};
  const KeyTrigger stored{11, 24, 1};
  const KeyTrigger held{14, 30, 3};  // the keyboard's
  auto bytesOf = [](const KeyTrigger& t, int keys) {
    std::vector<std::uint8_t> bytes;
    for (int k = 1; k <= keys; ++k) {
      for (int v : {t.nUpper, t.nLower, t.nThreshold}) bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return bytes;
  };
  for (const apptest::TableAnswer& s : apptest::kTableAnswers) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(Start(1));  // 82 keys
    std::array<std::uint8_t, 324> table{};
    const auto heldBytes = bytesOf(held, 108);
    std::copy(heldBytes.begin(), heldBytes.end(), table.begin());
    keyboard->SetTrigger(table);
    for (int k = 1; k <= 108; ++k) {
      dlg->m_keyTrigger[static_cast<std::size_t>(k)] = working;
      theAppData.m_keyTrigger[static_cast<std::size_t>(k)] = stored;
    }
    const Table before = dlg->m_keyTrigger;
    const Table storedBefore = theAppData.m_keyTrigger;
    TriggerValueArray library{};
    ASSERT_TRUE(theAppData.m_hwi.getKeyTriggerValue(library));
    s.apply(*keyboard, korvane::protocol::kTriggerEnd);
    services = platform::ScriptedServices();
    services.SetPassThrough(&platform::DesktopServices());
    for (int i = 0; i < s.reads; ++i) Click(TRIGGER_ITEM_READ);
    const bool accepted = apptest::Accepted(s.table);
    const std::u16string said = accepted ? u"OK!" : u"Failed!";
    EXPECT_EQ(BoxTexts(), std::vector<std::u16string>(static_cast<std::size_t>(s.reads), said));
    if (accepted) {
      for (int k = 1; k <= 82; ++k) EXPECT_EQ(dlg->m_keyTrigger[static_cast<std::size_t>(k)], held) << k;
      EXPECT_EQ(theAppData.m_keyTrigger, dlg->m_keyTrigger);
    } else {
      EXPECT_EQ(dlg->m_keyTrigger, before);
      EXPECT_EQ(theAppData.m_keyTrigger, storedBefore);
      const int taken = theAppData.m_hwi.getTableBytesRead();
      EXPECT_LT(taken, 3 * 82);
      TriggerValueArray after{};
      ASSERT_TRUE(theAppData.m_hwi.getKeyTriggerValue(after));
      EXPECT_TRUE(std::equal(after.begin() + taken, after.end(), library.begin() + taken));
    }
    keyboard->ClearLog();
    Click(TRIGGER_ITEM_WRITE);
    EXPECT_EQ(apptest::SentTable(*keyboard, korvane::protocol::kTriggerChunk), bytesOf(accepted ? held : working, 82));
  }
}

// A job cut short by the program's end (keyboard lost) says nothing and
// changes nothing.
TEST_F(TriggerTest, JobsEndedByTheQuitSayNothing) {
  ASSERT_TRUE(Start(1));
  const Table before = dlg->m_keyTrigger;
  dlg->answerJob = [](int) { return -1; };
  for (int id : {TRIGGER_ITEM_READ, TRIGGER_ITEM_WRITE}) {
    ClickKey(9);
    Click(id);
    EXPECT_EQ(dlg->m_nSelectedKeys, 0) << id;
  }
  EXPECT_TRUE(services.MessageBoxes().empty());
  EXPECT_EQ(dlg->m_keyTrigger, before);
}

// Where the Track button lies over keys 1 to 3, the button lights up and
// the panel shows the key below it.
TEST_F(TriggerTest, TrackOverlapLightsTheButtonAndShowsTheKey) {
  ASSERT_TRUE(Start(1));
  dlg->m_keyTrigger[2] = {14, 26, 2};
  const POINT overlap{160, 115};
  t::MouseMove(*dlg, overlap);
  const platform::Picture shot = t::Grab(*dlg);
  EXPECT_EQ(dlg->m_editInfo.GetText(), u"Upper Limit: 1.4mm\r\nLower Limit: 2.6mm\r\nThrehold: 0.5mm");
  const POINT bare{60, 100};  // Track's face, away from its text
  EXPECT_EQ(shot.Pixel(bare.x, bare.y), theApp.m_hbmTriggerHighlight.Pixel(bare.x, bare.y));
  Click(TRIGGER_LABEL_TRACK);
  EXPECT_EQ(dlg->trackRuns, 1);
  EXPECT_EQ(dlg->m_nSelectedKeys, 0);
}

// OK stores the working copy; Cancel, the close box, Esc and the close
// command drop it; Enter does nothing.
TEST_F(TriggerTest, WaysOut) {
  struct Case {
    const char* name;
    std::function<void(TestTrigger&)> act;
    int result;
  } cases[] = {
      {"OK", [](TestTrigger& d) { t::LeftClick(d, d.Centre(TRIGGER_LABEL_OK)); }, IDOK},
      {"Cancel", [](TestTrigger& d) { t::LeftClick(d, d.Centre(TRIGGER_ITEM_CANCEL)); }, IDCANCEL},
      {"close box", [](TestTrigger& d) { t::LeftClick(d, d.Centre(TRIGGER_ITEM_CLOSE)); }, IDCANCEL},
      {"Esc", [](TestTrigger& d) { t::Key(d, VK_ESCAPE); }, IDCANCEL},
      {"Enter, then Esc",
       [](TestTrigger& d) {
         t::Key(d, VK_RETURN);
         t::Pump();
         EXPECT_TRUE(d.IsWindowVisible());
         t::Key(d, VK_ESCAPE);
       },
       IDCANCEL},
  };
  for (const Case& c : cases) {
    Replug(1);
    theApp.LoadSkins(1);
    theAppData.m_fScale = 1.0f;
    TestTrigger screen;
    const int result = RunShown<TestTrigger>(screen, [&](TestTrigger& s) {
      s.m_keyTrigger[4] = {20, 28, 3};
      c.act(s);
    });
    EXPECT_EQ(result, c.result) << c.name;
    const KeyTrigger stored = c.result == IDOK ? KeyTrigger{20, 28, 3} : KeyTrigger{10, 25, 0};
    EXPECT_EQ(theAppData.m_keyTrigger[4], stored) << c.name;
    // Nothing is sent to the keyboard, not even on OK.
    EXPECT_TRUE(keyboard->Log().empty()) << c.name;
  }
}

TEST_F(TriggerTest, TrackOpensTheMonitorAndNothingElse) {
  ASSERT_TRUE(Start(1));
  ClickKey(20);
  dlg->m_keyTrigger[20] = {11, 22, 2};
  Click(TRIGGER_ITEM_TRACK);
  EXPECT_EQ(dlg->trackRuns, 1);
  EXPECT_EQ(dlg->m_nSelectedKeys, 1);
  EXPECT_EQ(dlg->m_keyTrigger[20], (KeyTrigger{11, 22, 2}));
  EXPECT_TRUE(services.MessageBoxes().empty());
  EXPECT_TRUE(dlg->IsWindowVisible());
}

}  // namespace
}  // namespace triggertest

namespace triggertest {
namespace {

// Set gives the picked key new values: a screen reader hears the key's
// value change, the values as the info panel shows them.
TEST_F(TriggerTest, SetIsHeardAsTheKeysValueChange) {
  ASSERT_TRUE(Start(1));
  platform::testing::AccessibleEventLog log;
  platform::testing::AccessibleObjects(*dlg);
  ClickKey(32);
  dlg->answerEditor = [] {
    theAppData.m_triggerEdit = {12, 25, 0};
    return IDOK;
  };
  Click(TRIGGER_ITEM_SET);
  t::Pump();
  const auto heard = std::count_if(log.valueChanged.begin(), log.valueChanged.end(),
                                   [](const std::u16string& v) { return v.find(u"1.2") != std::u16string::npos; });
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace triggertest
