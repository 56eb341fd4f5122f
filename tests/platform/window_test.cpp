/*
 * Tests the platform window layer with Probe, a window that records each callback it gets, and
 * Readable, which counts how often its accessible items are read. Each test starts from the shared
 * test application with the quit state reset. It then drives a window in one of two ways: shown
 * with t::Show and pumped, or run with DoModal while callbacks queued by t::RunSoon act from
 * inside the run. The tests cover posts across threads and to destroyed windows, nested modal runs
 * and quitting, timers, Enter and Esc, mouse routing through the hit test, caption drags and
 * sizing, geometry, and windows made while every window is read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/accessible.h"
#include "platform/core/post.h"
#include "platform/core/vkeys.h"
#include "platform/draw.h"
#include "platform/testing/accessible.h"
#include "platform/testing/harness.h"
#include "platform/window.h"

namespace t = platform::testing;

namespace {

// A plain window that records what reaches it.
class Probe : public platform::Window {
 public:
  // The WM_HWI_PROGRESS parameters in the order they arrived; message_threads holds, at the same
  // index, the thread that handled each one.
  std::vector<std::pair<WPARAM, LPARAM>> messages;
  std::vector<std::thread::id> message_threads;
  std::vector<UINT> timers;
  std::vector<POINT> ups, rups, dbls, downs, moves;
  int hit_tests = 0;
  int paints = 0;
  int end_in_init = 0;  // ends in OnInitDialog with this result when set
  // Every hit test returns this; the caption and sizing tests set it so that presses drag or size
  // the window instead of reaching the button handlers.
  int hit_code = HTCLIENT;
  // When set, Enter and Esc skip the base handlers, so the run stays open.
  bool refuse_keys = false;
  std::function<void()> on_init;
  std::function<void(UINT)> on_timer;

 protected:
  bool OnInitDialog() override {
    // Sets the 200x150 window at 100,80 that the geometry and sizing tests measure against.
    MoveWindow(100, 80, 200, 150);
    if (on_init) on_init();
    if (end_in_init) EndDialog(end_in_init);
    return true;
  }
  void OnPaint(platform::Painter& p) override {
    ++paints;
    p.FillRect({0, 0, p.Width(), p.Height()}, RGB(10, 20, 30));
  }
  int OnNcHitTest(POINT) override {
    ++hit_tests;
    return hit_code;
  }
  void OnLButtonDown(POINT p) override { downs.push_back(p); }
  void OnLButtonUp(POINT p) override { ups.push_back(p); }
  void OnRButtonUp(POINT p) override { rups.push_back(p); }
  void OnLButtonDblClk(POINT p) override { dbls.push_back(p); }
  void OnMouseMove(POINT p) override { moves.push_back(p); }
  void OnOK() override {
    if (!refuse_keys) Window::OnOK();
  }
  void OnCancel() override {
    if (!refuse_keys) Window::OnCancel();
  }
  void OnTimer(UINT id) override {
    timers.push_back(id);
    if (on_timer) on_timer(id);
  }
  LRESULT OnMessage(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_HWI_PROGRESS) {
      messages.emplace_back(w, l);
      message_threads.push_back(std::this_thread::get_id());
    }
    // A posted WM_HWI_DONE ends a modal run with IDOK, even when a worker thread posts it.
    if (msg == WM_HWI_DONE) EndDialog(IDOK);
    return 0;
  }
};

class WindowTest : public ::testing::Test {
 protected:
  // The quit state is reset before and after each test, because a test that quits leaves the
  // process quitting, and any later run would then return -1 at once.
  void SetUp() override {
    t::EnsureApplication();
    platform::ResetQuit();
  }
  void TearDown() override { platform::ResetQuit(); }
};

TEST_F(WindowTest, PostsFromSeveralThreadsArriveInOrderOnTheUiThread) {
  Probe w;
  ASSERT_TRUE(t::Show(w));
  HWND h = w.GetSafeHwnd();
  ASSERT_NE(h, nullptr);
  constexpr int kThreads = 4, kPosts = 500;
  std::vector<std::thread> workers;
  for (int k = 0; k < kThreads; ++k) {
    workers.emplace_back([h, k] {
      for (int i = 0; i < kPosts; ++i) EXPECT_TRUE(platform::PostMessage(h, WM_HWI_PROGRESS, i, k));
    });
  }
  for (auto& th : workers) th.join();
  // Posts are handled only as the queue is pumped, so this waits for all 4 × 500 = 2000 of them.
  ASSERT_TRUE(t::PumpUntil([&] { return w.messages.size() == kThreads * kPosts; }));
  std::vector<int> next(kThreads, 0);
  // next[k] counts the posts from worker k seen so far, so the i-th one from worker k must carry
  // i; posts from different workers may interleave in any order.
  for (auto [i, k] : w.messages) EXPECT_EQ(static_cast<int>(i), next[static_cast<size_t>(k)]++);
  // Every post is handled on this thread, the UI thread, whichever thread sent it.
  for (auto id : w.message_threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(WindowTest, PostToDestroyedWindowIsDropped) {
  auto w = std::make_unique<Probe>();
  ASSERT_TRUE(t::Show(*w));
  HWND h = w->GetSafeHwnd();
  // Queued while alive, destroyed before delivery: dropped.
  EXPECT_TRUE(platform::PostMessage(h, WM_HWI_PROGRESS, 1, 0));
  w->DestroyWindow();
  EXPECT_EQ(w->GetSafeHwnd(), nullptr);
  EXPECT_EQ(platform::Window::FromHandle(h), nullptr);
  // The pump gives the queued post its chance to arrive; it must not reach the destroyed window.
  t::Pump(20);
  EXPECT_TRUE(w->messages.empty());
  // Posted after: refused; the stale handle stays harmless once the object is gone too.
  EXPECT_FALSE(platform::PostMessage(h, WM_HWI_PROGRESS, 2, 0));
  w.reset();
  EXPECT_FALSE(platform::PostMessage(h, WM_HWI_PROGRESS, 3, 0));
  t::Pump(10);
  // A new window never gets the old handle.
  Probe again;
  ASSERT_TRUE(t::Show(again));
  EXPECT_NE(again.GetSafeHwnd(), h);
}

TEST_F(WindowTest, ModalRunEndedDuringInitReturnsUnseen) {
  Probe w;
  w.end_in_init = 42;
  EXPECT_EQ(w.DoModal(), 42);
  EXPECT_EQ(w.paints, 0);
  EXPECT_EQ(w.GetSafeHwnd(), nullptr);
}

TEST_F(WindowTest, ModalRunEndsOnPostedDoneAndDisablesOwner) {
  Probe owner;
  bool owner_disabled_inside = false;
  bool inner_visible = false;
  owner.on_init = [&] {
    // RunSoon defers the inner run until the outer run is pumping, so the inner DoModal nests
    // inside the outer one.
    t::RunSoon([&] {
      Probe inner;
      inner.on_init = [&] {
        // Checked from inside the inner run, then a worker ends it.
        t::RunSoon([&] {
          owner_disabled_inside = !owner.IsWindowEnabled();
          inner_visible = inner.IsWindowVisible();
          HWND h = inner.GetSafeHwnd();
          // Joining at once queues both posts before the inner run pumps again, so the progress
          // post is handled before DONE ends the run.
          std::thread([h] {
            platform::PostMessage(h, WM_HWI_PROGRESS, 7, 0);
            platform::PostMessage(h, WM_HWI_DONE, 0, 0);
          }).join();
        });
      };
      EXPECT_EQ(inner.DoModal(), IDOK);
      // Only the one progress post was handled, and the owner is enabled again once the inner run
      // has returned.
      EXPECT_EQ(inner.messages.size(), 1u);
      EXPECT_TRUE(owner.IsWindowEnabled());
      owner.EndDialog(5);
    });
  };
  EXPECT_EQ(owner.DoModal(), 5);
  EXPECT_TRUE(owner_disabled_inside);
  EXPECT_TRUE(inner_visible);
}

TEST_F(WindowTest, QuitUnwindsNestedRunsInnermostFirstAndBlocksLaterRuns) {
  Probe outer, middle, inner;
  std::vector<std::string> order;
  int inner_result = 0, middle_result = 0;
  outer.on_init = [&] {
    t::RunSoon([&] {
      middle.on_init = [&] {
        t::RunSoon([&] {
          // QuitAll from inside the innermost run makes every run return -1, innermost first, as
          // `order` records.
          inner.on_init = [&] { t::RunSoon([] { platform::QuitAll(); }); };
          inner_result = inner.DoModal();
          order.push_back("inner");
        });
      };
      middle_result = middle.DoModal();
      order.push_back("middle");
      // A run started after the quit returns at once, without initialising.
      Probe later;
      bool initialised = false;
      later.on_init = [&] { initialised = true; };
      EXPECT_EQ(later.DoModal(), -1);
      EXPECT_FALSE(initialised);
    });
  };
  EXPECT_EQ(outer.DoModal(), -1);
  order.push_back("outer");
  EXPECT_EQ(inner_result, -1);
  EXPECT_EQ(middle_result, -1);
  EXPECT_EQ(order, (std::vector<std::string>{"inner", "middle", "outer"}));
  // The quit is still in force after the outermost run has returned; TearDown clears it.
  EXPECT_TRUE(platform::IsQuitting());
}

TEST_F(WindowTest, TimersFireInsideNestedModalRuns) {
  Probe outer, inner;
  int outer_ticks_inside = 0;
  outer.on_init = [&] {
    // The outer window's timer keeps ticking while the inner run pumps; the inner handler counts
    // outer.timers to see it.
    outer.SetTimer(7, 5);
    t::RunSoon([&] {
      inner.on_init = [&] { inner.SetTimer(1, 5); };
      inner.on_timer = [&](UINT id) {
        EXPECT_EQ(id, 1u);
        // The inner run ends only after both timers have ticked at least three times, so the outer
        // window was ticking inside the inner run.
        if (inner.timers.size() >= 3 && outer.timers.size() >= 3) {
          outer_ticks_inside = static_cast<int>(outer.timers.size());
          inner.KillTimer(1);
          inner.EndDialog(IDOK);
        }
      };
      EXPECT_EQ(inner.DoModal(), IDOK);
      outer.KillTimer(7);
      outer.EndDialog(IDOK);
    });
  };
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_GE(outer_ticks_inside, 3);
  for (UINT id : outer.timers) EXPECT_EQ(id, 7u);
}

TEST_F(WindowTest, EnterAndEscEndTheRunUnlessTheScreenRefuses) {
  struct Case {
    UINT vk;
    bool refuse;
    int expected;
  };
  // Enter and Esc that are not refused end the run with IDOK and IDCANCEL; refused ones leave it
  // open until the deferred EndDialog(99).
  for (Case c : {Case{VK_RETURN, false, IDOK}, Case{VK_ESCAPE, false, IDCANCEL}, Case{VK_RETURN, true, 99},
                 Case{VK_ESCAPE, true, 99}}) {
    Probe w;
    w.refuse_keys = c.refuse;
    w.on_init = [&] {
      t::RunSoon([&] {
        t::Key(w, c.vk);
        // Ends a refused run; dropped once Enter or Esc has closed the window.
        t::RunSoon(w, [&] { w.EndDialog(99); });
      });
    };
    EXPECT_EQ(w.DoModal(), c.expected) << c.vk;
  }
}

TEST_F(WindowTest, MouseGoesThroughTheHitTest) {
  Probe w;
  ASSERT_TRUE(t::Show(w));
  t::LeftClick(w, {20, 30});
  t::RightClick(w, {21, 31});
  t::DoubleClick(w, {22, 32});
  ASSERT_EQ(w.ups.size(), 3u);  // click, and the two releases of the double click
  EXPECT_EQ(w.ups[0], (POINT{20, 30}));
  EXPECT_EQ(w.rups, (std::vector<POINT>{{21, 31}}));
  EXPECT_EQ(w.dbls, (std::vector<POINT>{{22, 32}}));
  EXPECT_GT(w.hit_tests, 0);
  // The simulated clicks also move the pointer, and those moves reach OnMouseMove.
  EXPECT_FALSE(w.moves.empty());
}

TEST_F(WindowTest, CaptionPressMovesTheWindowAndNoClickArrives) {
  Probe w;
  ASSERT_TRUE(t::Show(w));
  w.hit_code = HTCAPTION;
  RECT before = w.GetWindowRect();
  t::LeftDown(w, {50, 50});
  // A move of (+10, +5) with the button held drags the window by the same amount.
  t::MouseMove(w, {60, 55}, true);
  t::LeftUp(w, {50, 50});  // the window moved under the pointer
  RECT after = w.GetWindowRect();
  EXPECT_EQ(after.left - before.left, 10);
  EXPECT_EQ(after.top - before.top, 5);
  EXPECT_EQ(after.Width(), before.Width());
  EXPECT_TRUE(w.downs.empty());
  // The drag takes the caption press, so neither button handler runs.
  EXPECT_TRUE(w.ups.empty());
}

TEST_F(WindowTest, SizingCodesResizeTheWindow) {
  struct Case {
    int code;
    int dw, dh;
  };
  for (Case c : {Case{HTRIGHT, 7, 0}, Case{HTBOTTOM, 0, 4}, Case{HTBOTTOMRIGHT, 7, 4}}) {
    Probe w;
    ASSERT_TRUE(t::Show(w));
    w.hit_code = c.code;
    RECT before = w.GetWindowRect();
    // The press is 4 pixels inside the bottom-right corner of the 200x150 client. The (7, 4) move
    // then changes only the width for HTRIGHT, only the height for HTBOTTOM, and both for
    // HTBOTTOMRIGHT.
    t::LeftDown(w, {196, 146});
    t::MouseMove(w, {203, 150}, true);
    t::LeftUp(w, {203, 150});
    RECT after = w.GetWindowRect();
    EXPECT_EQ(after.Width() - before.Width(), c.dw) << c.code;
    EXPECT_EQ(after.Height() - before.Height(), c.dh) << c.code;
    // Sizing from the right or the bottom edge keeps the left edge where it was.
    EXPECT_EQ(after.left, before.left);
    EXPECT_TRUE(w.ups.empty());
  }
}

TEST_F(WindowTest, GeometryAndCoordinates) {
  Probe w;
  ASSERT_TRUE(t::Show(w));
  EXPECT_EQ(w.GetClientRect(), (RECT{0, 0, 200, 150}));
  EXPECT_EQ(w.GetWindowRect(), (RECT{100, 80, 300, 230}));
  POINT p{5, 6};
  w.ClientToScreen(&p);
  EXPECT_EQ(p, (POINT{105, 86}));
  w.ScreenToClient(&p);
  EXPECT_EQ(p, (POINT{5, 6}));
  SIZE screen = platform::GetScreenSize();
  EXPECT_GT(screen.cx, 0);
  w.CenterWindow();
  RECT r = w.GetWindowRect();
  RECT area = platform::GetWorkArea();
  // Centred on the work area: the 200x150 window's left edge is the middle of the area minus 100,
  // and its top edge the middle minus 75.
  EXPECT_EQ(r.left, (area.left + area.right) / 2 - 100);
  EXPECT_EQ(r.top, (area.top + area.bottom) / 2 - 75);
  platform::Picture shot = t::Grab(w);
  EXPECT_EQ(shot.Width(), 200);
  // The far corner of the grab has OnPaint's fill colour, so the whole client area was painted.
  EXPECT_EQ(shot.Pixel(199, 149), RGB(10, 20, 30));
}

}  // namespace

namespace {

TEST_F(WindowTest, TestsCanFireTimers) {
  Probe w;
  ASSERT_TRUE(t::Show(w));
  // A timer that was never set cannot be fired. Once it is set, FireTimer runs OnTimer at once,
  // without waiting out its 60 seconds.
  EXPECT_FALSE(t::FireTimer(w, 1));
  EXPECT_TRUE(w.SetTimer(1, 60000));
  EXPECT_TRUE(t::HasTimer(w, 1));
  EXPECT_TRUE(t::FireTimer(w, 1));
  EXPECT_EQ(w.timers, (std::vector<UINT>{1}));
  EXPECT_TRUE(w.KillTimer(1));
  EXPECT_FALSE(t::HasTimer(w, 1));
  // A second kill of the same timer reports false.
  EXPECT_FALSE(w.KillTimer(1));

}

}  // namespace

namespace {

// A window with one item, counting how often assistive technology reads it.
class Readable : public platform::Window {
 public:
  // Mutable because AccessibleItems is const yet counts each read.
  mutable int reads = 0;
  std::function<void()> on_read;

  std::vector<platform::AccessibleItem> AccessibleItems() const override {
    ++reads;
    if (on_read) on_read();
    platform::AccessibleItem line;
    line.id = 1;
    line.role = platform::AccessibleRole::StaticText;
    line.name = u"Line";
    return {line};
  }
};

// As something begins to listen every window is read, and a screen
// reader's bridge may make more windows' objects meanwhile: here 256, so
// that the table of windows (grown once half full) grows under the reading
// more than once. Each window there before is still read once, none skipped
// or read twice.
TEST_F(WindowTest, WindowsMadeWhileEveryWindowIsReadLeaveEachReadOnce) {
  // Each of the 8 read windows makes 32 more while it is read: 256 new windows in all.
  constexpr int kRead = 8, kMadeEach = 32;
  std::vector<std::unique_ptr<Readable>> read;
  std::vector<std::unique_ptr<platform::Window>> made;
  bool reading = false;
  for (int i = 0; i < kRead; ++i) {
    read.push_back(std::make_unique<Readable>());
    ASSERT_TRUE(read.back()->Create());
    // A read makes more windows only while the reading started below is under way.
    read.back()->on_read = [&] {
      if (!reading) return;
      for (int j = 0; j < kMadeEach; ++j) {
        made.push_back(std::make_unique<platform::Window>());
        ASSERT_TRUE(made.back()->Create());
        t::AccessibleChildCount(*made.back());  // its object made, as a bridge asks for it
      }
    };
  }
  // Pumps first, then zeroes the counts, so reads that happened during creation do not count.
  t::Pump();
  for (auto& w : read) w->reads = 0;
  reading = true;
  // Constructing the log begins listening, which reads every window; the `reading` flag is set
  // only around this construction.
  t::AccessibleEventLog log;
  reading = false;
  std::vector<int> reads;
  for (auto& w : read) reads.push_back(w->reads);
  // Each of the 8 windows that existed before is read exactly once; the new windows are plain
  // Windows and add no counts.
  EXPECT_EQ(reads, std::vector<int>(kRead, 1));
  EXPECT_EQ(made.size(), static_cast<std::size_t>(kRead * kMadeEach));
}

}  // namespace
