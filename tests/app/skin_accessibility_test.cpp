// What the skinned base tells assistive technology for every screen: which
// records are objects and Tab stops (one rule), where the focus is when a
// window opens, gets the focus back or changes language, what changed, and
// that an object a screen reader holds outlives the request that found its
// item gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/app_data.h"
#include "app/core/skin_dialog.h"
#include "platform/core/vkeys.h"
#include "platform/edit.h"
#include "platform/skin.h"
#include "platform/testing/accessible.h"
#include "platform/testing/harness.h"
#include "tests/app/focus_checks.h"

namespace t = platform::testing;

namespace {

constexpr int kW = 120, kH = 60;

platform::Picture Plain(COLORREF body) {
  platform::Canvas c(kW, kH, body);
  return c.Snapshot();
}

enum Id { GO = 1, STOP, TOGGLE, OFF, ROW, CLOSE, LEVEL, LATER, GO_LABEL = 11 };
constexpr CSkinDialog::WindowButton kButtons[] = {{CLOSE, CSkinDialog::ItemWord::Close}};

void Tip(SkinItem& item, const char16_t* english, const char16_t* korean) {
  item.m_mapTip["en-US"] = english;
  item.m_mapTip["KOREA"] = korean;
}

class Screen : public CSkinDialog {
 public:
  static SkinStyle Style() {
    SkinStyle style;
    style.windowButtons = kButtons;
    return style;
  }
  Screen() : CSkinDialog(10, Style()) { SetSkinPictures(&body, &body, &selected); }

  platform::Picture body = Plain(RGB(40, 40, 40)), selected = Plain(RGB(0, 200, 0));
  platform::Edit amount;
  bool laterShown = true;
  int level = 2;

  using CSkinDialog::Invalidate;

  // The keyboard focus into the edit, once the toolkit has it there.
  bool FocusAmount() {
    amount.SetFocus();
    return t::PumpUntil([this] { return amount.HasFocus(); });
  }

 protected:
  void BuildLayout() override {
    auto& v = m_skinItems;
    v[0].m_nId = GO, v[0].m_rect = {2, 2, 20, 12};
    v[1].m_nId = GO_LABEL, v[1].m_rect = {2, 2, 20, 12}, v[1].m_bLabel = 1;
    v[1].m_mapCaption["en-US"] = u"Go";
    v[1].m_mapCaption["KOREA"] = u"가기";
    v[2].m_nId = STOP, v[2].m_rect = {22, 2, 40, 12};
    Tip(v[2], u"Stop", u"멈춤");
    v[3].m_nId = TOGGLE, v[3].m_rect = {42, 2, 60, 12}, v[3].m_role = platform::AccessibleRole::CheckBox;
    Tip(v[3], u"Fn layer", u"Fn 레이어");
    v[4].m_nId = OFF, v[4].m_rect = {62, 2, 80, 12};
    Tip(v[4], u"Off", u"끔");
    v[5].m_nId = ROW, v[5].m_rect = {2, 20, 40, 28}, v[5].m_bListRow = 1;
    v[5].m_role = platform::AccessibleRole::ListItem;
    v[6].m_nId = CLOSE, v[6].m_rect = {100, 2, 110, 12};
    v[7].m_nId = LEVEL, v[7].m_rect = {2, 40, 20, 50}, v[7].m_role = platform::AccessibleRole::Slider;
    Tip(v[7], u"Level", u"단계");
    v[8].m_nId = LATER, v[8].m_rect = {80, 40, 100, 50};
    Tip(v[8], u"Later", u"나중");
  }
  void OnSkinInit() override {
    CreateEdit(amount, 0, {42, 40, 70, 50},
               [] { return std::u16string(theAppData.m_strLanguage == "KOREA" ? u"양" : u"Amount"); });
  }
  bool IsShown(const SkinItem& item, int) const override { return item.m_nId != LATER || laterShown; }
  unsigned AccessibleStatesOf(const SkinItem& item, int index) const override {
    const unsigned off = item.m_nId == OFF ? platform::kAccessibleUnavailable : 0u;
    return CSkinDialog::AccessibleStatesOf(item, index) | off;
  }
  std::u16string AccessibleValueOf(const SkinItem& item, int) const override {
    return item.m_nId == LEVEL ? std::u16string(1, static_cast<char16_t>(u'0' + level)) : std::u16string();
  }
};

class SkinAccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t::EnsureApplication();
    theAppData.m_strLanguage = "en-US";
    theAppData.m_fScale = 1.0f;
  }
  void TearDown() override {
    theAppData.m_fScale = 0.0f;
    theAppData.m_strLanguage = "en-US";
  }
  int IndexOf(const Screen& s, int id) const {
    for (std::size_t i = 0; i < s.m_skinItems.size(); ++i) {
      if (s.m_skinItems[i].m_nId == id) return static_cast<int>(i);
    }
    return -1;
  }
  const t::AccessibleObject* Named(const std::vector<t::AccessibleObject>& objects, const std::u16string& name) {
    const auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.name == name; });
    return it == objects.end() ? nullptr : &*it;
  }
};

// A Tab stop is an object that can act now: a disabled record is read with
// its state but passed by, a row with no entry is neither, and the control
// reads among the records where it stands.
TEST_F(SkinAccessibilityTest, TabStopsAreTheObjectsThatCanActNow) {
  Screen s;
  ASSERT_TRUE(t::Show(s));
  apptest::ExpectOrderOfClickTargets(s, "test screen", {{OFF, true}});
  std::vector<CSkinDialog::FocusStop> expected = {{IndexOf(s, GO), -1},    {IndexOf(s, STOP), -1},
                                                  {IndexOf(s, TOGGLE), -1}, {IndexOf(s, LEVEL), -1},
                                                  {-1, 0},                  {IndexOf(s, LATER), -1},
                                                  {IndexOf(s, CLOSE), -1}};
  EXPECT_EQ(s.FocusOrder(), expected);
  const std::vector<t::AccessibleObject> objects = t::AccessibleObjects(s);
  const t::AccessibleObject* off = Named(objects, u"Off");
  ASSERT_TRUE(off) << "a disabled record stays an object";
  EXPECT_TRUE(off->disabled);
  EXPECT_EQ(std::count_if(objects.begin(), objects.end(), [](const auto& o) { return o.role == "list item"; }), 0)
      << "an empty row is no object";
  const t::AccessibleObject* stop = Named(objects, u"Stop");
  ASSERT_TRUE(stop) << "a captionless record is named by its tooltip";
  EXPECT_TRUE(stop->description.empty()) << "the description does not repeat the name";
  ASSERT_TRUE(Named(objects, u"Close")) << "the window button is named by its function";
  // The window's children in reading order: the control between the level
  // and the later record, as Tab goes.
  std::vector<std::u16string> top;
  for (const auto& o : objects) {
    if (o.path.size() == 1) top.push_back(o.name);
  }
  const auto at = [&](const std::u16string& n) { return std::find(top.begin(), top.end(), n) - top.begin(); };
  EXPECT_LT(at(u"Level"), at(u"Amount"));
  EXPECT_LT(at(u"Amount"), at(u"Later"));
  EXPECT_LT(at(u"Later"), at(u"Close"));
}

// When the window opens, when a screen over it ends and when the language
// changes, its focus child is the focused item and that item is told as
// focused.
TEST_F(SkinAccessibilityTest, TheFocusedItemIsHeardOnOpenFocusBackAndLanguage) {
  t::AccessibleEventLog log;
  Screen s;
  ASSERT_TRUE(t::Show(s));
  EXPECT_TRUE(t::PumpUntil([&] { return !log.focused.empty(); }));
  EXPECT_EQ(log.focused, std::vector<std::u16string>{u"Go"}) << "on open";
  EXPECT_EQ(t::FocusChildName(s), u"Go");

  log.focused.clear();
  Screen over;
  over.SetOwner(&s);
  t::RunSoon([&] {
    t::PumpUntil([&] { return over.IsWindowVisible(); });
    over.EndDialog(IDCANCEL);
  });
  over.DoModal();
  EXPECT_TRUE(t::PumpUntil([&] { return std::count(log.focused.begin(), log.focused.end(), u"Go") > 0; }))
      << "the focus given back";
  EXPECT_EQ(t::FocusChildName(s), u"Go");

  log.focused.clear();
  theAppData.m_strLanguage = "KOREA";
  s.Invalidate();
  EXPECT_TRUE(t::PumpUntil([&] { return !log.focused.empty(); }));
  EXPECT_EQ(log.focused, std::vector<std::u16string>{u"가기"}) << "in the new language";
  const std::vector<t::AccessibleObject> objects = t::AccessibleObjects(s);
  EXPECT_TRUE(std::any_of(objects.begin(), objects.end(),
                          [](const auto& o) { return o.role == "text" && o.name == u"양"; }))
      << "the edit named in the new language";
}

// A screen reader whose bridge turns on only after the window took the
// focus (its bus answered late) still hears where the focus is.
TEST_F(SkinAccessibilityTest, TheFocusIsHeardWhenTheScreenReaderComesAfterIt) {
  Screen s;
  ASSERT_TRUE(t::Show(s));
  t::Pump();
  t::AccessibleEventLog log;
  t::SetAccessibilityActive(true);
  const bool heard = t::PumpUntil([&] { return !log.focused.empty(); });
  t::SetAccessibilityActive(false);
  EXPECT_TRUE(heard);
  EXPECT_EQ(log.focused, std::vector<std::u16string>{u"Go"});
}

// The same where the focus is in a child control: its focus goes out once
// the bridge that turned it on can take it (the toolkit's bridge makes its
// adaptor after telling who watches it turn on, and drops what comes
// before).
TEST_F(SkinAccessibilityTest, AControlsFocusIsHeardWhenTheScreenReaderComesAfterIt) {
  Screen s;
  ASSERT_TRUE(t::Show(s));
  ASSERT_TRUE(s.FocusAmount());
  t::AccessibleEventLog log;
  t::SetAccessibilityActive(true);
  const std::vector<std::u16string> inside = log.focused;
  const bool heard = t::PumpUntil([&] { return !log.focused.empty(); });
  t::SetAccessibilityActive(false);
  EXPECT_TRUE(inside.empty()) << "sent before the bridge could take it";
  EXPECT_TRUE(heard);
  EXPECT_EQ(log.focused, std::vector<std::u16string>{u"Amount"});
}

// A window reports the focused state only while nothing within it holds the
// focus: a screen reader asking the active window for its focused object
// gets the item or control, not the window.
TEST_F(SkinAccessibilityTest, TheWindowIsNotFocusedWhileAnItemOrControlIs) {
  Screen s;
  ASSERT_TRUE(t::Show(s));
  const auto focused = [&] {
    std::vector<std::u16string> names;
    for (const t::AccessibleObject& o : t::AccessibleObjects(s)) {
      if (o.focused) names.push_back(o.path.empty() ? u"(window)" : o.name);
    }
    return names;
  };
  EXPECT_EQ(focused(), std::vector<std::u16string>{u"Go"});
  ASSERT_TRUE(s.FocusAmount());
  EXPECT_EQ(focused(), std::vector<std::u16string>{u"Amount"});
}

// Tab from a control onto a record: the record is heard once, though both
// the window's move and the toolkit's focus coming back to the window tell
// it.
TEST_F(SkinAccessibilityTest, TabFromAControlOntoARecordIsHeardOnce) {
  Screen s;
  ASSERT_TRUE(t::Show(s));
  ASSERT_TRUE(s.FocusAmount());
  t::AccessibleEventLog log;
  t::Key(s, VK_TAB);
  ASSERT_TRUE(t::PumpUntil([&] { return !log.focused.empty(); }));
  t::Pump();
  EXPECT_EQ(log.focused, std::vector<std::u16string>{u"Later"});
}

// A window's item focus moved while another window is active is told once
// its own window is active again: a screen reader takes a window's
// activation as its focus, and would lose an item told before it.
TEST_F(SkinAccessibilityTest, AnItemsFocusWaitsForItsWindowsActivation) {
  Screen s;
  ASSERT_TRUE(t::Show(s));
  Screen other;
  ASSERT_TRUE(t::Show(other));
  other.SetForegroundWindow();
  ASSERT_TRUE(t::PumpUntil([&] { return other.IsForegroundWindow() && !s.IsForegroundWindow(); }));
  t::AccessibleEventLog log;
  s.SetFocusedIndex(IndexOf(s, STOP));
  t::Pump();
  EXPECT_TRUE(log.focused.empty()) << "told while its window was not active";
  s.SetForegroundWindow();
  EXPECT_TRUE(t::PumpUntil([&] { return !log.focused.empty(); }));
  EXPECT_EQ(log.focused, std::vector<std::u16string>{u"Stop"});
}

// A check box's checked state and a value send their change events.
TEST_F(SkinAccessibilityTest, StatesAndValuesSendTheirChanges) {
  t::AccessibleEventLog log;
  Screen s;
  ASSERT_TRUE(t::Show(s));
  const std::vector<t::AccessibleObject> objects = t::AccessibleObjects(s);
  const t::AccessibleObject* toggle = Named(objects, u"Fn layer");
  ASSERT_TRUE(toggle);
  EXPECT_FALSE(toggle->checked);
  s.m_skinItems[static_cast<std::size_t>(IndexOf(s, TOGGLE))].m_bSelected = 1;
  s.level = 3;
  s.Invalidate();
  t::Pump();
  EXPECT_EQ(std::count(log.stateChanged.begin(), log.stateChanged.end(), u"Fn layer: checked"), 1);
  EXPECT_EQ(log.valueChanged, std::vector<std::u16string>{u"Level: 3"});
  const std::vector<t::AccessibleObject> after = t::AccessibleObjects(s);
  const t::AccessibleObject* pressed = Named(after, u"Fn layer");
  ASSERT_TRUE(pressed);
  EXPECT_TRUE(pressed->checked);
}

// A screen's objects are read again after every invalidation, whatever
// type it was called through: a name changed and then repainted is told.
TEST_F(SkinAccessibilityTest, AnInvalidationThroughTheWindowReadsTheObjectsAgain) {
  const std::function<void(platform::Window&)> invalidations[] = {
      [](platform::Window& w) { w.Invalidate(); },
      [](platform::Window& w) { w.InvalidateRect({22, 2, 40, 12}); },
  };
  for (const auto& invalidate : invalidations) {
    Screen s;
    ASSERT_TRUE(t::Show(s));
    const auto named = [&](const std::u16string& name) {
      const std::vector<platform::AccessibleItem> items = s.AccessibleItems();
      return std::any_of(items.begin(), items.end(), [&](const auto& o) { return o.name == name; });
    };
    ASSERT_TRUE(named(u"Stop"));
    Tip(s.m_skinItems[static_cast<std::size_t>(IndexOf(s, STOP))], u"Halt", u"정지");
    invalidate(s);
    EXPECT_TRUE(named(u"Halt"));
    EXPECT_FALSE(named(u"Stop"));
  }
}

// An item gone before the repaint (a page switch): a request that reads the
// window meanwhile finds it gone, but its object, which the screen reader
// may still hold, lives until the event loop runs again.
TEST_F(SkinAccessibilityTest, AGoneItemsObjectOutlivesTheRequestThatFoundItGone) {
  Screen s;
  ASSERT_TRUE(t::Show(s));
  const std::vector<t::AccessibleObject> objects = t::AccessibleObjects(s);
  const t::AccessibleObject* later = Named(objects, u"Later");
  ASSERT_TRUE(later);
  const unsigned id = t::AccessibleObjectId(s, later->path);
  ASSERT_NE(id, 0u);
  const int before = t::AccessibleChildCount(s);
  s.laterShown = false;
  s.InvalidateRect(s.m_skinItems[static_cast<std::size_t>(IndexOf(s, LATER))].m_rect);
  EXPECT_EQ(t::AccessibleChildCount(s), before - 1) << "the request reads the window anew";
  EXPECT_TRUE(t::AccessibleObjectAlive(id)) << "deleted under the request";
  t::Pump();
  EXPECT_FALSE(t::AccessibleObjectAlive(id)) << "dropped once nothing can hold it";
}

}  // namespace
