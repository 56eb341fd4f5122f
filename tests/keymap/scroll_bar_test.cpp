// The skinned scroll bar: geometry, hit test, repeat timing, drags, the
// scroll information and AdjustScrollRange, on a bar inside a parent that
// records its notifications and clamps the position as the key-settings
// screen does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keymap/skin_scroll_bar.h"
#include "platform/draw.h"
#include "platform/services/mouse.h"
#include "platform/testing/harness.h"

namespace t = platform::testing;

namespace {

// One WM_VSCROLL notification as the parent received it: the scroll code from LOWORD(wParam) and
// the position from HIWORD(wParam), which only thumb notifications fill.
struct Notice {
  int code;
  int pos;
};

// Moves the position by the notifications and clamps it, as a list screen.
class Parent : public platform::Window {
 public:
  // Set by Make; until then every message goes to the default handler, so notifications from a bar
  // not yet attached are neither recorded nor acted on.
  CSkinScrollBar* bar = nullptr;
  std::vector<Notice> notices;
  // When false the parent only records notices and leaves the bar's position alone.
  bool follow = true;

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // Only vertical scroll notices from this bar's own window are handled; anything else,
    // including another window's scroll, takes the default path.
    if (msg != WM_VSCROLL || !bar || reinterpret_cast<HWND>(lParam) != bar->GetSafeHwnd()) {
      return Window::OnMessage(msg, wParam, lParam);
    }
    const int code = LOWORD(wParam);
    notices.push_back({code, HIWORD(wParam)});
    // The notice is recorded before the follow check, so tests that switch following off still see
    // every code.
    if (!follow) return 0;
    SCROLLINFO si;
    bar->GetScrollInfo(&si, SIF_ALL);
    int pos = si.nPos;
    if (code == SB_LINEUP) --pos;
    if (code == SB_LINEDOWN) ++pos;
    if (code == SB_PAGEUP) pos -= static_cast<int>(si.nPage);
    if (code == SB_PAGEDOWN) pos += static_cast<int>(si.nPage);
    if (code == SB_THUMBPOSITION) pos = HIWORD(wParam);
    // The largest first visible position: with range 0..18 and page 9 it is 18 - 0 - 9 + 1 = 10.
    // SB_THUMBTRACK changes nothing above, so a drag leaves the stored position where it was and
    // only the final SB_THUMBPOSITION moves it.
    const int last = si.nMax - si.nMin - static_cast<int>(si.nPage) + 1;
    pos = std::max(si.nMin, std::min(pos, last));
    SCROLLINFO set;
    set.fMask = SIF_POS;
    set.nPos = pos;
    // The clamped position goes back through SetScrollInfo with only SIF_POS, so the range and
    // page stay as they were.
    bar->SetScrollInfo(set, TRUE);
    return 0;
  }
};

// Each test builds one parent, one bar and one sprite. Make shows and creates the windows, so the
// Geometry loop can destroy and rebuild them for each case.
class ScrollBarTest : public ::testing::Test {
 protected:
  ScrollBarTest() {
    t::EnsureApplication();
    // Headless, the pointer's position is known from the events seen once
    // this is first asked.
    POINT unused;
    platform::GetCursorPos(&unused);
    // A 180 by 60 sprite in one colour, so the bar's size and layout can be checked without the
    // cells' colours mattering.
    platform::Canvas canvas(180, 60, RGB(10, 20, 30));
    sprite = canvas.Snapshot();
  }

  // A vertical bar `length` pixels long with the 20-pixel sprite.
  void Make(int length, int minimum, int maximum, int page, int pos) {
    // The parent is shown and sized before the bar is created inside it, the bar is attached
    // before any scroll information is set, and the pump lets creation settle before the range
    // arrives.
    ASSERT_TRUE(t::Show(parent));
    parent.MoveWindow(0, 0, 300, 300);
    ASSERT_TRUE(bar.Create(parent, {50, 10, 70, 10 + length}));
    parent.bar = &bar;
    bar.SetBitmap(&sprite);
    t::Pump();
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = minimum;
    si.nMax = maximum;
    si.nPage = static_cast<UINT>(page);
    si.nPos = pos;
    bar.SetScrollInfo(si, TRUE);
  }
  // Only SIF_POS is asked for, so only nPos is read from the result.
  int Pos() {
    SCROLLINFO si;
    bar.GetScrollInfo(&si, SIF_POS);
    return si.nPos;
  }
  // The drag test expects -1 here whenever no drag is under way.
  int TrackPos() {
    SCROLLINFO si;
    bar.GetScrollInfo(&si, SIF_TRACKPOS);
    return si.nTrackPos;
  }
  std::vector<int> Codes() const {
    std::vector<int> out;
    for (const Notice& n : parent.notices) out.push_back(n.code);
    return out;
  }
  // The bar is vertical, so a part's start and end are its top and bottom.
  static int Start(const RECT& r) { return r.top; }
  static int End(const RECT& r) { return r.bottom; }

  platform::Picture sprite;
  Parent parent;
  CSkinScrollBar bar;
};

TEST_F(ScrollBarTest, SpriteSetsTheCellAndTheThickness) {
  // Range 0..18 with page 9 gives ten steps, the layout the other tests reuse. The sprite
  // rectangles show a part picking a 20-pixel column and the state number picking the row.
  Make(200, 0, 18, 9, 0);
  EXPECT_EQ(bar.CellSize(), 20);
  EXPECT_EQ(bar.GetRectInParent(), (RECT{50, 10, 70, 210}));
  EXPECT_EQ(bar.Length(), 200);
  EXPECT_EQ(bar.GetSpriteRect(CSkinScrollBar::PART_DOWN, 2), (RECT{20, 40, 40, 60}));
  EXPECT_EQ(bar.GetSpriteRect(CSkinScrollBar::PART_PAGE_DOWN, 0), (RECT{60, 0, 80, 20}));
  EXPECT_EQ(bar.GetSpriteRect(CSkinScrollBar::PART_NONE, 1), (RECT{0, 20, 20, 40}));
}

TEST_F(ScrollBarTest, Geometry) {
  struct Case {
    const char* name;
    int length, minimum, maximum, page, pos;
    int arrow;                    // length of each arrow
    int thumbStart, thumbEnd;     // equal: no thumb
  };
  // Worked example: the 200-pixel bar has 20-pixel arrows and a 160-pixel track from 20 to 180.
  // Page 9 of 19 values gives a 75-pixel thumb and 85 free pixels over 10 positions, so position 5
  // puts the thumb at 20 + 42 = 62 and its end at 137.
  const Case cases[] = {
      {"example at 5", 200, 0, 18, 9, 5, 20, 62, 137},
      {"example at 10", 200, 0, 18, 9, 10, 20, 105, 180},
      {"example at 0", 200, 0, 18, 9, 0, 20, 20, 95},
      {"long range", 200, 0, 100, 9, 0, 20, 20, 34},
      {"range fits one page", 200, 0, 8, 9, 0, 20, 100, 100},
      {"track shorter than 6", 44, 0, 18, 9, 0, 20, 20, 20},
      {"bar shorter than two cells", 30, 0, 18, 9, 0, 15, 15, 15},
      {"empty range", 200, 0, -1, 9, 0, 20, 100, 100},
      {"page larger than the range", 200, 0, 3, 9, 0, 20, 100, 100},
      {"position beyond the range", 200, 0, 18, 9, 50, 20, 105, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.length, c.minimum, c.maximum, c.page, c.pos);
    EXPECT_EQ(End(bar.GetPartRect(CSkinScrollBar::PART_UP)), c.arrow);
    EXPECT_EQ(Start(bar.GetPartRect(CSkinScrollBar::PART_DOWN)), c.length - c.arrow);
    const RECT thumb = bar.GetPartRect(CSkinScrollBar::PART_THUMB);
    // An empty thumb rectangle is coded in the table as an equal start and end.
    if (c.thumbStart == c.thumbEnd) {
      EXPECT_TRUE(thumb.IsEmpty());
      // Without a thumb the track only pages.
      EXPECT_EQ(bar.HitTest({5, c.thumbStart - 1}), c.thumbStart - 1 < c.arrow ? CSkinScrollBar::PART_UP
                                                                                : CSkinScrollBar::PART_PAGE_UP);
    } else {
      EXPECT_EQ(Start(thumb), c.thumbStart);
      EXPECT_EQ(End(thumb), c.thumbEnd);
      EXPECT_EQ(bar.HitTest({5, c.thumbStart}), CSkinScrollBar::PART_THUMB);
      EXPECT_EQ(bar.HitTest({5, c.thumbEnd}), c.thumbEnd < c.length - c.arrow ? CSkinScrollBar::PART_PAGE_DOWN
                                                                               : CSkinScrollBar::PART_DOWN);
    }
    // Just above the bar nothing is hit, and the last pixel always belongs to the down arrow.
    EXPECT_EQ(bar.HitTest({5, -1}), CSkinScrollBar::PART_NONE);
    EXPECT_EQ(bar.HitTest({5, c.length - 1}), CSkinScrollBar::PART_DOWN);
    // Painting never fails, whatever the numbers.
    EXPECT_FALSE(t::Grab(bar).IsNull());
    bar.DestroyWindow();
    parent.DestroyWindow();
  }
}

TEST_F(ScrollBarTest, HeldUpArrowRepeatsAfterAPauseAndStopsAtTheMinimum) {
  Make(200, 0, 18, 9, 3);
  // The point (5, 5) is on the up arrow: a press sends one line up at once and arms only the delay
  // timer.
  t::LeftDown(bar, {5, 5});
  EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEUP}));
  EXPECT_TRUE(t::HasTimer(bar, CSkinScrollBar::TIMER_SCROLL_DELAY));
  EXPECT_FALSE(t::HasTimer(bar, CSkinScrollBar::TIMER_SCROLL_REPEAT));
  // The delay firing sends a second line up and swaps itself for the repeat timer.
  ASSERT_TRUE(t::FireTimer(bar, CSkinScrollBar::TIMER_SCROLL_DELAY));
  EXPECT_FALSE(t::HasTimer(bar, CSkinScrollBar::TIMER_SCROLL_DELAY));
  EXPECT_TRUE(t::HasTimer(bar, CSkinScrollBar::TIMER_SCROLL_REPEAT));
  EXPECT_EQ(Codes().size(), 2u);
  ASSERT_TRUE(t::FireTimer(bar, CSkinScrollBar::TIMER_SCROLL_REPEAT));
  EXPECT_EQ(Codes().size(), 3u);
  // From 3, the press, the delay and one repeat took the position to 2, 1 and then 0.
  EXPECT_EQ(Pos(), 0);
  // At the minimum the repeat stops by itself; the arrow stays held.
  ASSERT_TRUE(t::FireTimer(bar, CSkinScrollBar::TIMER_SCROLL_REPEAT));
  EXPECT_EQ(Codes().size(), 3u);
  EXPECT_FALSE(t::HasTimer(bar, CSkinScrollBar::TIMER_SCROLL_REPEAT));
  EXPECT_EQ(bar.PressedPart(), CSkinScrollBar::PART_UP);
  t::LeftUp(bar, {5, 5});
  EXPECT_EQ(bar.PressedPart(), CSkinScrollBar::PART_NONE);
  EXPECT_FALSE(bar.IsRepeating());
}

TEST_F(ScrollBarTest, HeldDownArrowKeepsRepeatingAtTheLargestPositionAndPausesOutside) {
  Make(200, 0, 18, 9, 9);
  // From position 9, the first line down reaches the largest position, 10. Unlike the minimum, the
  // later ticks still send line down, as the three codes show.
  t::LeftDown(bar, {5, 195});
  ASSERT_TRUE(t::FireTimer(bar, CSkinScrollBar::TIMER_SCROLL_DELAY));
  ASSERT_TRUE(t::FireTimer(bar, CSkinScrollBar::TIMER_SCROLL_REPEAT));
  EXPECT_EQ(Pos(), 10);
  EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}));
  // Off the arrow: shown normal, no repeat; back on: pressed, repeating.
  t::MouseMove(bar, {5, 100}, true);
  EXPECT_TRUE(bar.IsPointerOutside());
  // The repeat timer still fires while the pointer is off the arrow, but no notice is sent.
  ASSERT_TRUE(t::FireTimer(bar, CSkinScrollBar::TIMER_SCROLL_REPEAT));
  EXPECT_EQ(Codes().size(), 3u);
  t::MouseMove(bar, {5, 190}, true);
  EXPECT_FALSE(bar.IsPointerOutside());
  ASSERT_TRUE(t::FireTimer(bar, CSkinScrollBar::TIMER_SCROLL_REPEAT));
  EXPECT_EQ(Codes().size(), 4u);
  t::LeftUp(bar, {5, 190});
  EXPECT_FALSE(t::HasTimer(bar, CSkinScrollBar::TIMER_SCROLL_REPEAT));
}

TEST_F(ScrollBarTest, ReleaseBeforeTheFirstRepeatStopsTheDelay) {
  Make(200, 0, 18, 9, 3);
  t::LeftDown(bar, {5, 195});
  t::LeftUp(bar, {5, 195});
  EXPECT_FALSE(t::HasTimer(bar, CSkinScrollBar::TIMER_SCROLL_DELAY));
  EXPECT_EQ(Codes().size(), 1u);
}

TEST_F(ScrollBarTest, HeldTrackPagesUntilTheThumbReachesThePointer) {
  // One page down moves the position by 9, and the loop of at most 20 ticks stops once the repeat
  // timer has gone, which happens when the thumb covers the pointer at y 100.
  Make(200, 0, 100, 9, 0);  // thumb 14 pixels, [20, 34)
  t::MouseMove(bar, {5, 100}, false);
  t::LeftDown(bar, {5, 100});
  EXPECT_EQ(Codes(), (std::vector<int>{SB_PAGEDOWN}));
  ASSERT_TRUE(t::FireTimer(bar, CSkinScrollBar::TIMER_SCROLL_DELAY));
  for (int i = 0; i < 20 && t::HasTimer(bar, CSkinScrollBar::TIMER_SCROLL_REPEAT); ++i) {
    t::FireTimer(bar, CSkinScrollBar::TIMER_SCROLL_REPEAT);
  }
  EXPECT_FALSE(t::HasTimer(bar, CSkinScrollBar::TIMER_SCROLL_REPEAT));
  const RECT thumb = bar.GetPartRect(CSkinScrollBar::PART_THUMB);
  EXPECT_TRUE(PtInRect(thumb, {5, 100})) << thumb.top << "-" << thumb.bottom;
  t::LeftUp(bar, {5, 100});
}

TEST_F(ScrollBarTest, DragMovesTheTrackPositionBySteps) {
  Make(200, 0, 18, 9, 5);  // thumb [62, 137), F = 85, S = 10
  // A press on the thumb sends no notice; the track position starts from the stored position, 5.
  EXPECT_EQ(TrackPos(), -1);
  t::LeftDown(bar, {5, 100});
  EXPECT_TRUE(bar.IsDragging());
  EXPECT_TRUE(parent.notices.empty());
  EXPECT_EQ(TrackPos(), 5);
  // With 85 free pixels for 10 steps, 17 pixels make 17 * 10 / 85 = 2 steps.
  t::MouseMove(bar, {5, 117}, true);  // +17 pixels: +2
  EXPECT_EQ(TrackPos(), 7);
  ASSERT_EQ(parent.notices.size(), 1u);
  EXPECT_EQ(parent.notices[0].code, SB_THUMBTRACK);
  EXPECT_EQ(parent.notices[0].pos, 7);
  t::MouseMove(bar, {5, 91}, true);  // -9 pixels from the start: -1
  EXPECT_EQ(TrackPos(), 4);
  t::MouseMove(bar, {5, 90}, true);  // -10 pixels: still -1, nothing new
  EXPECT_EQ(parent.notices.size(), 2u);
  t::MouseMove(bar, {5, 400}, true);  // far beyond: the largest position
  EXPECT_EQ(TrackPos(), 10);
  t::MouseMove(bar, {5, -300}, true);
  EXPECT_EQ(TrackPos(), 0);
  // The parent ignores SB_THUMBTRACK, so the stored position stays 5 until the release.
  EXPECT_EQ(Pos(), 5);  // the position moves only through the parent
  t::LeftUp(bar, {5, -300});
  EXPECT_FALSE(bar.IsDragging());
  // The release reports the last track position, 0, as SB_THUMBPOSITION. The parent stores it, and
  // the track position returns to -1.
  EXPECT_EQ(parent.notices.back().code, SB_THUMBPOSITION);
  EXPECT_EQ(parent.notices.back().pos, 0);
  EXPECT_EQ(TrackPos(), -1);
  EXPECT_EQ(Pos(), 0);
}

TEST_F(ScrollBarTest, DoubleClickOnAnArrowScrollsOneLine) {
  Make(200, 0, 18, 9, 5);
  // A double click sends one line up only, and leaves no arrow held.
  t::DoubleClick(bar, {5, 5});
  EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEUP}));
  EXPECT_EQ(Pos(), 4);
  EXPECT_EQ(bar.PressedPart(), CSkinScrollBar::PART_NONE);
}

TEST_F(ScrollBarTest, HoverFollowsThePointerAndEndsWhenItLeaves) {
  Make(200, 0, 18, 9, 5);
  t::MouseMove(bar, {5, 100});
  EXPECT_EQ(bar.HoverPart(), CSkinScrollBar::PART_THUMB);
  t::MouseMove(bar, {5, 5});
  EXPECT_EQ(bar.HoverPart(), CSkinScrollBar::PART_UP);
  // The hover ends through the leave message, which the pump delivers.
  platform::SimulateMouseLeave(bar.GetSafeHwnd());
  EXPECT_TRUE(t::PumpUntil([&] { return bar.HoverPart() == CSkinScrollBar::PART_NONE; }, 2000));
}

TEST_F(ScrollBarTest, ScrollInformationIsStoredAsGivenAndAdjusted) {
  Make(200, 0, 18, 9, 5);
  SCROLLINFO si;
  si.fMask = SIF_POS;
  // A position of 40 with range 0..18 and page 9 is kept as given, and the nTrackPos set here is
  // not stored.
  si.nPos = 40;  // outside the range: kept, the parent clamps
  si.nTrackPos = 3;
  bar.SetScrollInfo(si, FALSE);
  SCROLLINFO got;
  bar.GetScrollInfo(&got, SIF_ALL);
  EXPECT_EQ(got.nPos, 40);
  EXPECT_EQ(got.nTrackPos, -1);
  EXPECT_EQ(got.nMax, 18);

  struct Case {
    const char* name;
    int maximum, pos, delta;
    int wantMax, wantPos;
  };
  // The maximum never drops below page - 1: 30 - 20000 gives 8. The position is clamped to the new
  // last position, so a maximum of 17 gives 17 - 9 + 1 = 9.
  const Case cases[] = {
      {"empty the range", 30, 12, -20000, 8, 0},
      {"grow by one", 18, 10, 1, 19, 10},
      {"shrink past the position", 18, 10, -1, 17, 9},
      {"size a new list", 8, 0, 25, 33, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SCROLLINFO set;
    set.fMask = SIF_ALL;
    set.nMax = c.maximum;
    set.nPage = 9;
    set.nPos = c.pos;
    bar.SetScrollInfo(set, TRUE);
    AdjustScrollRange(bar, c.delta);
    bar.GetScrollInfo(&got, SIF_ALL);
    EXPECT_EQ(got.nMax, c.wantMax);
    EXPECT_EQ(got.nPos, c.wantPos);
    EXPECT_EQ(got.nPage, 9u);
  }
}

TEST_F(ScrollBarTest, PaintsFromTheSpriteCells) {
  // A sprite whose cells differ: the bar shows the up arrow's cell at its top
  // and the track's between the thumb and the down arrow.
  platform::Canvas canvas(180, 60, RGB(0, 0, 0));
  {
    platform::Painter p(canvas);
    p.FillRect({0, 0, 20, 20}, RGB(200, 0, 0));    // up, normal
    p.FillRect({0, 40, 20, 60}, RGB(0, 200, 0));   // up, pressed
    p.FillRect({60, 0, 80, 20}, RGB(0, 0, 200));   // track
    p.FillRect({40, 0, 60, 20}, RGB(90, 90, 90));  // thumb
  }
  sprite = canvas.Snapshot();
  Make(200, 0, 18, 9, 0);
  // At position 0 the thumb spans 20 to 95, so y 50 is on the thumb and y 150 is on the track
  // between the thumb's end and the down arrow at 180.
  platform::Picture shot = t::Grab(bar);
  EXPECT_EQ(shot.Pixel(10, 10), RGB(200, 0, 0));
  EXPECT_EQ(shot.Pixel(10, 150), RGB(0, 0, 200));
  EXPECT_EQ(shot.Pixel(10, 50), RGB(90, 90, 90));
  // A held arrow shows its pressed cell until the button goes up; a full
  // paint shows every part normal.
  t::LeftDown(bar, {5, 5});
  // The cell for the pressed up arrow is the one at column 0, row 2 of the sprite.
  EXPECT_EQ(t::Peek(bar).Pixel(10, 10), RGB(0, 200, 0));
  t::LeftUp(bar, {5, 5});
  EXPECT_EQ(t::Peek(bar).Pixel(10, 10), RGB(200, 0, 0));
}

}  // namespace
