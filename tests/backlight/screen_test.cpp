// The two screens at work: what they draw at scale 1, and every item action
// with scripted colour dialogs, the key selection nested in the backlight
// screen.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/vkeys.h"
#include "platform/services/dialogs.h"
#include "tests/backlight/bk_light_fixture.h"

namespace bltest {
namespace {

using Multi = CVellDialogBkLightMultiSelect;

// Reads the colour of one pixel of a picture at a point given as a POINT rather than as two
// coordinates.
COLORREF Shown(const platform::Picture& shot, POINT p) { return shot.Pixel(p.x, p.y); }

TEST_F(BkLightTest, KeyFramesShowTheStoredColours) {
  // Esc's frame is expected in RGB(0xFF, 0x00, 0x80): 0x1FF keeps 0xFF, 0x100 keeps 0x00 and 0x180
  // keeps 0x80.
  theAppData.m_lightArea[1] = {0x1FF, 0x100, 0x180};  // only the low bytes count
  theAppData.m_lightArea[2] = {1, 3, 255};            // the colour key
  theAppData.m_lightArea[3] = {255, 0, 0};            // drawn as stored
  CVellDialogBkLightSettings light;
  // The background picture is read from theApp so that pixels left undrawn can be compared with
  // what the screen shows.
  ASSERT_TRUE(t::Show(light));
  const platform::Picture shot = t::Grab(light);
  const platform::Picture& base = theApp.m_hbmBkLight;

  // Esc (82, 111, 125, 156): its frame covers x 80 to 126 and y 109 to 157.
  for (POINT p : {POINT{80, 109}, POINT{126, 157}, POINT{80, 157}, POINT{126, 109}, POINT{81, 130},
                  POINT{125, 130}, POINT{100, 110}, POINT{100, 156}}) {
    // The corners and every side of the ring from x 80 to 126 and y 109 to 157 must carry the
    // stored colour.
    EXPECT_EQ(Shown(shot, p), RGB(0xFF, 0x00, 0x80)) << p.x << "," << p.y;
  }
  // One pixel beyond each side and the centre of the key (100, 130) must show the background, so
  // the frame is only a ring and the key inside it is not filled.
  for (POINT p : {POINT{79, 130}, POINT{127, 130}, POINT{100, 108}, POINT{100, 158}, POINT{100, 130}}) {
    EXPECT_EQ(Shown(shot, p), Shown(base, p)) << p.x << "," << p.y;
  }
  // F1's frame is see-through; F2's is pure red.
  EXPECT_EQ(shot.Alpha(145, 130), 0);
  // The see-through frame of F1 reaches x 189, and x 190 already belongs to F2's opaque frame, so
  // the two frames touch without overlapping.
  EXPECT_EQ(shot.Alpha(189, 130), 0);
  EXPECT_EQ(shot.Alpha(190, 130), 255);
  EXPECT_EQ(Shown(shot, {190, 130}), RGB(255, 0, 0));
  // Keys without a colour are framed in black: Del (735 to 776).
  EXPECT_EQ(Shown(shot, {777, 130}), RGB(0, 0, 0));
}

// Hovering a button shows the hover picture under it; hovering a key shows
// nothing more.
TEST_F(BkLightTest, OnlyButtonsHover) {
  // No colours are set, so the table holds what the fixture left for it.
  CVellDialogBkLightSettings light;
  ASSERT_TRUE(t::Show(light));
  const POINT button{80, 425};  // Default, clear of its label
  const POINT key = Centre(BkLightKeyRects()[0]);
  // Both pictures must differ at the two points, or the hover checks below could not tell them
  // apart.
  ASSERT_NE(Shown(theApp.m_hbmBkLight, button), Shown(theApp.m_hbmBkLightHover, button));
  ASSERT_NE(Shown(theApp.m_hbmBkLight, key), Shown(theApp.m_hbmBkLightHover, key));
  t::MouseMove(light, button);
  EXPECT_EQ(Shown(t::Grab(light), button), Shown(theApp.m_hbmBkLightHover, button));
  // Moving from the button to a key must also give the button its plain picture back.
  t::MouseMove(light, key);
  const platform::Picture shot = t::Grab(light);
  EXPECT_EQ(Shown(shot, key), Shown(theApp.m_hbmBkLight, key));
  EXPECT_EQ(Shown(shot, button), Shown(theApp.m_hbmBkLight, button));
}

TEST_F(BkLightTest, KeySelectionHighlightsSelectedKeysAndHoveredButtons) {
  // The key selection frames Esc and F1 in these colours, read at (80, 130) and (145, 130).
  theAppData.m_multiSelectLight[1] = {10, 20, 30};
  theAppData.m_multiSelectLight[2] = {40, 50, 60};
  Multi multi;
  ASSERT_TRUE(t::Show(multi));
  const platform::Picture& base = theApp.m_hbmMultiSelect;
  const platform::Picture& high = theApp.m_hbmMultiSelectHighlight;
  const POINT esc = Centre(BkLightKeyRects()[0]);
  const POINT f1 = Centre(BkLightKeyRects()[1]);
  const POINT f2 = Centre(BkLightKeyRects()[2]);
  const POINT setColor{352, 48};  // the button, clear of its label
  // Each point must differ between the plain and highlighted pictures, or the checks below would
  // prove nothing.
  for (POINT p : {esc, f1, f2, setColor}) ASSERT_NE(Shown(base, p), Shown(high, p));
  const auto frames = [&](const platform::Picture& shot) {
    return std::vector<COLORREF>{Shown(shot, {80, 130}), Shown(shot, {145, 130})};
  };
  const std::vector<COLORREF> before = frames(t::Grab(multi));
  EXPECT_EQ(before, (std::vector<COLORREF>{RGB(10, 20, 30), RGB(40, 50, 60)}));

  // This selects Esc; the mouse then goes to Set Colour, so Esc stays highlighted only because it
  // is selected.
  ClickKey(multi, 1);
  t::MouseMove(multi, setColor);
  platform::Picture shot = t::Grab(multi);
  EXPECT_EQ(Shown(shot, esc), Shown(high, esc));  // selected, no longer hovered
  EXPECT_EQ(Shown(shot, setColor), Shown(high, setColor));
  EXPECT_EQ(Shown(shot, f1), Shown(base, f1));
  EXPECT_EQ(frames(shot), before);  // toggling never changes a frame

  // Moving to F2 unhovers Set Colour, and F2 gets no highlight because it is not selected.
  t::MouseMove(multi, f2);  // a hovered key that is not selected
  shot = t::Grab(multi);
  EXPECT_EQ(Shown(shot, f2), Shown(base, f2));
  EXPECT_EQ(Shown(shot, setColor), Shown(base, setColor));
  EXPECT_EQ(Shown(shot, esc), Shown(high, esc));

  // A second click on Esc deselects it, which also clears its flag to 0.
  ClickKey(multi, 1);
  shot = t::Grab(multi);
  EXPECT_EQ(Shown(shot, esc), Shown(base, esc));
  EXPECT_EQ(frames(shot), before);
  EXPECT_EQ(theAppData.m_multiSelectFlags[1], 0);
}

// The key selection's keys are one Tab stop; Home and End keep to the
// row, Ctrl+End goes to the last key; Space selects the focused key as a
// click does, and the keys picked stay picked as the focus moves.
TEST_F(BkLightTest, KeySelectionKeysAreOneStopMovedThroughByPosition) {
  Multi multi;
  ASSERT_TRUE(t::Show(multi));
  // Maps the focused item to its 1-based key index, where Esc is 1, and returns -1 when nothing
  // has focus.
  const auto keyIndex = [&] {
    const int i = multi.FocusedIndex();
    return i < 0 ? -1 : multi.m_skinItems[static_cast<std::size_t>(i)].m_nKeyIndex;
  };
  int keyStops = 0;
  // Only stops whose items carry a key index above 0 are counted, so the keys must form a single
  // Tab stop.
  for (const CSkinDialog::FocusStop& s : multi.FocusOrder()) {
    keyStops += s.index >= 0 && multi.m_skinItems[static_cast<std::size_t>(s.index)].m_nKeyIndex > 0;
  }
  EXPECT_EQ(keyStops, 1);
  // The loop is capped at ten presses so that a focus order without keys fails the assert below
  // instead of looping forever.
  for (int i = 0; i < 10 && keyIndex() <= 0; ++i) t::Key(multi, VK_TAB);
  ASSERT_EQ(keyIndex(), 1) << "entered on the first key, Esc";
  t::Key(multi, VK_SPACE);
  EXPECT_EQ(theAppData.m_multiSelectFlags[1], 1);
  // End stays on the current row; the row test below checks that the two rectangles overlap
  // vertically.
  t::Key(multi, VK_END);
  const int rowEnd = keyIndex();
  const RECT esc = BkLightKeyRects()[0];
  // Key indices are 1-based, while BkLightKeyRects is 0-based.
  const RECT end = BkLightKeyRects()[static_cast<std::size_t>(rowEnd - 1)];
  EXPECT_GT(rowEnd, 1);
  EXPECT_TRUE(end.top < esc.bottom && esc.top < end.bottom) << "Esc's row";
  t::Key(multi, VK_SPACE);
  EXPECT_EQ(theAppData.m_multiSelectFlags[static_cast<std::size_t>(rowEnd)], 1);
  EXPECT_EQ(theAppData.m_multiSelectFlags[1], 1) << "kept as the focus moved";
  t::Key(multi, VK_HOME);
  EXPECT_EQ(keyIndex(), 1);
  // Ctrl+End is sent as native down and up events with the Ctrl modifier, and Pump delivers them
  // before focus is read.
  t::NativeKeyDown(multi, VK_END, 0, t::kModCtrl);
  t::NativeKeyUp(multi, VK_END, 0, t::kModCtrl);
  t::Pump();
  const RECT last = BkLightKeyRects()[static_cast<std::size_t>(keyIndex() - 1)];
  // The key reached must have no key below it and none to its right on the same row, so it is the
  // bottom row's rightmost key.
  for (const RECT& r : BkLightKeyRects()) EXPECT_LE(r.top, last.top);
  for (const RECT& r : BkLightKeyRects()) {
    if (r.top == last.top) {
      EXPECT_LE(r.left, last.left);
    }
  }
}

// Only a changed colour repaints the window.
TEST_F(BkLightTest, UnchangedColourRepaintsNothing) {
  theAppData.m_lightArea[5] = {1, 2, 3};
  CVellDialogBkLightSettings light;
  ASSERT_TRUE(t::Show(light));
  const auto wholeWindow = [&] {
    // Drains the invalidated rectangles and reports whether any of them covered the whole client
    // area.
    for (const RECT& r : t::TakeInvalidated(light)) {
      if (r == light.GetClientRect()) return true;
    }
    return false;
  };
  // Invalidations left over from showing the screen are taken first, so only those caused by the
  // clicks are counted.
  t::Pump();
  t::TakeInvalidated(light);
  // The dialog answers the stored colour, so clicking key 5 must not repaint the window.
  services.AnswerColorDialog(RGB(1, 2, 3));
  ClickKey(light, 5);
  EXPECT_FALSE(wholeWindow());
  // Here the blue part changes from 3 to 4, which repaints the window and updates the working
  // copy.
  services.AnswerColorDialog(RGB(1, 2, 4));
  ClickKey(light, 5);
  EXPECT_TRUE(wholeWindow());
  EXPECT_EQ(light.m_keyLight[5], (std::array<int, 3>{1, 2, 4}));
}

// --- item actions -----------------------------------------------------------

// The system close command reaches the screen as it does from the window.
class Light : public CVellDialogBkLightSettings {
 public:
  using platform::Window::OnClose;
};

// One action driven on the backlight screen by Do.
struct Step {
  enum Kind { ClickItem, ClickTitle, ClickKey, PressKey, CloseCommand, MultiKey, CancelIfOpen } kind;
  // For ClickItem this is an item id, for ClickKey a key index, and for PressKey a virtual-key
  // code.
  int value = 0;
  // MultiKey: what happens on the key selection screen; it must end it.
  std::function<void(Multi&)> inSelection = {};
};

Step Press(int id) { return {Step::ClickItem, id}; }
Step Key(int k) { return {Step::ClickKey, k}; }
Step Type(UINT vk) { return {Step::PressKey, static_cast<int>(vk)}; }
// The value is 0 because the selection drive carries everything this step needs.
Step MultiKey(std::function<void(Multi&)> drive) { return {Step::MultiKey, 0, std::move(drive)}; }

// Once the drive has returned to the modal loop: clicks Cancel if a screen
// of this kind still runs (a screen that ended meanwhile keeps its result).
template <typename Screen>
void CancelLaterIfOpen(int cancelId) {
  // Runs later from the message loop; when the top modal window is not a Screen, the cast gives
  // null and nothing is clicked.
  t::RunSoon([cancelId] {
    if (auto* screen = dynamic_cast<Screen*>(t::ModalWindow())) Click(*screen, cancelId);
  });
}

void Do(Light& screen, const Step& step) {
  switch (step.kind) {
    case Step::ClickItem: Click(screen, step.value); break;
    // Clicks the centre of record 8's rectangle.
    case Step::ClickTitle: t::LeftClick(screen, Centre(screen.m_skinItems[8].m_rect)); break;
    case Step::ClickKey: ClickKey(screen, step.value); break;
    case Step::PressKey: t::Key(screen, static_cast<UINT>(step.value)); break;
    // The using-declaration in Light makes OnClose public, so it is called as the close command
    // would call it.
    case Step::CloseCommand: screen.OnClose(); break;
    case Step::CancelIfOpen: CancelLaterIfOpen<Light>(BKLIGHT_ITEM_CANCEL); break;
    // The drive is set up before the click because the click opens the key selection screen as a
    // modal window.
    case Step::MultiKey:
      DriveNextModal<Multi>(step.inSelection);
      Click(screen, BKLIGHT_ITEM_MULTI_KEY);
      break;
  }
}

// Every entry is filled, including entry 0, which the checks compare as well.
KeyLightTable Filled(std::array<int, 3> rgb) {
  KeyLightTable t;
  t.fill(rgb);
  return t;
}

struct ActionCase {
  const char* name;
  std::function<void()> setup;  // theAppData and the scripted answers
  std::vector<Step> steps;      // the last one ends the screen
  // The modal result the screen is expected to end with.
  int result;
  // The working copy when the screen ended, and theAppData afterwards.
  std::function<void(const KeyLightTable& work)> check;
  // How many colour dialogs the case expects to be opened.
  int colourDialogs;
};

TEST_F(BkLightTest, ItemActions) {
  auto& app = theAppData;
  const std::array<int, 3> black{0, 0, 0};
  const std::vector<ActionCase> cases = {
      {"key colour changed", [&] { app.m_lightArea[5] = {1, 2, 3}; services.AnswerColorDialog(RGB(10, 20, 30)); },
       {Key(5), Type(VK_ESCAPE)}, IDCANCEL,
       [&](const KeyLightTable& work) {
         EXPECT_EQ(work[5], (std::array<int, 3>{10, 20, 30}));
         EXPECT_EQ(app.m_lightArea[5], (std::array<int, 3>{1, 2, 3}));  // Esc dropped it
         EXPECT_EQ(services.ColorDialogs()[0].initial, RGB(1, 2, 3));
         // The dialog is expected to open fully expanded and start at the key's stored colour.
         EXPECT_EQ(services.ColorDialogs()[0].flags, CC_RGBINIT | CC_FULLOPEN);
       },
       1},
      {"key colour confirmed unchanged",
       [&] { app.m_lightArea[5] = {0x101, 2, 3}; services.AnswerColorDialog(RGB(1, 2, 3)); },
       {Key(5), Press(BKLIGHT_ITEM_OK)}, IDOK,
       [&](const KeyLightTable& work) {
         // The stored 0x101 starts the dialog at RGB(1, 2, 3), so the answer equals it and 0x101
         // stays unchanged in the working copy.
         EXPECT_EQ(services.ColorDialogs()[0].initial, RGB(1, 2, 3));
         EXPECT_EQ(work[5], (std::array<int, 3>{0x101, 2, 3}));
       },
       1},
      {"key colour cancelled", [&] { app.m_lightArea[5] = {1, 2, 3}; services.CancelColorDialog(); },
       {Key(5), Press(BKLIGHT_ITEM_OK)}, IDOK,
       [&](const KeyLightTable&) { EXPECT_EQ(app.m_lightArea[5], (std::array<int, 3>{1, 2, 3})); }, 1},
      {"set all black, then OK", [&] { app.m_lightArea = Filled({5, 5, 5}); services.AnswerColorDialog(0); },
       {Press(BKLIGHT_ITEM_SET_ALL), Press(BKLIGHT_ITEM_OK)}, IDOK,
       [&](const KeyLightTable& work) {
         EXPECT_EQ(work, Filled(black));
         EXPECT_EQ(app.m_lightArea, Filled(black));  // entry 0 included
         EXPECT_EQ(services.ColorDialogs()[0].initial, RGB(0, 0, 0));
       },
       1},
      {"set all cancelled", [&] { app.m_lightArea = Filled({5, 5, 5}); services.CancelColorDialog(); },
       {Press(BKLIGHT_ITEM_SET_ALL), Press(BKLIGHT_ITEM_CANCEL)}, IDCANCEL,
       [&](const KeyLightTable& work) { EXPECT_EQ(work, Filled({5, 5, 5})); }, 1},
      {"default, then cancel", [&] { app.m_lightArea[3] = {9, 9, 9}; },
       {Press(BKLIGHT_ITEM_DEFAULT), Press(BKLIGHT_ITEM_CANCEL)}, IDCANCEL,
       [&](const KeyLightTable& work) {
         // Default blackens the whole working copy, and Cancel leaves the application's table as
         // it was.
         EXPECT_EQ(work, Filled(black));
         EXPECT_EQ(app.m_lightArea[3], (std::array<int, 3>{9, 9, 9}));
       },
       0},
      {"OK stores the working copy", [&] { services.AnswerColorDialog(RGB(7, 8, 9)); },
       {Key(82), Press(BKLIGHT_ITEM_OK)}, IDOK,
       [&](const KeyLightTable&) { EXPECT_EQ(app.m_lightArea[82], (std::array<int, 3>{7, 8, 9})); }, 1},
      {"close box drops it", [&] { services.AnswerColorDialog(RGB(7, 8, 9)); },
       {Key(82), Press(BKLIGHT_ITEM_CLOSE)}, IDCANCEL,
       [&](const KeyLightTable&) { EXPECT_EQ(app.m_lightArea[82], black); }, 1},
      {"close command drops it", [&] { services.AnswerColorDialog(RGB(7, 8, 9)); },
       {Key(82), {Step::CloseCommand}}, IDCANCEL,
       [&](const KeyLightTable&) { EXPECT_EQ(app.m_lightArea[82], black); }, 1},
      {"enter ends nothing", [&] { services.AnswerColorDialog(RGB(7, 8, 9)); },
       {Key(82), Type(VK_RETURN), {Step::CancelIfOpen}}, IDCANCEL,
       [&](const KeyLightTable&) { EXPECT_EQ(app.m_lightArea[82], black); }, 1},
      {"a press on the title acts not", [] {}, {{Step::ClickTitle}, Press(BKLIGHT_ITEM_OK)}, IDOK,
       [](const KeyLightTable&) {}, 0},
      {"multi key: some keys take the colour",
       [&] {
         app.m_lightArea[13] = {1, 1, 1};
         // The check inside the selection screen expects this flag to be cleared when the screen
         // opens.
         app.m_multiSelectFlags[7] = 1;  // left from an earlier opening
         services.AnswerColorDialog(RGB(50, 60, 70));
       },
       {MultiKey([&](Multi& m) {
          EXPECT_EQ(app.m_multiSelectFlags[7], 0);
          EXPECT_EQ(m.m_keyLight[13], (std::array<int, 3>{1, 1, 1}));
          for (int k : {10, 11, 12}) ClickKey(m, k);
          // A double click toggles key 13 twice, so it ends unselected and keeps its colour of 1,
          // 1, 1.
          t::DoubleClick(m, Centre(Item(m, ITEM_KEY_BASE + 13).m_rect));  // twice: as it was
          Click(m, MULTISELECT_ITEM_SET_COLOR);
        }),
        Press(BKLIGHT_ITEM_OK)},
       IDOK,
       [&](const KeyLightTable& work) {
         for (int k : {10, 11, 12}) {
           EXPECT_EQ(work[static_cast<std::size_t>(k)], (std::array<int, 3>{50, 60, 70})) << k;
           EXPECT_EQ(app.m_multiSelectFlags[static_cast<std::size_t>(k)], 1) << k;
         }
         EXPECT_EQ(work[13], (std::array<int, 3>{1, 1, 1}));
         EXPECT_EQ(app.m_multiSelectFlags[13], 0);
         // Entry 0 is never a key, so Set Colour leaves it black.
         EXPECT_EQ(work[0], black);
         EXPECT_EQ(app.m_multiSelectColor, (std::array<int, 3>{50, 60, 70}));
         EXPECT_EQ(app.m_lightArea[10], (std::array<int, 3>{50, 60, 70}));
       },
       1},
      {"multi key: no key chosen", [&] { services.AnswerColorDialog(RGB(50, 60, 70)); },
       {MultiKey([](Multi& m) { Click(m, MULTISELECT_ITEM_SET_COLOR); }), Press(BKLIGHT_ITEM_OK)}, IDOK,
       [&](const KeyLightTable& work) {
         // When no key is chosen, every colour stays black, but the chosen colour is still
         // remembered.
         EXPECT_EQ(work, Filled(black));
         EXPECT_EQ(app.m_multiSelectColor, (std::array<int, 3>{50, 60, 70}));
       },
       1},
      {"multi key: closed", [] {},
       {MultiKey([](Multi& m) {
          ClickKey(m, 10);
          Click(m, MULTISELECT_ITEM_CLOSE);
        }),
        Press(BKLIGHT_ITEM_OK)},
       IDOK,
       [&](const KeyLightTable& work) {
         EXPECT_EQ(work, Filled(black));
         EXPECT_EQ(app.m_multiSelectFlags[10], 1);  // the toggle stays; no colour applied
       },
       0},
      {"multi key: colour cancelled, then chosen",
       [&] {
         // Scripted answers are used in order: the first dialog is cancelled and the second
         // returns RGB(1, 2, 3).
         app.m_multiSelectColor = {9, 9, 9};
         services.CancelColorDialog();
         services.AnswerColorDialog(RGB(1, 2, 3));
       },
       {MultiKey([&](Multi& m) {
          ClickKey(m, 20);
          Click(m, MULTISELECT_ITEM_SET_COLOR);
          // Cancelling the colour dialog leaves the selection screen open and keeps the key
          // picked.
          EXPECT_TRUE(m.IsWindowVisible());
          EXPECT_EQ(app.m_multiSelectColor, (std::array<int, 3>{9, 9, 9}));
          EXPECT_EQ(app.m_multiSelectFlags[20], 1);
          Click(m, MULTISELECT_ITEM_SET_COLOR);
        }),
        Press(BKLIGHT_ITEM_OK)},
       IDOK,
       [&](const KeyLightTable& work) {
         EXPECT_EQ(work[20], (std::array<int, 3>{1, 2, 3}));
         for (const auto& request : services.ColorDialogs()) {
           EXPECT_EQ(request.initial, RGB(0, 0, 0));  // at black every time
           EXPECT_EQ(request.flags, CC_RGBINIT | CC_FULLOPEN);
         }
       },
       2},
      {"multi key: enter ends nothing", [&] { app.m_multiSelectColor = {9, 9, 9}; },
       {MultiKey([](Multi& m) {
          // Enter must not end the screen, so Close is queued to end it without applying a colour.
          ClickKey(m, 20);
          t::Key(m, VK_RETURN);
          CancelLaterIfOpen<Multi>(MULTISELECT_ITEM_CLOSE);
        }),
        Press(BKLIGHT_ITEM_OK)},
       IDOK, [&](const KeyLightTable& work) { EXPECT_EQ(work[20], black); }, 0},
  };

  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Services and both tables are reset for each case, so scripted answers and flags cannot carry
    // over from one case to the next.
    services = platform::ScriptedServices();
    services.SetPassThrough(&platform::DesktopServices());
    // With the table cleared, colours that no case changes are expected to be black.
    theAppData.m_lightArea = {};
    theAppData.m_multiSelectFlags = {};
    c.setup();
    KeyLightTable work{};
    Light light;
    const int result = RunModal<Light>(light, [&](Light& s) {
      for (const Step& step : c.steps) {
        // The copy is taken before each step, so after the loop it holds the working copy as it
        // stood just before the step that ended the screen.
        work = s.m_keyLight;
        Do(s, step);
      }
    });
    t::Pump();  // what the drive left for later
    EXPECT_EQ(result, c.result);
    c.check(work);
    EXPECT_EQ(static_cast<int>(services.ColorDialogs().size()), c.colourDialogs);
    // Every scripted answer must have been used, and no message box may have appeared.
    EXPECT_EQ(services.UnusedAnswers(), 0u);
    EXPECT_TRUE(services.MessageBoxes().empty());
  }
}

}  // namespace
}  // namespace bltest
