// The key travel monitor on the simulated keyboard: the bar's height and
// its redraws, one request per tick, answers for other keys, the failure
// message, clicks and keys, the ways out, hover, scaling, and the monitor
// opened from the trigger screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "app/core/app_data.h"
#include "platform/core/vkeys.h"
#include "platform/services/dialogs.h"
#include "platform/skin.h"
#include "tests/track/track_fixture.h"

namespace tracktest {
namespace {

using triggertest::RunShown;

constexpr int kFamilyTypes[] = {1, 11, 21, 31, 41};
constexpr int kWideTypes[] = {11, 21, 31, 41};

// One tick's reading and what the bar shows after it.
struct Reading {
  int travel;
  int pixels;
  bool repainted;
};

// Readings in a row on one monitor: clamps, one- and two-unit steps, bytes
// of 0x80 and more. The 82-key bar is 60 pixels tall, the others 45.
const std::vector<Reading> kReadings82 = {
    {0, 0, false},   {8, 0, false},   {9, 13, true},   {10, 13, false}, {11, 16, true},
    {20, 30, true},  {21, 30, false}, {22, 33, true},  {35, 52, true},  {36, 60, true},
    {255, 60, false}, {0x80, 60, false}, {39, 60, false}, {8, 0, true},
};
const std::vector<Reading> kReadingsWide = {
    {0, 0, false},   {8, 0, false},    {9, 10, true},   {10, 10, false}, {11, 10, false},
    {12, 13, true},  {0, 0, true},     {14, 15, true},  {16, 18, true},  {20, 22, true},  {22, 22, false},
    {35, 39, true},  {36, 45, true},   {255, 45, false}, {0xC8, 45, false}, {5, 0, true},
};

TEST(TrackTravel, ReadingsBecomeBarHeights) {
  struct Case {
    int travel, pixels82, pixelsWide;
  } cases[] = {{0, 0, 0},    {1, 0, 0},    {8, 0, 0},    {9, 13, 10},  {20, 30, 22}, {35, 52, 39},
               {36, 60, 45}, {40, 60, 45}, {128, 60, 45}, {255, 60, 45}, {65535, 60, 45}};
  for (const Case& c : cases) {
    EXPECT_EQ(TrackTravelPixels(LayoutFamily::Keys82, c.travel), c.pixels82) << c.travel;
    for (int type : kWideTypes) {
      EXPECT_EQ(TrackTravelPixels(FamilyOfDeviceType(type), c.travel), c.pixelsWide) << c.travel;
    }
  }
}

TEST_F(TrackTest, BarFollowsTheReadingsByMoreThanTwoPixels) {
  for (int type : kFamilyTypes) {
    ASSERT_TRUE(StartTrack(type));
    const int key = theAppData.m_nTrackKey;
    const auto& readings = type < 10 ? kReadings82 : kReadingsWide;
    EXPECT_EQ(track->m_nTravelPixels, 0) << type;
    for (const Reading& r : readings) {
      keyboard->SetTravel(key, static_cast<std::uint8_t>(r.travel & 0xFF));
      ASSERT_TRUE(Tick()) << type;
      EXPECT_EQ(track->m_nTravelPixels, r.pixels) << "type " << type << ", reading " << r.travel;
      EXPECT_EQ(Repainted(), r.repainted) << "type " << type << ", reading " << r.travel;
    }
  }
}

TEST_F(TrackTest, BarIsCopiedFromTheSelectedPictureBelowItsTop) {
  struct Case {
    int type;
    int travel;
    RECT bar;  // design pixels = window pixels at scale 1
  } cases[] = {{1, 40, {177, 70, 189, 130}}, {1, 20, {177, 70, 189, 100}}, {41, 20, {178, 56, 191, 78}}};
  for (const Case& c : cases) {
    ASSERT_TRUE(StartTrack(c.type));
    keyboard->SetTravel(theAppData.m_nTrackKey, static_cast<std::uint8_t>(c.travel));
    ASSERT_TRUE(Tick());
    const platform::Picture shot = t::Grab(*track);
    const platform::Picture& selected = theApp.m_hbmTrackSelected;
    const platform::Picture& background = theApp.m_hbmTrack;
    for (POINT p : {POINT{c.bar.left, c.bar.top}, POINT{c.bar.right - 1, c.bar.bottom - 1}}) {
      EXPECT_EQ(shot.Pixel(p.x, p.y), selected.Pixel(p.x, p.y)) << c.type << " " << c.travel;
      EXPECT_NE(shot.Pixel(p.x, p.y), background.Pixel(p.x, p.y)) << c.type << " " << c.travel;
    }
    // Nothing below the bar's bottom nor beside it.
    EXPECT_EQ(shot.Pixel(c.bar.left, c.bar.bottom), background.Pixel(c.bar.left, c.bar.bottom)) << c.type;
    EXPECT_EQ(shot.Pixel(c.bar.right, c.bar.top), background.Pixel(c.bar.right, c.bar.top)) << c.type;
  }
}

TEST_F(TrackTest, OneRequestPerTickForTheTrackedKey) {
  ASSERT_TRUE(StartTrack(41));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tick());
  ClickKey(40);
  ASSERT_TRUE(Tick());
  const auto out = keyboard->OutReports();
  ASSERT_EQ(out.size(), 4u);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::vector<std::uint8_t> expected(65, 0);
    expected[2] = 0xCF;
    expected[3] = i < 3 ? 39 : 40;
    EXPECT_EQ(out[i].bytes, expected) << "request " << i;
  }
  // Every request got its answer; nothing is left for a later one.
  EXPECT_EQ(keyboard->PendingAnswers(), 0u);
}

TEST_F(TrackTest, AnAnswerForAnotherKeyChangesNothing) {
  ASSERT_TRUE(StartTrack(1));
  keyboard->SetTravel(32, 40);
  keyboard->SetTravelEcho(32, 33);
  ASSERT_TRUE(Tick());
  EXPECT_EQ(track->m_nTravelPixels, 0);
  EXPECT_FALSE(Repainted());
  EXPECT_TRUE(services.MessageBoxes().empty());
  // The keyboard answers for the key again: the bar moves.
  keyboard->SetTravelEcho(32, 32);
  ASSERT_TRUE(Tick());
  EXPECT_EQ(track->m_nTravelPixels, 60);
}

// An answer that came after its request had given up is dropped before the
// next request: the readings never fall one behind.
TEST_F(TrackTest, ALateAnswerNeverShiftsTheReadings) {
  ASSERT_TRUE(StartTrack(1));
  const std::vector<std::uint8_t> late = {0x00, 0xCF, 32, 40};
  struct Step {
    int travel;
    bool lateAnswerFirst;
    int pixels;
  } steps[] = {{0, true, 0}, {20, false, 30}, {20, true, 30}, {0, true, 0}, {0, false, 0}};
  for (const Step& step : steps) {
    keyboard->SetTravel(32, static_cast<std::uint8_t>(step.travel));
    if (step.lateAnswerFirst) keyboard->QueueAnswer(late);
    ASSERT_TRUE(Tick());
    EXPECT_EQ(track->m_nTravelPixels, step.pixels) << step.travel << (step.lateAnswerFirst ? " after a late answer" : "");
    EXPECT_EQ(keyboard->PendingAnswers(), 0u) << step.travel;
  }
}

// No main window listens for device changes here, so a keyboard that has
// gone is the monitor's to report too (with one, the main window reports it:
// the demo program's tests).
TEST_F(TrackTest, AFailedReadingSaysSoOnceAndCloses) {
  struct Case {
    const char* name;
    std::function<void()> fail;
  } cases[] = {
      {"silent keyboard", [this] { keyboard->SetFault(sim::Fault::NoAnswer); }},
      {"keyboard gone", [this] { system.Unplug(keyboard); }},
  };
  for (const Case& c : cases) {
    Replug(21);
    theApp.LoadSkins(21);
    theAppData.m_fScale = 1.0f;
    theAppData.m_nTrackKey = 50;
    const std::size_t boxesBefore = services.MessageBoxes().size();
    TestTrack monitor;
    HWND hwnd = nullptr;
    const int result = RunShown<TestTrack>(monitor, [&](TestTrack& m) {
      hwnd = m.GetSafeHwnd();
      c.fail();
      t::FireTimer(m, TRACK_TIMER_ID);
      EXPECT_FALSE(t::HasTimer(m, TRACK_TIMER_ID)) << c.name;
    });
    EXPECT_EQ(result, IDCANCEL) << c.name;
    ASSERT_EQ(services.MessageBoxes().size(), boxesBefore + 1) << c.name;
    const platform::MessageBoxRequest& box = services.MessageBoxes().back();
    EXPECT_EQ(box.text, u"Write command unsuccessful!!") << c.name;
    EXPECT_EQ(box.caption, u"Korvane") << c.name;
    EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION) << c.name;
    EXPECT_EQ(box.owner, hwnd) << c.name;
    EXPECT_EQ(theAppData.m_nTrackKey, 50) << c.name;
  }
}

TEST_F(TrackTest, ClicksChooseTheTrackedKey) {
  ASSERT_TRUE(StartTrack(1));
  EXPECT_EQ(track->MarkedKeys(), std::vector<int>{32});
  keyboard->SetTravel(32, 40);
  ASSERT_TRUE(Tick());
  ASSERT_EQ(track->m_nTravelPixels, 60);

  // Another key: the mark moves at once, the bar waits for a reading.
  ClickKey(45);
  EXPECT_EQ(track->MarkedKeys(), std::vector<int>{45});
  EXPECT_EQ(theAppData.m_nTrackKey, 45);
  EXPECT_EQ(track->m_nTravelPixels, 60);
  keyboard->SetTravel(45, 38);
  ASSERT_TRUE(Tick());
  EXPECT_EQ(track->m_nTravelPixels, 60);
  keyboard->SetTravel(45, 0);
  ASSERT_TRUE(Tick());
  EXPECT_EQ(track->m_nTravelPixels, 0);

  // The tracked key, the title, the hint, a gap and the bar choose nothing.
  const POINT nothing[] = {track->Centre(ITEM_KEY_BASE + 45), track->Centre(TRACK_LABEL_TITLE),
                           track->Centre(TRACK_LABEL_HINT), {207, 330}, {180, 100}};
  for (POINT p : nothing) {
    t::LeftClick(*track, p);
    EXPECT_EQ(track->MarkedKeys(), std::vector<int>{45}) << p.x << "," << p.y;
    EXPECT_EQ(theAppData.m_nTrackKey, 45) << p.x << "," << p.y;
    EXPECT_TRUE(track->IsWindowVisible()) << p.x << "," << p.y;
  }
  // No key acts on the monitor.
  for (UINT vk : {VK_ESCAPE, VK_RETURN, static_cast<UINT>('A'), VK_F1, VK_SPACE}) {
    t::Key(*track, vk);
    t::Pump();
    EXPECT_TRUE(track->IsWindowVisible()) << vk;
    EXPECT_TRUE(t::HasTimer(*track, TRACK_TIMER_ID)) << vk;
  }
  EXPECT_TRUE(services.MessageBoxes().empty());
  EXPECT_EQ(keyboard->OutReports().size(), 3u);
}

TEST_F(TrackTest, OpensOnTheWKeyThenOnTheKeyChosenLast) {
  struct Case {
    int type, wKey, other;
  } cases[] = {{1, 32, 1}, {11, 30, 108}, {21, 30, 87}, {31, 18, 68}, {41, 39, 99}};
  for (const Case& c : cases) {
    ASSERT_TRUE(StartTrack(c.type));
    EXPECT_EQ(track->MarkedKeys(), std::vector<int>{c.wKey}) << c.type;
    ClickKey(c.other);
    t::LeftClick(*track, track->Centre(TRACK_ITEM_CLOSE));
    EXPECT_FALSE(track->IsWindowVisible()) << c.type;
    // The next opening in the same run, without a reset.
    track = std::make_unique<TestTrack>();
    ASSERT_TRUE(t::Show(*track));
    EXPECT_EQ(track->MarkedKeys(), std::vector<int>{c.other}) << c.type;
    EXPECT_EQ(theAppData.m_nTrackKey, c.other) << c.type;
  }
}

// A tracked key that the family lacks falls back to its W key, which is
// then marked and asked for.
TEST_F(TrackTest, AKeyOutsideTheFamilyFallsBackToItsWKey) {
  Replug(31);
  theApp.LoadSkins(31);
  theAppData.m_fScale = 1.0f;
  theAppData.m_nTrackKey = 100;
  track = std::make_unique<TestTrack>();
  ASSERT_TRUE(t::Show(*track));
  EXPECT_EQ(track->MarkedKeys(), std::vector<int>{18});
  EXPECT_EQ(theAppData.m_nTrackKey, 18);
  keyboard->ClearLog();
  track->SetTimer(TRACK_TIMER_ID, kHourMs);
  ASSERT_TRUE(Tick());
  ASSERT_EQ(keyboard->OutReports().size(), 1u);
  EXPECT_EQ(keyboard->OutReports()[0].payload()[2], 18);
}

// Every way out stops the readings: a tick that still comes reads nothing.
TEST_F(TrackTest, NoReadingAfterAnyWayOut) {
  struct Case {
    const char* name;
    std::function<void(TestTrack&)> out;
    int result;
  } cases[] = {
      {"close box", [](TestTrack& m) { t::LeftClick(m, m.Centre(TRACK_ITEM_CLOSE)); }, IDCANCEL},
      {"close command", [](TestTrack& m) { m.OnClose(); }, IDCANCEL},
      {"failed reading",
       [this](TestTrack& m) {
         keyboard->SetFault(sim::Fault::NoAnswer);
         t::FireTimer(m, TRACK_TIMER_ID);
       },
       IDCANCEL},
      {"program quits", [](TestTrack&) { platform::QuitAll(); }, -1},
  };
  for (const Case& c : cases) {
    platform::ResetQuit();
    Replug(1);
    theApp.LoadSkins(1);
    theAppData.m_fScale = 1.0f;
    TestTrack monitor;
    bool running = false;
    const int result = RunShown<TestTrack>(monitor, [&](TestTrack& m) {
      running = t::HasTimer(m, TRACK_TIMER_ID);
      c.out(m);
      // Quitting ends the window itself, and its timer with it.
      if (c.result != -1) {
        EXPECT_FALSE(t::HasTimer(m, TRACK_TIMER_ID)) << c.name;
      }
    });
    EXPECT_TRUE(running) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    keyboard->SetFault(sim::Fault::None);
    const std::size_t before = keyboard->OutReports().size();
    monitor.OnTimer(TRACK_TIMER_ID);
    t::Pump(150);
    EXPECT_EQ(keyboard->OutReports().size(), before) << c.name;
  }
  platform::ResetQuit();
}

TEST_F(TrackTest, KeysAndTheCloseBoxLightUpTitleAndHintNever) {
  ASSERT_TRUE(StartTrack(1));
  const platform::Picture& hover = theApp.m_hbmTrackHover;
  const platform::Picture& selected = theApp.m_hbmTrackSelected;
  const platform::Picture& background = theApp.m_hbmTrack;
  struct Case {
    const char* name;
    int id;
    const platform::Picture* shows;
  } cases[] = {
      {"key 45", ITEM_KEY_BASE + 45, &hover},
      {"close box", TRACK_ITEM_CLOSE, &hover},
      {"tracked key", ITEM_KEY_BASE + 32, &selected},
  };
  for (const Case& c : cases) {
    const RECT& r = track->Item(c.id).m_rect;
    const POINT corner{r.left + 8, r.top + 3};
    t::MouseMove(*track, Inside(r));
    const platform::Picture shot = t::Grab(*track);
    EXPECT_EQ(shot.Pixel(corner.x, corner.y), c.shows->Pixel(corner.x, corner.y)) << c.name;
    EXPECT_NE(shot.Pixel(corner.x, corner.y), background.Pixel(corner.x, corner.y)) << c.name;
  }
  // Away from the tracked key it keeps its selected picture.
  t::MouseMove(*track, {5, 300});
  const RECT& w = track->Key(32).m_rect;
  EXPECT_EQ(t::Grab(*track).Pixel(w.left + 8, w.top + 3), selected.Pixel(w.left + 8, w.top + 3));
  for (int id : {TRACK_LABEL_TITLE, TRACK_LABEL_HINT}) {
    t::MouseMove(*track, track->Centre(id));
    EXPECT_FALSE(track->Item(id).m_bHover) << id;
    for (const SkinItem& item : track->m_skinItems) EXPECT_FALSE(item.m_bHover) << id << " " << item.m_nId;
  }
}

TEST_F(TrackTest, RectanglesAndFontsAreScaledByTruncation) {
  struct Case {
    int type;
    float scale;
    int title, hint, width;
    RECT w;
  } cases[] = {
      {1, 1.5f, 22, 19, 1275, {289, 396, 354, 459}},
      {41, 1.5f, 22, 19, 1875, {424, 357, 498, 430}},
      {11, 2.0f, 30, 26, 2500, {396, 478, 494, 576}},
      // From 3.5 the title, from 4 the hint would pass the 50 fonts: they take the last.
      {11, 3.5f, 49, 45, 4375, {693, 836, 864, 1008}},
      {11, 4.0f, 49, 49, 5000, {792, 956, 988, 1152}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(StartTrack(c.type, c.scale));
    EXPECT_EQ(track->Item(TRACK_LABEL_TITLE).m_nFontSize, c.title) << c.scale;
    EXPECT_EQ(track->Item(TRACK_LABEL_HINT).m_nFontSize, c.hint) << c.scale;
    EXPECT_EQ(track->GetClientRect().Width(), c.width) << c.scale;
    EXPECT_EQ(track->Key(theAppData.m_nTrackKey).m_rect, c.w) << c.type << " at " << c.scale;
  }
}

// Keys 54 and 70 of the 99-key family share a strip of pixels at every
// scale: a click there tracks key 54, the pointer lights both.
TEST_F(TrackTest, TheOverlapOfKeys54And70StaysAtEveryScale) {
  struct Case {
    float scale;
    int first, last;  // the shared strip's columns
  } cases[] = {{1.5f, 1564, 1565}, {2.0f, 2086, 2087}};
  for (const Case& c : cases) {
    ASSERT_TRUE(StartTrack(41, c.scale));
    const int y = static_cast<int>(300 * c.scale);
    EXPECT_EQ(track->IdAt({c.first - 1, y}), ITEM_KEY_BASE + 70) << c.scale;
    EXPECT_EQ(track->IdAt({c.first, y}), ITEM_KEY_BASE + 54) << c.scale;
    EXPECT_EQ(track->IdAt({c.last, y}), ITEM_KEY_BASE + 54) << c.scale;
    EXPECT_EQ(track->Key(70).m_rect.right, c.last + 1) << c.scale;
    t::MouseMove(*track, {c.last, y});
    EXPECT_TRUE(track->Key(54).m_bHover && track->Key(70).m_bHover) << c.scale;
    t::MouseMove(*track, {c.last + 1, y});
    EXPECT_TRUE(track->Key(54).m_bHover && !track->Key(70).m_bHover) << c.scale;
    t::LeftClick(*track, {c.first, y});
    EXPECT_EQ(theAppData.m_nTrackKey, 54) << c.scale;
  }
}

// Track on the trigger screen runs the real monitor on the simulated
// keyboard's sweep; here the keyboard goes away after two readings and no
// main window is there to report it, so the monitor says so and the trigger
// screen is back.
TEST_F(TrackTest, TrackOnTheTriggerScreenOpensTheMonitor) {
  for (int type : {1, 44}) {
    ASSERT_TRUE(Start(type));
    const std::size_t boxesBefore = services.MessageBoxes().size();
    dlg->answerTrack = nullptr;
    keyboard->UnplugAfterReports(3);
    t::LeftClick(*dlg, dlg->Centre(TRIGGER_ITEM_TRACK));
    EXPECT_EQ(dlg->trackRuns, 1) << type;
    EXPECT_EQ(keyboard->TravelQueries(), 3) << type;
    ASSERT_EQ(services.MessageBoxes().size(), boxesBefore + 1) << type;
    EXPECT_EQ(services.MessageBoxes().back().text, u"Write command unsuccessful!!") << type;
    EXPECT_EQ(theAppData.m_nTrackKey, TrackKeyOfDeviceType(type)) << type;
    EXPECT_TRUE(dlg->IsWindowVisible()) << type;
  }
}

// The demo models' road: Track opens the monitor on the W key over the
// trigger screen, the bar rises and falls with the keyboard's sweep, a click
// tracks another key and the close box returns to the trigger screen.
TEST_F(TrackTest, OnTheDemoModelsTheBarRisesAndFalls) {
  for (int type : {1, 44}) {
    ASSERT_TRUE(Start(type));
    std::vector<int> marked, heights;
    int result = 0;
    dlg->answerTrack = [&] {
      TestTrack monitor;
      result = RunShown<TestTrack>(monitor, [&](TestTrack& m) {
        marked = m.MarkedKeys();
        for (int i = 0; i < 80 && t::FireTimer(m, TRACK_TIMER_ID); ++i) heights.push_back(m.m_nTravelPixels);
        t::LeftClick(m, m.Centre(ITEM_KEY_BASE + 1));
        t::LeftClick(m, m.Centre(TRACK_ITEM_CLOSE));
      });
      return result;
    };
    Click(TRIGGER_ITEM_TRACK);
    EXPECT_EQ(marked, std::vector<int>{TrackKeyOfDeviceType(type)}) << type;
    ASSERT_EQ(heights.size(), 80u) << type;
    const int full = type < 10 ? 60 : 45;
    const auto top = std::find(heights.begin(), heights.end(), full);
    EXPECT_NE(top, heights.end()) << type;
    EXPECT_TRUE(std::is_sorted(heights.begin(), top)) << type;
    EXPECT_LT(heights.back(), full) << type;
    EXPECT_EQ(result, IDCANCEL) << type;
    EXPECT_EQ(theAppData.m_nTrackKey, 1) << type;
    EXPECT_TRUE(dlg->IsWindowVisible()) << type;
  }
  EXPECT_TRUE(services.MessageBoxes().empty());
}

}  // namespace
}  // namespace tracktest
