// The services on the program's own windows, headless: notices and commands
// reaching a window (also during a modal run), the tray, capture, mouse
// leave, the pointer position, tooltips, the click guard's pump, and the
// keyboard taken again after every box and modal window.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/hook.h"
#include "platform/core/post.h"
#include "platform/services/desktop.h"
#include "platform/services/device_notify.h"
#include "platform/services/dialogs.h"
#include "platform/services/menu.h"
#include "platform/services/mouse.h"
#include "platform/services/pump.h"
#include "platform/services/scripted.h"
#include "platform/services/tooltip.h"
#include "platform/services/tray.h"
#include "platform/testing/harness.h"
#include "platform/window.h"

namespace t = platform::testing;

namespace {

// One call recorded by Probe::OnMessage, the message number with both parameters as they arrived,
// so a test can check the wParam and lParam of a given delivery.
struct Message {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// A window that records each message passing its OnMessage, each left button-up and each mouse
// move, and lets a test act from inside those handlers, for example quitting or starting a nested
// pump.
class Probe : public platform::Window {
 public:
  // Appended in arrival order; tests read back() for the latest delivery and [0] for the first.
  std::vector<Message> messages;
  std::vector<POINT> ups, moves;
  // Called after the message is recorded and before the base class handles it, so a callback that
  // quits or pumps sees its own message already counted.
  std::function<void(UINT, WPARAM)> on_message;
  std::function<void(POINT)> on_up;

  // A linear count over all recorded messages; after two WM_MOUSELEAVE deliveries,
  // Count(WM_MOUSELEAVE) gives 2.
  std::size_t Count(UINT msg) const {
    std::size_t n = 0;
    for (const Message& m : messages) n += m.msg == msg;
    return n;
  }

 protected:
  // Every Probe gets the same place and size when its dialog starts, so the client points the
  // tests use fall inside or outside it the same way on each run.
  bool OnInitDialog() override {
    MoveWindow(100, 80, 200, 150);
    return true;
  }
  // The point is stored before on_up runs, so a nested handler already finds this click in ups.
  void OnLButtonUp(POINT p) override {
    ups.push_back(p);
    if (on_up) on_up(p);
  }
  void OnMouseMove(POINT p) override { moves.push_back(p); }
  // Forwarding to Window::OnMessage keeps the default handling, such as IDCANCEL ending a modal
  // run, while still recording every message.
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    messages.push_back({msg, wParam, lParam});
    if (on_message) on_message(msg, wParam);
    return Window::OnMessage(msg, wParam, lParam);
  }
};

// Each test starts with an application, the desktop services and no pending quit request, so a
// QuitAll from an earlier test cannot end this test's modal runs.
class WindowServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t::EnsureApplication();
    platform::InstallDesktopServices();
    platform::ResetQuit();
  }
  void TearDown() override {
    // A test that failed while holding capture would otherwise leave it on a destroyed window for
    // the next test.
    platform::ReleaseCapture();
    // Whatever services are current are cleared before the desktop ones go in again, so no test
    // inherits another's scripted services.
    platform::SetServices(nullptr);
    platform::InstallDesktopServices();
  }
};

// A device removal raised during another window's modal run still reaches the registered main
// window, and its QuitAll ends that run.
TEST_F(WindowServicesTest, DeviceNoticeReachesTheMainWindowDuringAModalScreen) {
  Probe main;
  ASSERT_TRUE(t::Show(main));
  // Only registered windows receive what RaiseDeviceChange sends, so without this the modal run
  // below would never end.
  platform::RegisterDeviceNotification(main.GetSafeHwnd());
  // The main window ends the program when its keyboard is gone, as the
  // program does: every modal run returns.
  main.on_message = [](UINT msg, WPARAM) {
    if (msg == WM_DEVICECHANGE) platform::QuitAll();
  };
  Probe screen;
  // Queued to run once the modal loop pumps; raised before DoModal, the notice would arrive before
  // there was a run to end.
  t::RunSoon([] { platform::RaiseDeviceChange(platform::DeviceEvent::Left); });
  // -1 is what a run ended by QuitAll returns here, not a code passed to EndDialog.
  EXPECT_EQ(screen.DoModal(), -1);
  ASSERT_EQ(main.Count(WM_DEVICECHANGE), 1u);
  EXPECT_EQ(main.messages[0].wParam, DBT_DEVICEREMOVECOMPLETE);
  platform::UnregisterDeviceNotification(main.GetSafeHwnd());
  // The quit request would otherwise end the next modal run in this process.
  platform::ResetQuit();
}

TEST_F(WindowServicesTest, MenuCommandReachesTheOwnerAndCancelEndsTheDialog) {
  platform::ScriptedServices scripted;
  platform::ScopedServices use(scripted);
  Probe owner;
  ASSERT_TRUE(t::Show(owner));
  // The scripted services answer the next tracked menu with command 1150, with no user involved.
  scripted.AnswerMenu(1150);
  platform::PopupMenu menu;
  menu.Append(1150, u"Cursor Move Up(Point)");
  // Track returns the chosen command and also sends WM_COMMAND to the owner. That message arrives
  // only once messages are pumped, hence PumpUntil.
  EXPECT_EQ(menu.Track({10, 10}, owner.GetSafeHwnd()), 1150u);
  ASSERT_TRUE(t::PumpUntil([&] { return owner.Count(WM_COMMAND) == 1; }));
  EXPECT_EQ(owner.messages.back().wParam, 1150u);

  // The tray menu's one entry sends IDCANCEL: the standard cancel ends the
  // modal run.
  Probe main;
  // main is never shown. DoModal creates it, and the tray menu tracked from inside that run
  // answers IDCANCEL, which the base handling turns into the run's result.
  scripted.AnswerMenu(IDCANCEL);
  t::RunSoon([&] {
    platform::PopupMenu tray;
    tray.Append(IDCANCEL, u"Exit");
    tray.Track({0, 0}, main.GetSafeHwnd());
  });
  EXPECT_EQ(main.DoModal(), IDCANCEL);
}

TEST_F(WindowServicesTest, HidingToTheTrayAndBack) {
  Probe main;
  ASSERT_TRUE(t::Show(main));
  // The owner is left null here and filled in before TrayNotify, which needs it to know which
  // window receives the callback; HideToTray is given the window itself.
  platform::TrayIconData nid{nullptr, 128, WM_TRAY_NOTIFY, u"Korvane"};

  // The offscreen desktop has no tray: the window is minimised instead.
  EXPECT_FALSE(platform::HideToTray(main, nid));
  // The desktop services have no tray, so HideToTray reports false and the window only minimises;
  // ShowWindow puts it back before the scripted attempt.
  EXPECT_TRUE(main.IsWindowVisible());
  main.ShowWindow();

  platform::ScriptedServices scripted;
  platform::ScopedServices use(scripted);
  // With the scripted services a tray exists: the window is hidden and an icon is registered under
  // its handle and ID 128.
  EXPECT_TRUE(platform::HideToTray(main, nid));
  EXPECT_FALSE(main.IsWindowVisible());
  EXPECT_TRUE(scripted.TrayShown(main.GetSafeHwnd(), 128));
  nid.owner = main.GetSafeHwnd();
  // The callback message carries the icon ID in wParam and the mouse message in lParam, as the
  // checks below expect.
  platform::TrayNotify(nid, WM_LBUTTONDBLCLK);
  ASSERT_TRUE(t::PumpUntil([&] { return main.Count(WM_TRAY_NOTIFY) == 1; }));
  EXPECT_EQ(main.messages.back().wParam, 128u);
  EXPECT_EQ(main.messages.back().lParam, static_cast<LPARAM>(WM_LBUTTONDBLCLK));
  // Showing from the tray both makes the window visible and removes the icon, so TrayShown turns
  // false.
  platform::ShowFromTray(main, nid);
  EXPECT_TRUE(main.IsWindowVisible());
  EXPECT_FALSE(scripted.TrayShown(main.GetSafeHwnd(), 128));
}

TEST_F(WindowServicesTest, CaptureDeliversMovesAndReleasesOutsideTheWindow) {
  Probe bar;
  ASSERT_TRUE(t::Show(bar));
  EXPECT_EQ(platform::GetCapture(), nullptr);
  // SetCapture returns the previous holder, which is null because TearDown released any capture.
  EXPECT_EQ(platform::SetCapture(bar.GetSafeHwnd()), nullptr);
  EXPECT_EQ(platform::GetCapture(), bar.GetSafeHwnd());
  // The point {50, 400} lies below the window's client area; only the capture makes the move and
  // the button-up arrive here.
  t::MouseMove(bar, {50, 400}, true);
  t::LeftUp(bar, {50, 400});
  ASSERT_EQ(bar.ups.size(), 1u);
  EXPECT_EQ(bar.ups[0], (POINT{50, 400}));
  EXPECT_EQ(bar.moves.back(), (POINT{50, 400}));

  // ReleaseCapture reports true only when a capture was held, so the second call gives false.
  EXPECT_TRUE(platform::ReleaseCapture());
  EXPECT_EQ(platform::GetCapture(), nullptr);
  EXPECT_FALSE(platform::ReleaseCapture());
  t::LeftUp(bar, {50, 400});  // outside and not captured: not for this window
  EXPECT_EQ(bar.ups.size(), 1u);
}

TEST_F(WindowServicesTest, OneLeaveNoticePerRequestAndThePointerPosition) {
  Probe bar;
  ASSERT_TRUE(t::Show(bar));
  // Each TrackMouseLeave request yields one leave notice. The second simulated leave finds no
  // request outstanding and is dropped, and Pump delivers the posted notice.
  EXPECT_TRUE(platform::TrackMouseLeave(bar.GetSafeHwnd()));
  platform::SimulateMouseLeave(bar.GetSafeHwnd());
  platform::SimulateMouseLeave(bar.GetSafeHwnd());  // not asked for again
  t::Pump();
  EXPECT_EQ(bar.Count(WM_MOUSELEAVE), 1u);
  // A fresh request allows exactly one more notice, which brings the count to 2.
  EXPECT_TRUE(platform::TrackMouseLeave(bar.GetSafeHwnd()));
  platform::SimulateMouseLeave(bar.GetSafeHwnd());
  t::Pump();
  EXPECT_EQ(bar.Count(WM_MOUSELEAVE), 2u);
  // A null window cannot be tracked.
  EXPECT_FALSE(platform::TrackMouseLeave(nullptr));

  // The simulated move also sets the pointer position. GetCursorPos gives screen coordinates, and
  // ScreenToClient turns them back into the client point that was moved to.
  t::MouseMove(bar, {30, 40});
  POINT p;
  ASSERT_TRUE(platform::GetCursorPos(&p));
  bar.ScreenToClient(&p);
  EXPECT_EQ(p, (POINT{30, 40}));
}

TEST_F(WindowServicesTest, TooltipShowsAfterTheDelayWithTheCurrentText) {
  Probe screen;
  ASSERT_TRUE(t::Show(screen));
  platform::ToolTip tip;
  ASSERT_TRUE(tip.Create(screen.GetSafeHwnd()));
  // Created inactive, so the first hover shows nothing even after 150 ms, more than the 100 ms
  // delay.
  tip.Activate(false);
  tip.SetTipTextColor(RGB(0, 0, 255));
  tip.SetTipBkColor(RGB(255, 255, 0));
  tip.SetDelayTime(100);
  // One tool covering the whole screen window, starting with empty text; UpdateTipText supplies
  // the text later.
  tip.AddTool(screen.GetSafeHwnd(), u"");
  EXPECT_EQ(tip.GetDelayTime(), 100u);

  t::MouseMove(screen, {20, 20});
  t::Pump(150);
  EXPECT_FALSE(tip.IsShown());  // inactive

  tip.Activate(true);
  // The text is set before the hover, so the tip shows the current text once the delay has passed.
  tip.UpdateTipText(u"Play/Pause", screen.GetSafeHwnd());
  t::MouseMove(screen, {22, 20});
  ASSERT_TRUE(t::PumpUntil([&] { return tip.IsShown(); }, 3000));
  // Updating while the tip is shown keeps it shown and replaces the text at once.
  tip.UpdateTipText(u"Next", screen.GetSafeHwnd());
  EXPECT_TRUE(tip.IsShown());
  EXPECT_EQ(tip.GetText(), u"Next");

  // Deactivating hides a shown tip immediately, with no pumping needed.
  tip.Activate(false);
  EXPECT_FALSE(tip.IsShown());
  EXPECT_FALSE(tip.IsActive());

  tip.Activate(true);
  // Once reactivated, with the pointer still inside, the tip shows again without a new move.
  ASSERT_TRUE(t::PumpUntil([&] { return tip.IsShown(); }, 3000));
  platform::SimulateMouseLeave(screen.GetSafeHwnd());
  // A mouse leave hides the tip synchronously, with no pump in between.
  EXPECT_FALSE(tip.IsShown());
}

TEST_F(WindowServicesTest, ClickGuardPumpSeesADoubleClickOnTheWindow) {
  // With the fake clock, time advances only as the pump sleeps, so SleepCount measures how long
  // the pump waited rather than wall time.
  platform::FakeClock clock;
  platform::ScopedClock useClock(clock);
  Probe screen;
  ASSERT_TRUE(t::Show(screen));
  std::vector<bool> guards;
  bool nested = false;
  // The first button-up, from LeftClick, starts a 100 ms pump that waits for a double click. The
  // double click runs inside that pump, and its own button-up re-enters this handler, which the
  // nested flag turns away, so exactly one result is recorded.
  screen.on_up = [&](POINT) {
    if (nested) return;  // the double click's own button-up
    nested = true;
    t::RunSoon([&] { t::DoubleClick(screen, {10, 10}); });
    guards.push_back(platform::PumpMessagesFor(100, platform::PumpUntil::DoubleClick).doubleClick);
    nested = false;
  };
  t::LeftClick(screen, {10, 10});
  ASSERT_EQ(guards.size(), 1u);
  EXPECT_TRUE(guards[0]);
  // Fewer than 100 sleeps means the pump stopped at the double click instead of waiting out its
  // whole time.
  EXPECT_LT(clock.SleepCount(), 100u);  // stopped at the double click
}

TEST_F(WindowServicesTest, ScriptedPumpPassesPostedMessagesThrough) {
  platform::FakeClock clock;
  platform::ScopedClock useClock(clock);
  platform::ScriptedServices scripted;
  // Whatever the scripted services do not script is handed to the desktop services, so messages
  // that are really posted still reach the window.
  scripted.SetPassThrough(&platform::DesktopServices());
  platform::ScopedServices use(scripted);
  Probe screen;
  ASSERT_TRUE(t::Show(screen));
  bool seen = false;
  // The scripted double click falls due 20 ticks from now on the fake clock; its callback marks
  // when it was delivered.
  scripted.QueueMessage(platform::GetTickCount() + 20, WM_LBUTTONDBLCLK, [&] { seen = true; });
  platform::PostMessage(screen.GetSafeHwnd(), WM_HOOK_KEY, 0x41, 0);  // a key from the hook meanwhile
  // The 200 ms pump reports the scripted double click and, in passing, delivers the hook key that
  // was really posted.
  platform::PumpResult r = platform::PumpMessagesFor(200);
  EXPECT_TRUE(r.doubleClick);
  EXPECT_TRUE(seen);
  EXPECT_EQ(screen.Count(WM_HOOK_KEY), 1u);
}

// While a hook is installed the program holds the keyboard; a box's window,
// or a modal window of the program's own, takes that grab over and gives it
// up as it closes, so every box, dialog and modal window, however it was
// answered, asks for the keyboard back as it ends.
std::vector<bool> g_hookStates;
// The listener appends each grab state it is told of, in order; the test compares the whole
// sequence.
void RecordHookState(bool installed) { g_hookStates.push_back(installed); }
// A hook procedure that swallows every key. Only the fact that it is installed matters here.
LRESULT SwallowKey(int, WPARAM, LPARAM) { return 1; }
// An owner handle made from a number, for calls that need some owner and never a real window.
HWND Handle(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

// A modal window that ends as soon as its run has begun.
class ShortModal : public platform::Window {
 protected:
  bool OnInitDialog() override {
    // EndDialog is queued to run once the modal loop pumps, so DoModal returns IDOK after a real
    // start.
    t::RunSoon([this] { EndDialog(IDOK); });
    return true;
  }
};

using KeyboardGrab = WindowServicesTest;

TEST_F(KeyboardGrab, TakenAgainAfterEveryBoxWhileAHookIsInstalled) {
  platform::ScriptedServices s;
  platform::ScopedServices use(s);
  // The listener is set once, and the recorded states are cleared at the start and after each
  // case, so every case begins from an empty sequence.
  platform::SetHookStateListener(&RecordHookState);
  g_hookStates.clear();
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  // Each case opens one kind of box or modal window and returns once the scripted services answer
  // it.
  const Case cases[] = {
      {"message box", [] { platform::MessageBox(Handle(1), u"a=21, b=0, c=0", u"", MB_OK | MB_ICONEXCLAMATION); }},
      {"file dialog", [] { platform::FileDialog(true).DoModal(); }},
      {"colour dialog", [] { platform::ColorDialog().DoModal(); }},
      {"popup menu", [] { platform::PopupMenu().Append(5, u"Rename").Track({0, 0}, Handle(1), TPM_RETURNCMD); }},
      {"modal window", [] { EXPECT_EQ(ShortModal().DoModal(), IDOK); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    EXPECT_TRUE(g_hookStates.empty()) << "no hook: the keyboard stays free";
    // Installing the low-level keyboard hook reports true. The box then reports true again as it
    // ends, which gives the two entries expected below.
    HHOOK hook = platform::SetWindowsHookExW(WH_KEYBOARD_LL, &SwallowKey, reinterpret_cast<HINSTANCE>(0x1000), 0);
    c.open();
    EXPECT_EQ(g_hookStates, (std::vector<bool>{true, true})) << "taken with the hook, and again after the box";
    // Unhooking reports false, and the third open adds nothing because no hook is left.
    platform::UnhookWindowsHookEx(hook);
    c.open();
    EXPECT_EQ(g_hookStates, (std::vector<bool>{true, true, false})) << "given back with the hook, not taken again";
    g_hookStates.clear();
  }
  // Later tests would otherwise append to g_hookStates through a listener still installed.
  platform::SetHookStateListener(nullptr);
}

}  // namespace
