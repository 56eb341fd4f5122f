// The trigger value editor: its step rules, the three edits, the range bar,
// the Korean second lines, the double-click wait and its ways out.
#include <gtest/gtest.h>

#include "app/core/app_data.h"
#include "platform/core/clock.h"
#include "platform/core/vkeys.h"
#include "platform/services/pump.h"
#include "tests/app/focus_checks.h"
#include "tests/trigger/trigger_fixture.h"

namespace triggertest {
namespace {

TEST(TriggerSteps, AcceptedOnlyInsideTheRules) {
  struct Case {
    const char* name;
    KeyTrigger before;
    int id;
    bool accepted;
  } cases[] = {
      {"upper down at 8", {8, 25, 0}, TRIGGER_SET_UPPER_DOWN, false},
      {"upper down at 9", {9, 25, 0}, TRIGGER_SET_UPPER_DOWN, true},
      {"upper up to the lower limit", {27, 28, 0}, TRIGGER_SET_UPPER_UP, false},
      {"upper up past 28", {28, 30, 0}, TRIGGER_SET_UPPER_UP, false},
      {"upper up", {10, 25, 0}, TRIGGER_SET_UPPER_UP, true},
      {"lower down at 10", {8, 10, 0}, TRIGGER_SET_LOWER_DOWN, false},
      {"lower down to the upper limit", {20, 21, 0}, TRIGGER_SET_LOWER_DOWN, false},
      {"upper up, one apart", {20, 21, 0}, TRIGGER_SET_UPPER_UP, false},
      {"upper down, one apart", {20, 21, 0}, TRIGGER_SET_UPPER_DOWN, true},
      {"lower up, one apart", {20, 21, 0}, TRIGGER_SET_LOWER_UP, true},
      {"lower up at 30", {10, 30, 0}, TRIGGER_SET_LOWER_UP, false},
      {"threshold down at 0", {10, 25, 0}, TRIGGER_SET_THRESHOLD_DOWN, false},
      {"threshold up at 4", {10, 25, 4}, TRIGGER_SET_THRESHOLD_UP, false},
      {"threshold up", {10, 25, 3}, TRIGGER_SET_THRESHOLD_UP, true},
      {"crossed: upper up", {25, 12, 0}, TRIGGER_SET_UPPER_UP, false},
      {"crossed: lower down", {25, 12, 0}, TRIGGER_SET_LOWER_DOWN, false},
      {"crossed: upper down", {25, 12, 0}, TRIGGER_SET_UPPER_DOWN, true},
      {"crossed: lower up", {25, 12, 0}, TRIGGER_SET_LOWER_UP, true},
      {"no step", {10, 25, 0}, TRIGGER_SET_OK, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TriggerStepAccepted(c.id, c.before), c.accepted) << c.name;
    const KeyTrigger after = TriggerStepped(c.id, c.before);
    const int moved = (after.nUpper - c.before.nUpper) + (after.nLower - c.before.nLower) +
                      (after.nThreshold - c.before.nThreshold);
    EXPECT_EQ(moved != 0, c.accepted) << c.name;
    if (c.accepted) {
      EXPECT_EQ(moved, c.id % 2 == 0 ? 1 : -1) << c.name;
    }
  }
}

TEST(TriggerSteps, BarRunsFromThePressPointToTheReleasePoint) {
  EXPECT_EQ(TriggerSetBarRect({10, 25, 0}), (RECT{185, 100, 201, 127}));
  EXPECT_EQ(TriggerSetBarRect({8, 30, 0}), (RECT{185, 96, 201, 136}));
  EXPECT_EQ(TriggerSetBarRect({28, 30, 0}).top, 82 + 50);
  // Crossed limits give an empty or inverted bar, which is not drawn.
  EXPECT_LE(TriggerSetBarRect({25, 12, 0}).bottom, TriggerSetBarRect({25, 12, 0}).top);
}

class EditorTest : public TriggerTest {
 protected:
  bool ShowEditor(const KeyTrigger& entry, const char* language = "en-US", float scale = 1.0f) {
    Replug(1);
    theApp.LoadSkins(1);
    theAppData.m_fScale = scale;
    theAppData.m_strLanguage = language;
    theAppData.m_triggerEdit = entry;
    editor = std::make_unique<TestEditor>();
    return t::Show(*editor);
  }
  void Press(int id) { t::LeftClick(*editor, Inside(ItemOf(*editor, id).m_rect)); }
  KeyTrigger Value() const { return theAppData.m_triggerEdit; }
  std::vector<std::u16string> Texts() const {
    return {editor->m_editUpper.GetText(), editor->m_editLower.GetText(), editor->m_editThreshold.GetText()};
  }

  std::unique_ptr<TestEditor> editor;
};

TEST_F(EditorTest, EditsAndBarShowTheTriple) {
  ASSERT_TRUE(ShowEditor({10, 25, 0}));
  EXPECT_EQ(editor->m_editUpper.GetRect(), (RECT{310, 87, 338, 102}));
  EXPECT_EQ(editor->m_editThreshold.GetRect(), (RECT{310, 144, 338, 159}));
  platform::Picture shot = t::Grab(*editor);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"1.0", u"2.5", u"0.3"}));
  const platform::Picture& full = theApp.m_hbmTriggerSetSelected;
  const platform::Picture& empty = theApp.m_hbmTriggerSet;
  for (int y : {100, 126}) EXPECT_EQ(shot.Pixel(190, y), full.Pixel(190, y)) << y;
  for (int y : {99, 127}) EXPECT_EQ(shot.Pixel(190, y), empty.Pixel(190, y)) << y;
  EXPECT_NE(full.Pixel(190, 110), empty.Pixel(190, 110));

  // A step moves the values and the bar at once.
  Press(TRIGGER_SET_UPPER_DOWN);
  Press(TRIGGER_SET_LOWER_UP);
  Press(TRIGGER_SET_THRESHOLD_UP);
  EXPECT_EQ(Value(), (KeyTrigger{9, 26, 1}));
  shot = t::Grab(*editor);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"0.9", u"2.6", u"0.4"}));
  EXPECT_EQ(shot.Pixel(190, 98), full.Pixel(190, 98));  // 82 + 72 * 9 / 40 = 98

  // Crossed limits draw no bar at all.
  theAppData.m_triggerEdit = {25, 12, 0};
  editor->Invalidate();
  shot = t::Grab(*editor);
  for (int y = 82; y < 154; y += 4) EXPECT_EQ(shot.Pixel(190, y), empty.Pixel(190, y)) << y;
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"2.5", u"1.2", u"0.3"}));
}

TEST_F(EditorTest, RefusedStepsChangeNothing) {
  ASSERT_TRUE(ShowEditor({8, 30, 0}));
  t::Grab(*editor);
  t::TakeInvalidated(*editor);
  for (int id : {TRIGGER_SET_UPPER_DOWN, TRIGGER_SET_LOWER_UP, TRIGGER_SET_THRESHOLD_DOWN}) Press(id);
  EXPECT_EQ(Value(), (KeyTrigger{8, 30, 0}));
  // Only the hover of the buttons repaints; no whole-window repaint.
  for (const RECT& r : t::TakeInvalidated(*editor)) EXPECT_NE(r, editor->GetClientRect());
}

TEST_F(EditorTest, KoreanSecondLines) {
  struct Case {
    const char* language;
    bool second;
    std::u16string upper;
  } cases[] = {{"KOREA", true, u"트리거 범위:"}, {"zh-CN", false, u"上限:"}, {"en-US", false, u"UpperLimit:"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ShowEditor({10, 25, 0}, c.language));
    EXPECT_EQ(editor->FindItem(TRIGGER_SET_LABEL_UPPER_2) != nullptr, c.second) << c.language;
    EXPECT_EQ(editor->FindItem(TRIGGER_SET_LABEL_LOWER_2) != nullptr, c.second) << c.language;
    EXPECT_EQ(SkinText(ItemOf(*editor, TRIGGER_SET_LABEL_UPPER).m_mapCaption, c.language), c.upper);
    EXPECT_EQ(editor->m_skinItems[16].m_nId, c.second ? TRIGGER_SET_THRESHOLD_UP : -1) << c.language;
  }
  EXPECT_EQ(ItemOf(*editor, TRIGGER_SET_LABEL_THRESHOLD).m_nFormat, static_cast<int>(DT_RIGHT));
  // Pressing on a caption or the title drags the window and steps nothing.
  Press(TRIGGER_SET_LABEL_UPPER);
  Press(TRIGGER_SET_LABEL_TITLE);
  EXPECT_EQ(Value(), (KeyTrigger{10, 25, 0}));
  // At 1.5 the edits and labels follow the scale.
  ASSERT_TRUE(ShowEditor({10, 25, 0}, "KOREA", 1.5f));
  EXPECT_EQ(editor->m_editLower.GetRect(), (RECT{465, 178, 465 + 42, 178 + 22}));
  EXPECT_EQ(ItemOf(*editor, TRIGGER_SET_LABEL_UPPER_2).m_nFontSize, 16);
}

// A double click whose second press comes within 100 ms of the release
// drops that release; the program's end or the editor's own end during the
// wait drop it too.
TEST_F(EditorTest, DoubleClickWait) {
  struct Case {
    const char* name;
    std::uint32_t after;
    UINT message;
    bool stepped;
  } cases[] = {
      {"double click at 30 ms", 30, WM_LBUTTONDBLCLK, false},
      {"double click at 100 ms", 100, WM_LBUTTONDBLCLK, false},
      {"double click at 101 ms", 101, WM_LBUTTONDBLCLK, true},
      {"a release alone", 30, WM_LBUTTONUP, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ShowEditor({10, 25, 0}));
    services.QueueMessage(platform::GetTickCount() + c.after, c.message);
    Press(TRIGGER_SET_LOWER_UP);
    EXPECT_EQ(Value().nLower, c.stepped ? 26 : 25) << c.name;
    platform::PumpMessagesFor(200);  // what was left
  }
  // The second release of a double click is a click of its own: one step.
  ASSERT_TRUE(ShowEditor({10, 25, 0}));
  services.QueueMessage(platform::GetTickCount() + 40, WM_LBUTTONDBLCLK);
  Press(TRIGGER_SET_LOWER_UP);
  Press(TRIGGER_SET_LOWER_UP);
  EXPECT_EQ(Value().nLower, 26);

  // The program ends during the wait: the click is dropped at once.
  ASSERT_TRUE(ShowEditor({10, 25, 0}));
  const std::uint32_t start = platform::GetTickCount();
  services.QueueMessage(start + 20, 0, [] { platform::QuitAll(); });
  Press(TRIGGER_SET_LOWER_UP);
  EXPECT_EQ(Value().nLower, 25);
  EXPECT_LT(platform::GetTickCount() - start, 50u);
  platform::ResetQuit();

  // The editor ends during the wait (Esc): the click is dropped.
  ASSERT_TRUE(ShowEditor({10, 25, 0}));
  services.QueueMessage(platform::GetTickCount() + 20, 0, [this] { editor->OnCancel(); });
  Press(TRIGGER_SET_LOWER_UP);
  EXPECT_EQ(Value().nLower, 25);
  EXPECT_FALSE(editor->IsWindowVisible());
}

TEST_F(EditorTest, WaysOutKeepTheSteppedValues) {
  struct Case {
    const char* name;
    std::function<void(TestEditor&)> act;
    int result;
  } cases[] = {
      {"OK text", [](TestEditor& e) { t::LeftClick(e, Inside(ItemOf(e, TRIGGER_SET_LABEL_OK).m_rect)); }, IDOK},
      {"Cancel", [](TestEditor& e) { t::LeftClick(e, Inside(ItemOf(e, TRIGGER_SET_CANCEL).m_rect)); }, IDCANCEL},
      {"close box", [](TestEditor& e) { t::LeftClick(e, Inside(ItemOf(e, TRIGGER_SET_CLOSE).m_rect)); }, IDCANCEL},
      {"Esc", [](TestEditor& e) { t::Key(e, VK_ESCAPE); }, IDCANCEL},
      {"Enter, then Esc",
       [](TestEditor& e) {
         t::Key(e, VK_RETURN);
         t::Pump();
         EXPECT_TRUE(e.IsWindowVisible());
         t::Key(e, VK_ESCAPE);
       },
       IDCANCEL},
  };
  for (const Case& c : cases) {
    Replug(1);
    theApp.LoadSkins(1);
    theAppData.m_fScale = 1.0f;
    theAppData.m_triggerEdit = {10, 25, 0};
    TestEditor dlg;
    const int result = RunShown<TestEditor>(dlg, [&](TestEditor& e) {
      t::LeftClick(e, Inside(ItemOf(e, TRIGGER_SET_THRESHOLD_UP).m_rect));
      c.act(e);
    });
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(theAppData.m_triggerEdit, (KeyTrigger{10, 25, 1})) << c.name;
  }
}

// The focus starts on the upper limit's edit; Tab goes upper, lower,
// threshold, then the window's commands, and round to the upper again. The
// step buttons are passed by: Up and Down on an edit step its value.
TEST_F(EditorTest, TheFocusStartsOnTheUpperEditAndTabGoesThroughTheEditsFirst) {
  ASSERT_TRUE(ShowEditor({10, 25, 0}));
  EXPECT_TRUE(editor->m_editUpper.HasFocus()) << "edit 1001 has the first focus";
  EXPECT_EQ(editor->FocusedIndex(), -1) << "no record is focused while an edit is";
  // The step buttons a click reaches are passed by Tab.
  std::vector<apptest::NoStop> steps;
  for (int id = TRIGGER_SET_UPPER_DOWN; id <= TRIGGER_SET_THRESHOLD_UP; ++id) steps.push_back({id, false});
  apptest::ExpectOrderOfClickTargets(*editor, "trigger set", steps);
  const auto focusedId = [&] {
    const int index = editor->FocusedIndex();
    return index < 0 ? -1 : editor->m_skinItems[static_cast<std::size_t>(index)].m_nId;
  };
  const platform::Edit* edits[] = {&editor->m_editLower, &editor->m_editThreshold};
  for (const platform::Edit* next : edits) {
    t::Key(*editor, VK_TAB);
    EXPECT_TRUE(t::PumpUntil([&] { return next->HasFocus(); }, 2000));
  }
  std::vector<int> commands;
  for (int i = 0; i < 3; ++i) {
    t::Key(*editor, VK_TAB);
    commands.push_back(focusedId());
  }
  EXPECT_EQ(commands, (std::vector<int>{TRIGGER_SET_OK, TRIGGER_SET_CANCEL, TRIGGER_SET_CLOSE}));
  t::Key(*editor, VK_TAB);
  EXPECT_TRUE(t::PumpUntil([&] { return editor->m_editUpper.HasFocus(); }, 2000)) << "Tab wraps to the upper edit";
  // Typing changes nothing.
  t::TypeText(*editor, u"9");
  t::Grab(*editor);
  EXPECT_EQ(editor->m_editUpper.GetText(), u"1.0");
}

// Up and Down on a value's edit step that value as its buttons do, refused
// where the buttons refuse; the focus stays in the edit.
TEST_F(EditorTest, UpAndDownOnAnEditStepItsValue) {
  const struct {
    const char* name;
    KeyTrigger entry;
    int edit;  // 0 upper, 1 lower, 2 threshold
    UINT key;
    KeyTrigger after;
  } cases[] = {
      {"upper up", {10, 25, 0}, 0, VK_UP, {11, 25, 0}},
      {"upper down", {10, 25, 0}, 0, VK_DOWN, {9, 25, 0}},
      {"upper down at its bound", {8, 25, 0}, 0, VK_DOWN, {8, 25, 0}},
      {"lower up", {10, 25, 0}, 1, VK_UP, {10, 26, 0}},
      {"lower down one short of the upper", {20, 21, 0}, 1, VK_DOWN, {20, 21, 0}},
      {"threshold up", {10, 25, 3}, 2, VK_UP, {10, 25, 4}},
      {"threshold up at its bound", {10, 25, 4}, 2, VK_UP, {10, 25, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ShowEditor(c.entry));
    platform::Edit* edits[] = {&editor->m_editUpper, &editor->m_editLower, &editor->m_editThreshold};
    editor->FocusTabStopChild(c.edit);
    ASSERT_TRUE(t::PumpUntil([&] { return edits[c.edit]->HasFocus(); }, 2000));
    t::Key(*editor, c.key);
    t::Pump();
    EXPECT_EQ(theAppData.m_triggerEdit, c.after);
    EXPECT_TRUE(edits[c.edit]->HasFocus());
    editor.reset();
  }
}

// The ring goes round the focused edit and leaves it when the focus moves
// some other way (a click): read from what the window itself repainted.
TEST_F(EditorTest, TheRingFollowsTheFocusFromEditToEdit) {
  ASSERT_TRUE(ShowEditor({10, 25, 0}));
  t::Key(*editor, VK_TAB);
  t::Key(*editor, VK_TAB);
  ASSERT_TRUE(t::PumpUntil([&] { return editor->m_editThreshold.HasFocus(); }, 2000));
  const RECT ring = editor->FocusRingRect();
  const RECT threshold = editor->m_editThreshold.GetRect();
  EXPECT_TRUE(ring.left < threshold.left && ring.right > threshold.right && ring.top < threshold.top);
  const POINT inner{(ring.left + ring.right) / 2, ring.top + 1};
  t::Pump();
  EXPECT_EQ(t::Peek(*editor).Pixel(inner.x, inner.y) & 0xFFFFFF, RGB(255, 255, 255));
  editor->m_editLower.SetFocus();
  t::Pump();
  EXPECT_NE(t::Peek(*editor).Pixel(inner.x, inner.y) & 0xFFFFFF, RGB(255, 255, 255)) << "the ring left the edit";
  const RECT lower = editor->m_editLower.GetRect();
  EXPECT_EQ(t::Peek(*editor).Pixel((lower.left + lower.right) / 2, lower.top - 2) & 0xFFFFFF, RGB(255, 255, 255))
      << "the ring is round the lower edit";
}

}  // namespace
}  // namespace triggertest
