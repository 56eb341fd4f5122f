// What a screen reader finds on every screen, read through the toolkit's
// accessibility interfaces in-process: an object for every item a click
// acts on, named in the language of the moment, its action doing what the
// click does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/keymap/key_map_layout.h"
#include "platform/core/codepage.h"
#include "platform/core/vkeys.h"
#include "platform/testing/accessible.h"
#include "tests/mainwin/accessible_helpers.h"
#include "tests/mainwin/main_fixture.h"
#include "tests/mainwin/screen_table.h"

namespace maintest {
namespace {

using platform::testing::AccessibleObjects;

const char* const kLanguages[] = {"KOREA", "zh-CN", "en-US"};

std::string Utf8(const std::u16string& s) { return platform::WideToUtf8(s); }

// What a click can act on now, by the screen's own hit test: the ids of
// the buttons, keys and rows that take the click at some point of their
// area (a label that takes clicks carries its button's id, or does nothing).
// Every click area and control has its edges on the edges of the records
// and controls, so the hit test answers alike across each cell those edges
// make: one point a cell asks it everything a scan of every pixel would.
int ClickTargets(CSkinDialog& screen, bool listRows) {
  std::set<int> ids;
  const std::vector<RECT> controls = screen.ShownChildRects();
  std::set<int> xs, ys;
  const auto addEdges = [&](const RECT& r) {
    xs.insert({r.left, r.right});
    ys.insert({r.top, r.bottom});
  };
  for (const SkinItem& item : screen.m_skinItems) addEdges(item.m_rect);
  for (const RECT& c : controls) addEdges(c);
  for (std::size_t i = 0; i < screen.m_skinItems.size(); ++i) {
    const SkinItem& item = screen.m_skinItems[i];
    if (item.m_nId <= 0 || item.m_bLabel) continue;
    if (listRows && IsKeyMapListRow(item.m_nId) && SkinText(item.m_mapCaption, theAppData.m_strLanguage).empty()) {
      continue;
    }
    const RECT& r = item.m_rect;
    bool hit = false;
    for (auto y = ys.lower_bound(r.top); y != ys.end() && *y < r.bottom && !hit; ++y) {
      for (auto x = xs.lower_bound(r.left); x != xs.end() && *x < r.right && !hit; ++x) {
        // A control shown there takes the click.
        const POINT p{*x, *y};
        const bool covered = std::any_of(controls.begin(), controls.end(), [&](const RECT& c) { return PtInRect(c, p); });
        hit = !covered && screen.ItemAt(p) == static_cast<int>(i);
      }
    }
    if (hit) ids.insert(item.m_nId);
  }
  return static_cast<int>(ids.size());
}

// Every pressable object is named, and there is one for every record a
// click reaches; the dump says which is not.
void ExpectEveryItemNamed(CSkinDialog& screen, const std::string& where, bool listRows = false) {
  t::Grab(screen);
  const std::vector<AccessibleObject> objects = AccessibleObjects(screen);
  int pressable = 0;
  for (const AccessibleObject& o : objects) {
    if (!Pressable(o)) continue;
    ++pressable;
    EXPECT_FALSE(o.name.empty()) << where << ": an unnamed " << o.role << "\n" << Dump(objects);
  }
  EXPECT_EQ(pressable, ClickTargets(screen, listRows)) << where << "\n" << Dump(objects);
}

TEST_F(MainWindowTest, EveryScreenNamesEveryItemInEachLanguage) {
  for (int deviceType : {1, 2, 11, 31}) {
    ASSERT_TRUE(Start(deviceType, 1080));
    for (const char* language : kLanguages) {
      theAppData.m_strLanguage = language;
      dlg->Invalidate();
      ExpectEveryItemNamed(*dlg, "main window " + std::to_string(deviceType) + ", " + language);
    }
    dlg.reset();
  }
  ASSERT_TRUE(Start(1, 1080));
  theAppData.m_nEditKeyIndex = 5;
  for (const TestScreen& screen : kTestScreens) {
    for (const char* language : kLanguages) {
      theAppData.m_strLanguage = language;
      if (screen.heldByClock) clock.Close();
      std::unique_ptr<CSkinDialog> open = screen.make();
      ASSERT_TRUE(t::Show(*open));
      ExpectEveryItemNamed(*open, std::string(screen.name) + ", " + language, screen.listRows);
      if (screen.heldByClock) clock.Open();
      open.reset();
    }
  }
  theAppData.m_nEditKeyIndex = 0;
}

// The first object with this name, or none.
const AccessibleObject* Named(const std::vector<AccessibleObject>& objects, const std::u16string& name) {
  for (const AccessibleObject& o : objects) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

bool Press(platform::Window& window, const std::u16string& name) {
  const std::vector<AccessibleObject> objects = AccessibleObjects(window);
  const AccessibleObject* o = Named(objects, name);
  return o && platform::testing::DoAccessibleAction(window, o->path, platform::kAccessiblePressAction);
}

// The key-settings screen's page tabs, as paths to their objects.
std::vector<std::vector<int>> PageTabs(CVellDialogKeyMapSettings& screen) {
  t::Grab(screen);
  std::vector<std::vector<int>> tabs;
  for (const AccessibleObject& o : AccessibleObjects(screen)) {
    if (o.role == "page tab") tabs.push_back(o.path);
  }
  return tabs;
}

// Page `page` (from 1) shown through its tab's action.
bool ShowPage(CVellDialogKeyMapSettings& screen, const std::vector<std::vector<int>>& tabs, std::size_t page) {
  return platform::testing::DoAccessibleAction(screen, tabs[page - 1], platform::kAccessiblePressAction) &&
         t::PumpUntil([&] { return screen.m_nPage == static_cast<int>(page); }, 5000);
}

// Each page of the key-settings screen, reached through its tab's action,
// names every item of the page in each language.
TEST_F(MainWindowTest, KeySettingsPagesAreReachedAndNamedThroughTheirTabs) {
  ASSERT_TRUE(Start(1, 1080));
  theAppData.m_nEditKeyIndex = 5;
  for (const char* language : kLanguages) {
    theAppData.m_strLanguage = language;
    CVellDialogKeyMapSettings screen;
    ASSERT_TRUE(t::Show(screen));
    const std::vector<std::vector<int>> tabs = PageTabs(screen);
    ASSERT_EQ(tabs.size(), static_cast<std::size_t>(KEYMAP_PAGE_COUNT)) << language;
    for (std::size_t page = 0; page < tabs.size(); ++page) {
      ASSERT_TRUE(ShowPage(screen, tabs, page + 1)) << language << ", page " << page + 1;
      t::Grab(screen);
      const std::vector<AccessibleObject> objects = AccessibleObjects(screen);
      int selectedTabs = 0;
      for (const AccessibleObject& o : objects) {
        if (o.role == "page tab" && o.selected) ++selectedTabs;
        if (o.role == "list item") {
          EXPECT_FALSE(o.name.empty());
        }
      }
      EXPECT_EQ(selectedTabs, 1) << language << ", page " << page + 1 << "\n" << Dump(objects);
      // The number field by what it stands for on the page.
      const std::map<std::size_t, std::vector<std::u16string>> named = {
          {1, {u"Play count"}},
          {2, {u"Repeat interval"}},
      };
      if (theAppData.m_strLanguage == "en-US" && named.count(page)) {
        for (const std::u16string& name : named.at(page)) {
          EXPECT_NE(Named(objects, name), nullptr) << Utf8(name) << "\n" << Dump(objects);
        }
        if (page == 2) {
          EXPECT_EQ(Named(objects, u"Play count"), nullptr) << "the number field named anew";
        }
      }
      ExpectEveryItemNamed(screen, std::string(language) + ", page " + std::to_string(page + 1), true);
    }
  }
  theAppData.m_nEditKeyIndex = 0;
}

// The stops of one Tab round from where the screen's focus is, as they are
// heard: role and name of the focused object after each Tab. Two alike (a
// name and role heard twice) fail: a listener cannot tell them apart.
void ExpectNoTwoStopsAlike(CSkinDialog& screen, const std::string& where) {
  t::Grab(screen);
  std::map<std::pair<std::string, std::u16string>, int> heard;
  const std::size_t stops = screen.FocusOrder().size();
  for (std::size_t step = 0; step < stops; ++step) {
    t::Key(screen, VK_TAB);
    std::optional<AccessibleObject> focused;
    for (const AccessibleObject& o : AccessibleObjects(screen)) {
      if (o.focused && o.role != "window") focused = o;
    }
    ASSERT_TRUE(focused) << where << ": Tab " << step + 1 << " reached no object (record " << screen.FocusedIndex()
                         << ", child " << screen.FocusedTabStopChild() << ")";
    ++heard[{focused->role, focused->name}];
  }
  for (const auto& [stop, times] : heard) {
    EXPECT_EQ(times, 1) << where << ": \"" << Utf8(stop.second) << "\" " << stop.first << " heard at " << times
                        << " stops";
  }
}

// Every screen's Tab round, each key-settings page's too, in each language:
// no two stops are heard alike.
TEST_F(MainWindowTest, NoTwoTabStopsAreHeardAlike) {
  ASSERT_TRUE(Start(1, 1080));
  // The main window while it is the active one (its edit takes the focus).
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    theAppData.m_strLanguage = language;
    dlg->Invalidate();
    ExpectNoTwoStopsAlike(*dlg, "main window");
  }
  theAppData.m_nEditKeyIndex = 5;
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    theAppData.m_strLanguage = language;
    for (const TestScreen& entry : kTestScreens) {
      if (entry.heldByClock) clock.Close();
      std::unique_ptr<CSkinDialog> screen = entry.make();
      ASSERT_TRUE(t::Show(*screen));
      ExpectNoTwoStopsAlike(*screen, entry.name);
      if (entry.heldByClock) clock.Open();
      screen.reset();
    }
    CVellDialogKeyMapSettings keys;
    ASSERT_TRUE(t::Show(keys));
    const std::vector<std::vector<int>> tabs = PageTabs(keys);
    ASSERT_EQ(tabs.size(), static_cast<std::size_t>(KEYMAP_PAGE_COUNT));
    for (std::size_t page = 0; page < tabs.size(); ++page) {
      ASSERT_TRUE(ShowPage(keys, tabs, page + 1)) << "page " << page + 1;
      ExpectNoTwoStopsAlike(keys, "key settings, page " + std::to_string(page + 1));
    }
  }
  theAppData.m_nEditKeyIndex = 0;
}

// The main window's commands and keys, pressed as a screen reader presses
// them, open the screens their clicks open.
TEST_F(MainWindowTest, PressActionsOpenTheScreensTheirClicksOpen) {
  ASSERT_TRUE(Start(1, 1080));
  theAppData.m_strLanguage = "en-US";
  dlg->Invalidate();
  t::Grab(*dlg);
  const struct {
    std::u16string name;
    int screen;
  } kCases[] = {
      {u"DRT", ITEM_TRIGGER},
      {u"LightSet", ITEM_WRITE_LIGHT},
      {u"Update", ITEM_FIRMWARE},
      {u"F1, Single", ITEM_KEY_BASE + 2},
  };
  const std::vector<AccessibleObject> objects = AccessibleObjects(*dlg);
  for (const auto& c : kCases) {
    SCOPED_TRACE(Utf8(c.name));
    const std::size_t before = dlg->screens.size();
    ASSERT_TRUE(Press(*dlg, c.name)) << Dump(objects);
    // Not inside the request: from the event loop.
    EXPECT_EQ(dlg->screens.size(), before);
    ASSERT_TRUE(t::PumpUntil([&] { return dlg->screens.size() > before; }, 5000));
    EXPECT_EQ(dlg->screens.back(), c.screen);
  }
}

// While a screen runs over the main window, the window refuses what its
// objects' actions ask, as it refuses clicks, and its objects read
// disabled, told as a change; once the screen ends they act again.
TEST_F(MainWindowTest, UnderAModalScreenTheObjectsAreDisabledAndDoNothing) {
  ASSERT_TRUE(Start(1, 1080));
  theAppData.m_strLanguage = "en-US";
  dlg->Invalidate();
  t::Grab(*dlg);
  const auto disabled = [&](const std::u16string& name) {
    const std::vector<AccessibleObject> objects = AccessibleObjects(*dlg);
    const AccessibleObject* o = Named(objects, name);
    return o && o->disabled;
  };
  EXPECT_FALSE(disabled(u"DRT"));
  platform::testing::AccessibleEventLog log;
  platform::Window screen;
  screen.SetOwner(dlg.get());
  t::RunSoon([&] {
    t::PumpUntil([&] { return screen.IsWindowVisible(); }, 5000);
    EXPECT_TRUE(t::PumpUntil([&] { return disabled(u"DRT") && disabled(u"F1, Single"); }, 5000));
    EXPECT_NE(std::find(log.stateChanged.begin(), log.stateChanged.end(), u"DRT: disabled"), log.stateChanged.end())
        << "told as a change";
    for (const std::u16string name : {u"DRT", u"F1, Single"}) {
      Press(*dlg, name);
      t::Pump(100);
    }
    screen.EndDialog(IDCANCEL);
  });
  screen.DoModal();
  EXPECT_TRUE(dlg->screens.empty()) << "pressed under the screen";
  EXPECT_TRUE(t::PumpUntil([&] { return !disabled(u"DRT"); }, 5000)) << "enabled again";
  ASSERT_TRUE(Press(*dlg, u"DRT"));
  EXPECT_TRUE(t::PumpUntil([&] { return !dlg->screens.empty(); }, 5000)) << "acts again";
}

// A language switch renames every object at once, and says so.
TEST_F(MainWindowTest, LanguageSwitchRenamesTheObjects) {
  ASSERT_TRUE(Start(1, 1080));
  t::Grab(*dlg);
  ASSERT_NE(Named(AccessibleObjects(*dlg), u"저장"), nullptr);
  platform::testing::AccessibleEventLog log;
  ASSERT_TRUE(Press(*dlg, u"English"));
  ASSERT_TRUE(t::PumpUntil([] { return theAppData.m_strLanguage == "en-US"; }, 5000));
  t::Grab(*dlg);
  const std::vector<AccessibleObject> objects = AccessibleObjects(*dlg);
  EXPECT_EQ(Named(objects, u"저장"), nullptr);
  EXPECT_NE(Named(objects, u"Save"), nullptr) << Dump(objects);
  EXPECT_NE(Named(objects, u"Help"), nullptr);
  EXPECT_NE(Named(objects, u"Keyboard"), nullptr);
  EXPECT_NE(Named(objects, u"Information panel"), nullptr) << "the panel named anew";
  EXPECT_NE(std::find(log.renamed.begin(), log.renamed.end(), u"Save"), log.renamed.end());
  EXPECT_NE(std::find(log.renamed.begin(), log.renamed.end(), u"F1, Single"), log.renamed.end());
}

// A key is named by what it is assigned on the layer shown: after the key
// screen wrote an assignment, and on the other layer.
TEST_F(MainWindowTest, KeyNamesFollowTheirAssignment) {
  ASSERT_TRUE(Start(11, 1080));
  theAppData.m_strLanguage = "en-US";
  dlg->Invalidate();
  t::Grab(*dlg);
  ASSERT_NE(Named(AccessibleObjects(*dlg), u"F1, Single"), nullptr);
  platform::testing::AccessibleEventLog log;
  dlg->answer = [](int) {
    const auto slot = static_cast<std::size_t>(theAppData.m_nEditKeyIndex * 2 + theAppData.m_nLevel);
    theAppData.m_nMode[slot] = KEYMODE_MACRO;
    return IDOK;
  };
  ASSERT_TRUE(Press(*dlg, u"F1, Single"));
  ASSERT_TRUE(t::PumpUntil([&] { return !dlg->screens.empty(); }, 5000));
  t::Grab(*dlg);
  std::vector<AccessibleObject> objects = AccessibleObjects(*dlg);
  EXPECT_NE(Named(objects, u"F1, Macro"), nullptr) << Dump(objects);
  EXPECT_NE(std::find(log.renamed.begin(), log.renamed.end(), u"F1, Macro"), log.renamed.end());
  // The Fn layer's assignment is another; its button is checked then.
  const AccessibleObject* fn = Named(objects, u"FnLayer");
  ASSERT_NE(fn, nullptr) << Dump(objects);
  EXPECT_EQ(fn->role, "radio button");
  EXPECT_FALSE(fn->checked);
  ASSERT_TRUE(platform::testing::DoAccessibleAction(*dlg, fn->path, platform::kAccessiblePressAction));
  ASSERT_TRUE(t::PumpUntil([] { return theAppData.m_nLevel == LAYER_FN; }, 5000));
  t::Grab(*dlg);
  objects = AccessibleObjects(*dlg);
  int f1 = -1;
  for (const SkinItem& item : dlg->m_skinItems) {
    if (item.m_nKeyIndex > 0 && SkinText(item.m_mapCaption, "en-US") == u"F1") f1 = item.m_nKeyIndex;
  }
  ASSERT_GT(f1, 0);
  const int fnMode = theAppData.m_nMode[static_cast<std::size_t>(f1 * 2 + LAYER_FN)];
  EXPECT_NE(Named(objects, u"F1, " + theAppData.GetModeName(fnMode)), nullptr) << Dump(objects);
  EXPECT_TRUE(Named(objects, u"FnLayer")->checked);
}

// The 82-key family's one layer button switches between the layers: it is
// a check box named by the Fn layer's label in each language, checked while
// that layer shows, and each press is told as its new state once the window
// has repainted itself to show the other layer.
TEST_F(MainWindowTest, TheLayerSwitchSaysWhichLayerShows) {
  ASSERT_TRUE(Start(1, 1080));
  ASSERT_LT(dlg->FindItemById(ITEM_LAYER_FN), 0);
  const RECT fnLabel = dlg->Item(ITEM_LABEL_LAYER_FN).m_rect;
  // The Fn layer's label as the window holds it now, without painting.
  const auto labelShown = [&] {
    const platform::Picture now = t::Peek(*dlg);
    std::vector<COLORREF> pixels;
    for (int y = fnLabel.top; y < fnLabel.bottom; ++y) {
      for (int x = fnLabel.left; x < fnLabel.right; ++x) pixels.push_back(now.Pixel(x, y));
    }
    return pixels;
  };
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    theAppData.m_strLanguage = language;
    dlg->Invalidate();
    t::Grab(*dlg);
    const std::u16string fnName = SkinText(dlg->Item(ITEM_LABEL_LAYER_FN).m_mapCaption, language);
    // The switch, not the label beside it of the same name.
    const auto switchIn = [&](const std::vector<AccessibleObject>& objects) -> const AccessibleObject* {
      for (const AccessibleObject& o : objects) {
        if (o.name == fnName && Pressable(o)) return &o;
      }
      return nullptr;
    };
    // The base layer shows at first: the first press shows the Fn layer, the
    // second the base layer again.
    ASSERT_EQ(theAppData.m_nLevel, LAYER_BASE);
    for (int press = 0; press < 2; ++press) {
      const bool fnShown = press == 1;
      const std::vector<AccessibleObject> objects = AccessibleObjects(*dlg);
      const AccessibleObject* layerSwitch = switchIn(objects);
      ASSERT_NE(layerSwitch, nullptr) << Dump(objects);
      EXPECT_EQ(layerSwitch->role, "check box");
      EXPECT_EQ(layerSwitch->checked, fnShown);
      const int level = theAppData.m_nLevel;
      const std::vector<COLORREF> before = labelShown();
      platform::testing::AccessibleEventLog log;
      ASSERT_TRUE(platform::testing::DoAccessibleAction(*dlg, layerSwitch->path, platform::kAccessiblePressAction));
      // Told once the window has repainted by itself, not before.
      ASSERT_TRUE(t::PumpUntil([&] { return !log.stateChanged.empty(); }, 5000));
      EXPECT_NE(theAppData.m_nLevel, level);
      EXPECT_NE(labelShown(), before) << "told before the window showed the other layer";
      EXPECT_EQ(theAppData.m_nLevel, fnShown ? LAYER_BASE : LAYER_FN);
      const std::u16string told = fnName + (fnShown ? u": not checked" : u": checked");
      EXPECT_EQ(std::count(log.stateChanged.begin(), log.stateChanged.end(), told), 1);
      const std::vector<AccessibleObject> now = AccessibleObjects(*dlg);
      const AccessibleObject* after = switchIn(now);
      ASSERT_NE(after, nullptr) << Dump(now);
      EXPECT_EQ(after->checked, !fnShown);
    }
  }
}

// The layer switch is known by its record's role, not by a missing item:
// on a wide model, whose layer buttons are a choice of two, the top layer's
// stays a radio button checked while its layer shows, the Fn layer's record
// found or not.
TEST_F(MainWindowTest, TheLayerSwitchIsKnownByItsRole) {
  ASSERT_TRUE(Start(31, 1080));
  ASSERT_EQ(theAppData.m_nLevel, LAYER_BASE);
  const int fn = dlg->FindItemById(ITEM_LAYER_FN);
  ASSERT_GE(fn, 0);
  dlg->m_skinItems[static_cast<std::size_t>(fn)].m_nId = 0;
  dlg->Invalidate();
  const int top = dlg->FindItemById(ITEM_LAYER_TOP);
  ASSERT_GE(top, 0);
  int seen = 0;
  for (const platform::AccessibleItem& o : dlg->AccessibleItems()) {
    if (o.id != top || o.control >= 0) continue;
    ++seen;
    EXPECT_EQ(o.role, platform::AccessibleRole::RadioButton);
    EXPECT_TRUE(o.states & platform::kAccessibleChecked) << "the top layer shows";
  }
  EXPECT_EQ(seen, 1);
}

// The record with the keyboard focus is the focused object, and assistive
// technology is told when it moves.
TEST_F(MainWindowTest, KeyboardFocusIsTheFocusedObject) {
  ASSERT_TRUE(Start(1, 1080));
  theAppData.m_strLanguage = "en-US";
  dlg->Invalidate();
  t::Grab(*dlg);
  ASSERT_NE(Named(AccessibleObjects(*dlg), u"Save"), nullptr);
  platform::testing::AccessibleEventLog log;
  dlg->SetFocusedIndex(dlg->FindItemById(ITEM_SAVE));
  std::vector<AccessibleObject> objects = AccessibleObjects(*dlg);
  ASSERT_NE(Named(objects, u"Save"), nullptr);
  EXPECT_TRUE(Named(objects, u"Save")->focused);
  ASSERT_EQ(log.focused.size(), 1u);
  EXPECT_EQ(log.focused[0], u"Save");
  dlg->SetFocusedIndex(-1);
  EXPECT_FALSE(Named(AccessibleObjects(*dlg), u"Save")->focused);
}

std::vector<std::u16string> Lines(const std::u16string& text, const std::u16string& separator) {
  std::vector<std::u16string> lines;
  for (std::size_t from = 0; from <= text.size();) {
    std::size_t end = text.find(separator, from);
    if (end == std::u16string::npos) end = text.size();
    if (end > from) lines.push_back(text.substr(from, end - from));
    from = end + separator.size();
  }
  return lines;
}

// The key the keyboard is on shows in the info panel exactly as a hovered
// key does, and the pointer on another key wins; the key's object carries
// the panel's lines for it as its description, in each language.
TEST_F(MainWindowTest, TheFocusedKeyShowsInTheInfoPanelAndInItsDescription) {
  ASSERT_TRUE(Start(1, 1080));
  const int f1 = 2, f2 = 3;
  ASSERT_EQ(SkinText(dlg->Key(f1).m_mapCaption, "en-US"), u"F1");
  theAppData.m_nPressCount[static_cast<std::size_t>(f1)] = 42;
  theAppData.m_nMode[static_cast<std::size_t>(f1 * 2 + LAYER_FN)] = KEYMODE_MACRO;
  // On the window, over no key: a legend label.
  const POINT nowhere = dlg->Centre(ITEM_LEGEND_COMBO);
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    theAppData.m_strLanguage = language;
    const auto panelWith = [&](POINT pointer) {
      t::MouseMove(*dlg, pointer);
      t::Grab(*dlg);
      return dlg->InfoPanelText();
    };
    dlg->SetFocusedIndex(-1);
    const std::u16string header = panelWith(nowhere);
    const std::u16string hovered = panelWith(dlg->Centre(ITEM_KEY_BASE + f1));
    const std::u16string otherHovered = panelWith(dlg->Centre(ITEM_KEY_BASE + f2));
    ASSERT_NE(hovered, header);

    t::Key(*dlg, VK_TAB);  // the ring shows
    dlg->SetFocusedIndex(dlg->FindItemById(ITEM_KEY_BASE + f1));
    EXPECT_EQ(panelWith(nowhere), hovered);
    EXPECT_EQ(panelWith(dlg->Centre(ITEM_SAVE)), hovered) << "a button under the pointer";
    EXPECT_EQ(panelWith(dlg->Centre(ITEM_KEY_BASE + f2)), otherHovered) << "the pointer on a key wins";

    const std::vector<AccessibleObject> objects = AccessibleObjects(*dlg);
    const AccessibleObject* key = nullptr;
    for (const AccessibleObject& o : objects) {
      if (o.name.starts_with(SkinText(dlg->Key(f1).m_mapCaption, language) + u", ")) key = &o;
    }
    ASSERT_NE(key, nullptr) << Dump(objects);
    // Its lines are the panel's lines beyond the header: the count and both
    // layers.
    const std::vector<std::u16string> panel = Lines(hovered, u"\r\n");
    const std::vector<std::u16string> shared = Lines(header, u"\r\n");
    const std::vector<std::u16string> own(panel.begin() + static_cast<std::ptrdiff_t>(shared.size()) - 1, panel.end());
    EXPECT_EQ(Lines(key->description, u"\n"), own) << Utf8(key->description);
    EXPECT_NE(key->description.find(u"42"), std::u16string::npos);
  }
}

// Where an item is more than a button, its role and state say so: the
// switches, a key picked for a setting, the value arrows, a key's colour.
TEST_F(MainWindowTest, SwitchesPickedKeysAndValuesHaveTheirRoles) {
  ASSERT_TRUE(Start(1, 1080));
  theAppData.m_strLanguage = "en-US";
  theAppData.m_nEditKeyIndex = 5;
  {
    CVellDialogKeyMapSettings screen;
    ASSERT_TRUE(t::Show(screen));
    t::Grab(screen);
    const std::vector<AccessibleObject> objects = AccessibleObjects(screen);
    for (const auto& [name, checked] : {std::pair{u"Single", true}, std::pair{u"Combo", false}}) {
      const AccessibleObject* o = Named(objects, name);
      ASSERT_NE(o, nullptr) << Dump(objects);
      EXPECT_EQ(o->role, "radio button");
      EXPECT_EQ(o->checked, checked) << Utf8(name);
    }
  }
  {
    VellDialogTrigger screen;
    ASSERT_TRUE(t::Show(screen));
    t::Grab(screen);
    const std::vector<AccessibleObject> objects = AccessibleObjects(screen);
    const AccessibleObject* key = Named(objects, u"F1");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->role, "check box");
    EXPECT_FALSE(key->checked);
    ASSERT_TRUE(Press(screen, u"F1"));
    ASSERT_TRUE(t::PumpUntil(
        [&] {
          const std::vector<AccessibleObject> now = AccessibleObjects(screen);
          const AccessibleObject* picked = Named(now, u"F1");
          return picked && picked->checked;
        },
        5000));
  }
  {
    VellDialogTriggerSet screen;
    ASSERT_TRUE(t::Show(screen));
    t::Grab(screen);
    int arrows = 0;
    for (const AccessibleObject& o : AccessibleObjects(screen)) {
      if (o.role != "spin box") continue;
      ++arrows;
      const std::u16string& n = o.name;
      EXPECT_TRUE(n.ends_with(u" Increase") || n.ends_with(u" Decrease")) << Utf8(n);
    }
    EXPECT_EQ(arrows, 6);
  }
  {
    CVellDialogBkLightSettings screen;
    ASSERT_TRUE(t::Show(screen));
    t::Grab(screen);
    const std::vector<AccessibleObject> objects = AccessibleObjects(screen);
    const AccessibleObject* key = Named(objects, u"F1");
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(key->value.empty());
  }
  theAppData.m_nEditKeyIndex = 0;
}

}  // namespace
}  // namespace maintest
