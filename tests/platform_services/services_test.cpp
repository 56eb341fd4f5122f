/*
 * Tests the platform services against ScriptedServices, which hands out queued answers for message
 * boxes, file and colour dialogs and popup menus and records every request it gets. It also covers
 * the file-filter and file-title parsers, the message pump timed on a FakeClock, and the
 * device-change monitor with its inotify record parser and folder poller. Most tests install the
 * scripted services for their own scope through ScopedServices, and they read whatever was posted
 * through a RecordingSink. Answers are used in the order they were queued, one for each call. The
 * device tests watch scratch folders under /tmp for Window(9).
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/post.h"
#include "platform/testing/recording_sink.h"
#include "platform/services/device_notify.h"
#include "platform/services/dialogs.h"
#include "platform/services/menu.h"
#include "platform/services/pump.h"
#include "platform/services/scripted.h"
#include "platform/services/shell.h"
#include "platform/services/tray.h"

namespace {

using platform::ScriptedServices;

// Turns a small number into an HWND so that owners and post targets can be compared by value;
// these tests only compare it.
HWND Window(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

using platform::testing::RecordingSink;

// Queued answers are used first in, first out: IDYES goes to the first box and IDNO to the second.
// The text is recorded exactly as given, with its \r\n, and Unanswered stays 0 because each box
// had an answer waiting.
TEST(MessageBoxes, ScriptedAnswersInOrderAndRecordsEachBox) {
  ScriptedServices s;
  platform::ScopedServices use(s);
  s.AnswerMessageBox(IDYES);
  s.AnswerMessageBox(IDNO);
  EXPECT_EQ(platform::MessageBox(nullptr, u"Save?\r\nNow", u"Korvane", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(platform::MessageBox(Window(7), u"Again?", u"Korvane", MB_YESNO | MB_ICONQUESTION), IDNO);
  ASSERT_EQ(s.MessageBoxes().size(), 2u);
  EXPECT_EQ(s.MessageBoxes()[0].text, u"Save?\r\nNow");
  EXPECT_EQ(s.MessageBoxes()[0].caption, u"Korvane");
  EXPECT_EQ(s.MessageBoxes()[0].type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(s.MessageBoxes()[1].owner, Window(7));
  EXPECT_EQ(s.Unanswered(), 0);
}

// With nothing queued, each box takes its type's default answer: MB_OK gives IDOK, MB_YESNO gives
// IDNO and MB_OKCANCEL gives IDCANCEL. A queued IDYES is not a button of an MB_OK box, so that box
// also falls back to IDOK and is counted too: three unanswered boxes plus one impossible answer
// make 4.
TEST(MessageBoxes, UnansweredOrImpossibleAnswersTakeTheDefaultAndAreCounted) {
  ScriptedServices s;
  platform::ScopedServices use(s);
  EXPECT_EQ(platform::MessageBox(nullptr, u"a", u"c", MB_OK), IDOK);
  EXPECT_EQ(platform::MessageBox(nullptr, u"a", u"c", MB_YESNO), IDNO);
  EXPECT_EQ(platform::MessageBox(nullptr, u"a", u"c", MB_OKCANCEL), IDCANCEL);
  s.AnswerMessageBox(IDYES);  // an OK box has no Yes button
  EXPECT_EQ(platform::MessageBox(nullptr, u"a", u"c", MB_OK), IDOK);
  EXPECT_EQ(s.Unanswered(), 4);
}

TEST(MessageBoxes, NoCaptionMeansTheApplicationsName) {
  ScriptedServices s;
  platform::ScopedServices use(s);
  // Until the application names itself, its program file names it.
  EXPECT_EQ(platform::AppName(), u"platform_services_tests");
  platform::SetAppName(u"Korvane");
  platform::MessageBox(nullptr, u"Keyboard is not connected!", u"", MB_OK);
  platform::AppMessageBox(u"OK!");
  platform::AppMessageBox(u"bad", MB_OK | MB_ICONERROR);
  platform::SetAppName(u"");
  ASSERT_EQ(s.MessageBoxes().size(), 3u);
  for (const auto& box : s.MessageBoxes()) EXPECT_EQ(box.caption, u"Korvane");
  // The application's OK box without an icon gets the exclamation icon.
  EXPECT_EQ(s.MessageBoxes()[1].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(s.MessageBoxes()[2].type, MB_OK | MB_ICONERROR);
}

// With the services set to null, each call returns its default at once instead of waiting: IDNO,
// IDCANCEL, and 0 from the menu.
TEST(MessageBoxes, WithoutServicesNothingBlocks) {
  platform::SetServices(nullptr);
  EXPECT_EQ(platform::MessageBox(nullptr, u"x", u"y", MB_YESNO), IDNO);
  platform::FileDialog dlg(true, u"pro", u"", OFN_HIDEREADONLY, u"pro(*.pro)|*.pro||");
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(platform::PopupMenu().Append(1, u"x").Track({0, 0}, Window(1)), 0u);
}

// The cases show the rules: "||" ends the list, so "b|*.b" after it is ignored. Patterns split on
// ';' with spaces trimmed and empty pieces dropped. An empty description takes the pattern text,
// and a description without a pattern yields nothing.
TEST(FileFilters, ParsedAsTheScreensWriteThem) {
  using platform::FileFilter;
  struct Case {
    std::u16string text;
    std::vector<FileFilter> expected;
  };
  const std::vector<Case> cases = {
      {u"pro(*.pro)|*.pro|All Files(*.*)|*.*||", {{u"pro(*.pro)", {u"*.pro"}}, {u"All Files(*.*)", {u"*.*"}}}},
      {u"bin(*.bin)|*.bin", {{u"bin(*.bin)", {u"*.bin"}}}},
      {u"Pictures|*.bmp; *.png ;;|", {{u"Pictures", {u"*.bmp", u"*.png"}}}},
      {u"a|*.a||b|*.b", {{u"a", {u"*.a"}}}},  // nothing after "||"
      {u"|*.x", {{u"*.x", {u"*.x"}}}},        // no description: the pattern
      {u"desc|", {}},                         // no pattern: dropped
      {u"lonely", {}},
      {u"", {}},
      {u"||", {}},
  };
  for (const Case& c : cases) {
    // The failure message narrows each char16_t to a char, which reads correctly only for these
    // ASCII cases.
    EXPECT_EQ(platform::ParseFileFilter(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
  }
}

// Three answers are queued in order. The save dialog gets a path typed without an extension, and
// its default "pro" is added, giving "/home/u/My Keys.pro". The open dialog's name already ends in
// ".bin", so it is left unchanged. The cancel leaves every path accessor empty.
TEST(FileDialogs, ResultPathNameTitleAndDefaultExtension) {
  ScriptedServices s;
  platform::ScopedServices use(s);
  s.AnswerFileDialog(u"/home/u/My Keys");         // typed without extension
  s.AnswerFileDialog(u"/fw/QM10B PRO V2.1.0.bin");  // chosen with one
  s.CancelFileDialog();

  platform::FileDialog save(false, u"pro", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                            u"pro(*.pro)|*.pro|All Files(*.*)|*.*||");
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(save.GetPathName(), u"/home/u/My Keys.pro");
  EXPECT_EQ(save.GetFileName(), u"My Keys.pro");
  EXPECT_EQ(save.GetFileTitle(), u"My Keys");
  EXPECT_EQ(save.GetFileExt(), u"pro");

  platform::FileDialog open(true, u"bin", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"bin(*.bin)|*.bin");
  ASSERT_EQ(open.DoModal(), IDOK);
  EXPECT_EQ(open.GetPathName(), u"/fw/QM10B PRO V2.1.0.bin");
  EXPECT_EQ(open.GetFileTitle(), u"QM10B PRO V2.1.0");

  platform::FileDialog cancelled(true, u"pro");
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.GetPathName(), u"");
  EXPECT_EQ(cancelled.GetFileTitle(), u"");

  // Every DoModal is recorded, the cancelled one included. The first record is the save dialog
  // (open is false), with its flags and both parsed filters; the second keeps the unparsed filter
  // text.
  ASSERT_EQ(s.FileDialogs().size(), 3u);
  EXPECT_FALSE(s.FileDialogs()[0].open);
  EXPECT_EQ(s.FileDialogs()[0].defaultExt, u"pro");
  EXPECT_EQ(s.FileDialogs()[0].flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
  EXPECT_EQ(s.FileDialogs()[0].filters.size(), 2u);
  EXPECT_EQ(s.FileDialogs()[1].filterText, u"bin(*.bin)|*.bin");
}

// Only the last extension of the last path part is dropped. "x.tar.gz" gives "x.tar"; a dot in a
// folder name, as in "/a.b/c", is no extension; a name that starts with a dot keeps it; a trailing
// dot goes. Backslashes separate parts too.
TEST(FileDialogs, TitleIsTheNameWithoutItsLastExtension) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"/a/b/VF1-MT_V1.05.bin", u"VF1-MT_V1.05"}, {u"x.tar.gz", u"x.tar"}, {u"name", u"name"},
      {u"/a.b/c", u"c"},        {u"/a/.hidden", u".hidden"},        {u"C:\\fw\\y.pro", u"y"},
      {u"trailing.", u"trailing"}};
  for (const auto& [path, title] : cases) EXPECT_EQ(platform::FileTitleOf(path), title);
}

// SetCustomColorsOnAnswer makes the answered dialog store the sixteen colours, which
// GetCustomColors then returns. They are still there after the second, cancelled dialog.
TEST(ColorDialogs, InitialColourResultAndCustomColoursKeptForTheRun) {
  ScriptedServices s;
  platform::ScopedServices use(s);
  std::array<COLORREF, 16> custom{};
  for (std::size_t i = 0; i < custom.size(); ++i) custom[i] = RGB(static_cast<int>(i), 0, 0);
  s.SetCustomColorsOnAnswer(custom);
  s.AnswerColorDialog(RGB(10, 20, 30));
  s.CancelColorDialog();

  platform::ColorDialog first;
  first.Flags() |= CC_RGBINIT | CC_FULLOPEN;
  first.SetInitialColor(0xAA112233);  // the top byte is no part of a colour
  ASSERT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(first.GetColor(), RGB(10, 20, 30));
  EXPECT_EQ(platform::GetCustomColors(), custom);

  platform::ColorDialog second(RGB(1, 2, 3), CC_RGBINIT | CC_FULLOPEN);
  EXPECT_EQ(second.DoModal(), IDCANCEL);
  EXPECT_EQ(second.GetColor(), RGB(1, 2, 3));
  EXPECT_EQ(platform::GetCustomColors(), custom);

  ASSERT_EQ(s.ColorDialogs().size(), 2u);
  // The record holds the colour passed in with its top byte cleared: 0xAA112233 becomes
  // 0x00112233.
  EXPECT_EQ(s.ColorDialogs()[0].initial, 0x00112233u);
  EXPECT_EQ(s.ColorDialogs()[0].flags, CC_RGBINIT | CC_FULLOPEN);
}

// Without TPM_RETURNCMD, the chosen id is both returned and posted to the owner as WM_COMMAND;
// with it, the id is only returned. Ids from a submenu count as chosen. An id that is not in the
// menu and a missing answer both give 0 and post nothing, so 1153 is the only post.
TEST(PopupMenus, ChosenIdReachesTheOwnerAsCommand) {
  ScriptedServices s;
  platform::ScopedServices use(s);
  RecordingSink sink;
  platform::PopupMenu sub;
  sub.Append(1152, u"Left click").Append(1153, u"Right click");
  platform::PopupMenu menu;
  menu.Append(1148, u"Cursor Move Left(Point)").AppendSeparator().AppendSubmenu(u"Mouse", sub);

  s.AnswerMenu(1153);
  EXPECT_EQ(menu.Track({300, 400}, Window(5)), 1153u);
  s.AnswerMenu(1148);
  EXPECT_EQ(menu.Track({1, 2}, Window(5), TPM_RETURNCMD), 1148u);  // returned, not posted
  s.AnswerMenu(9999);  // not in the menu
  EXPECT_EQ(menu.Track({1, 2}, Window(5)), 0u);
  EXPECT_EQ(menu.Track({1, 2}, Window(5)), 0u);  // dismissed

  auto posts = sink.Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].hwnd, Window(5));
  EXPECT_EQ(posts[0].msg, WM_COMMAND);
  EXPECT_EQ(posts[0].wParam, 1153u);

  // All four tracks are recorded, the two that gave 0 included. The items keep their tree: a
  // separator at index 1 and a submenu of two items at index 2.
  ASSERT_EQ(s.Menus().size(), 4u);
  EXPECT_EQ(s.Menus()[0].request.screenPoint, (POINT{300, 400}));
  ASSERT_EQ(s.Menus()[0].items.size(), 3u);
  EXPECT_TRUE(s.Menus()[0].items[1].separator);
  EXPECT_EQ(s.Menus()[0].items[2].submenu.size(), 2u);
}

// TrayNotify posts the icon's callback message to its window, with the icon id 128 as wParam and
// the mouse message as lParam. It is the only post in this test, since adding and removing the
// icon post nothing.
TEST(Tray, AddRemoveNotifyAndNoTray) {
  ScriptedServices s;
  platform::ScopedServices use(s);
  RecordingSink sink;
  platform::TrayIconData nid{Window(3), 128, WM_TRAY_NOTIFY, u"Korvane"};
  EXPECT_TRUE(platform::TrayAdd(nid));
  EXPECT_TRUE(s.TrayShown(Window(3), 128));
  EXPECT_EQ(s.TrayTip(Window(3), 128), u"Korvane");
  EXPECT_TRUE(platform::TrayNotify(nid, WM_RBUTTONUP));
  EXPECT_TRUE(platform::TrayRemove(nid));
  EXPECT_FALSE(platform::TrayRemove(nid));  // harmless when not shown
  EXPECT_FALSE(s.TrayShown(Window(3), 128));

  s.SetTrayAvailable(false);
  EXPECT_FALSE(platform::TrayAvailable());
  EXPECT_FALSE(platform::TrayAdd(nid));  // the caller minimises instead

  auto posts = sink.Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].msg, WM_TRAY_NOTIFY);
  EXPECT_EQ(posts[0].wParam, 128u);
  EXPECT_EQ(posts[0].lParam, static_cast<LPARAM>(WM_RBUTTONUP));
}

// ProgramPath must begin with ProgramFolder followed by '/'. The empty path is refused before it
// reaches the services, so only the help page is recorded, even though its open reported false.
TEST(Shell, TheProgramsFolderAndOpeningThroughTheServices) {
  ScriptedServices s;
  platform::ScopedServices use(s);
  EXPECT_EQ(platform::ProgramPath().rfind(platform::ProgramFolder() + u"/", 0), 0u);
  const std::u16string help = platform::ProgramFolder() + u"/index.html";
  s.SetShellOpenResult(false);
  EXPECT_FALSE(platform::ShellOpen(help));
  EXPECT_FALSE(platform::ShellOpen(u""));  // never reaches the desktop
  ASSERT_EQ(s.ShellOpens().size(), 1u);
  EXPECT_EQ(s.ShellOpens()[0], help);
}

// The clock starts at 5000. The double click due at 5050 is dispatched and reported, but with no
// PumpUntil the wait runs its whole length: it keeps pumping while at most 200 ms have passed and
// stops at 5201. The second wait likewise ends at 5201 + 101 = 5302.
TEST(Pump, WaitsOnThePlatformClockAndReportsDoubleClick) {
  platform::FakeClock clock(5000);
  platform::ScopedClock useClock(clock);
  ScriptedServices s;
  platform::ScopedServices use(s);
  int dispatched = 0;
  s.QueueMessage(5050, WM_LBUTTONDBLCLK, [&] { ++dispatched; });

  platform::PumpResult r = platform::PumpMessagesFor(200);
  EXPECT_TRUE(r.doubleClick);
  EXPECT_FALSE(r.buttonUp);
  EXPECT_EQ(dispatched, 1);
  // "No more than 200 ms have passed" still pumps; the wait ends past it.
  EXPECT_EQ(platform::GetTickCount(), 5201u);

  // Nothing arrives: the whole wait, no double click.
  r = platform::PumpMessagesFor(100);
  EXPECT_FALSE(r.doubleClick);
  EXPECT_EQ(platform::GetTickCount(), 5302u);
}

// Both messages fall due at 1030, in queue order. Under PumpUntil::DoubleClick the pump stops
// right after the double click, 30 ms in, and the button-up stays queued. The ButtonUp wait then
// takes it at once, leaving the clock at 1030.
TEST(Pump, StopsRightAfterTheAwaitedMessageAndLeavesLaterOnesQueued) {
  platform::FakeClock clock(1000);
  platform::ScopedClock useClock(clock);
  ScriptedServices s;
  platform::ScopedServices use(s);
  s.QueueMessage(1030, WM_LBUTTONDBLCLK);
  s.QueueMessage(1030, WM_LBUTTONUP);  // due at once, but after the double click

  platform::PumpResult r = platform::PumpMessagesFor(100, platform::PumpUntil::DoubleClick);
  EXPECT_TRUE(r.doubleClick);
  EXPECT_FALSE(r.buttonUp);
  EXPECT_EQ(platform::GetTickCount(), 1030u);
  EXPECT_EQ(s.PendingMessages(), 1u);

  r = platform::PumpMessagesFor(300, platform::PumpUntil::ButtonUp);
  EXPECT_TRUE(r.buttonUp);
  EXPECT_EQ(platform::GetTickCount(), 1030u);

  // Due after the end of the wait: stays queued.
  s.QueueMessage(1030 + 102, WM_LBUTTONDBLCLK);
  // This wait starts at 1030 and pumps up to 1130, ending at 1131, so a message due at 1132 is
  // never dispatched.
  r = platform::PumpMessagesFor(100, platform::PumpUntil::DoubleClick);
  EXPECT_FALSE(r.doubleClick);
  EXPECT_EQ(s.PendingMessages(), 1u);
}

// A start of 0xFFFFFFF0 plus 40 wraps to 0x18, yet the message is still seen as due within the
// wait. The full wait of 101 sleeps is still taken, so the wrap neither ends the wait early nor
// stretches it.
TEST(Pump, TickCountWrapping) {
  platform::FakeClock clock(0xFFFFFFF0u);
  platform::ScopedClock useClock(clock);
  ScriptedServices s;
  platform::ScopedServices use(s);
  s.QueueMessage(0xFFFFFFF0u + 40, WM_LBUTTONDBLCLK);  // wraps past zero
  platform::PumpResult r = platform::PumpMessagesFor(100);
  EXPECT_TRUE(r.doubleClick);
  EXPECT_EQ(clock.SleepCount(), 101u);
}

// Registering the same window twice counts once, so Left reaches two windows; RaiseDeviceChange
// returns the number of windows it posted to. Left maps to DBT_DEVICEREMOVECOMPLETE and Arrived to
// DBT_DEVICEARRIVAL. The posts are two for Left and one Arrived for Window(2), three in all.
TEST(DeviceChange, RaisedNoticeReachesEveryRegisteredWindow) {
  RecordingSink sink;
  platform::RegisterDeviceNotification(Window(1));
  platform::RegisterDeviceNotification(Window(2));
  platform::RegisterDeviceNotification(Window(2));  // twice is once
  EXPECT_NE(platform::DeviceMonitorMode(), "");
  EXPECT_EQ(platform::RaiseDeviceChange(platform::DeviceEvent::Left), 2);
  platform::UnregisterDeviceNotification(Window(1));
  EXPECT_EQ(platform::RaiseDeviceChange(platform::DeviceEvent::Arrived), 1);
  platform::UnregisterDeviceNotification(Window(2));
  EXPECT_EQ(platform::DeviceMonitorMode(), "");  // the monitor has stopped
  EXPECT_EQ(platform::RaiseDeviceChange(platform::DeviceEvent::Arrived), 0);

  auto posts = sink.Posts();
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[0].msg, WM_DEVICECHANGE);
  EXPECT_EQ(posts[0].wParam, DBT_DEVICEREMOVECOMPLETE);
  EXPECT_EQ(posts[2].hwnd, Window(2));
  EXPECT_EQ(posts[2].wParam, DBT_DEVICEARRIVAL);
}

// A keyboard with three interfaces arrives in the watched folder `dir`,
// then leaves: after the `before` notices already posted, one notice each
// way reaches Window(9).
void ExpectOneNoticeEachWay(const std::string& dir, RecordingSink& sink, std::size_t before,
                            const std::vector<std::string>& interfaces) {
  // Polls the sink every 50 ms, for at most 100 tries (5 s), until n new posts have arrived. It
  // returns how many came, so a slow monitor shows up as a wrong count and not as a hang.
  auto waitFor = [&](std::size_t n) {
    for (int i = 0; i < 100 && sink.Posts().size() < before + n; ++i) usleep(50 * 1000);
    return sink.Posts().size() - before;
  };
  // All interfaces are created before any waiting, so the monitor sees them as a single plug and
  // posts one arrival. Removing them all together then yields one departure.
  for (const std::string& name : interfaces) std::ofstream(dir + "/" + name) << "";
  EXPECT_EQ(waitFor(1), 1u);
  for (const std::string& name : interfaces) std::remove((dir + "/" + name).c_str());
  EXPECT_EQ(waitFor(2), 2u);
  auto posts = sink.Posts();
  ASSERT_EQ(posts.size(), before + 2);
  EXPECT_EQ(posts[before].wParam, DBT_DEVICEARRIVAL);
  EXPECT_EQ(posts[before + 1].wParam, DBT_DEVICEREMOVECOMPLETE);
  EXPECT_EQ(posts[before + 1].hwnd, Window(9));
}

// A scratch folder the monitor watches for Window(9) as `use` tells it; its
// path, empty when none could be made.
std::string WatchScratchFolder(void (*use)(const std::string&)) {
  // mkdtemp fills in the XXXXXX in place. `use` runs before the registration, so the monitor
  // starts out on the scratch folder.
  char tmpl[] = "/tmp/korvane-hidraw-XXXXXX";
  if (!mkdtemp(tmpl)) return {};
  use(tmpl);
  platform::RegisterDeviceNotification(Window(9));
  return tmpl;
}

// A folder set through SetDeviceMonitorFolder is polled, which shows as mode "poll". Afterwards
// the window is unregistered and the folder cleared before the directory is removed.
TEST(DeviceChange, MonitorMergesTheInterfacesOfOnePlugIntoOneNotice) {
  RecordingSink sink;
  const std::string dir = WatchScratchFolder(platform::SetDeviceMonitorFolder);
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(platform::DeviceMonitorMode(), "poll");
  ExpectOneNoticeEachWay(dir, sink, 0, {"hidraw3", "hidraw4", "hidraw5"});
  platform::UnregisterDeviceNotification(Window(9));
  platform::SetDeviceMonitorFolder("");
  rmdir(dir.c_str());
}

// A node folder is watched, which shows as mode "nodes". "loop7" and a bare "hidraw" with no
// number are not hidraw nodes, so after 600 ms nothing has been posted. "hidraw12", with two
// digits, does count.
TEST(DeviceChange, NodeWatchSeesAPlugAndAnUnplugOfHidrawNodesOnly) {
  RecordingSink sink;
  const std::string dir = WatchScratchFolder(platform::SetDeviceNodeFolder);
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(platform::DeviceMonitorMode(), "nodes");
  // Other nodes come and go in the same folder: no news.
  std::ofstream(dir + "/loop7") << "";
  std::ofstream(dir + "/hidraw") << "";
  usleep(600 * 1000);
  EXPECT_EQ(sink.Posts().size(), 0u);
  ExpectOneNoticeEachWay(dir, sink, sink.Posts().size(), {"hidraw3", "hidraw4", "hidraw12"});
  platform::UnregisterDeviceNotification(Window(9));
  platform::SetDeviceNodeFolder("");
  std::remove((dir + "/loop7").c_str());
  std::remove((dir + "/hidraw").c_str());
  rmdir(dir.c_str());
}

// A /dev of plain tmpfs is a container's, filled once by its maker: no plug
// changes it, so the hidraw folder is polled there. Mounting needs root.
TEST(DeviceChange, NodeFolderOfPlainTmpfsIsPolledInstead) {
  // The check runs in a forked child. Exit code 77 means no private mount namespace could be had,
  // and the test is skipped. _exit keeps the child from running the parent's test teardown.
  // Remounting "/" as private and recursive keeps the tmpfs mount from reaching the parent, which
  // removes the folder once the child is done.
  char tmpl[] = "/tmp/korvane-dev-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  // In a child with a mount namespace of its own: the mount goes with it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
    platform::SetDeviceNodeFolder(tmpl);
    platform::RegisterDeviceNotification(Window(3));
    const bool watched = platform::DeviceMonitorMode() == "nodes";
    platform::UnregisterDeviceNotification(Window(3));
    if (mount("tmpfs", tmpl, "tmpfs", 0, nullptr) != 0) _exit(77);
    platform::RegisterDeviceNotification(Window(3));
    const bool polled = platform::DeviceMonitorMode() == "poll";
    platform::UnregisterDeviceNotification(Window(3));
    _exit(watched && polled ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  rmdir(tmpl);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace of its own (root only)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a folder of its own is watched, a tmpfs mount polled";
}

// inotify records as the kernel lays them out: the name padded with zeros to
// `len` (or, for a damaged record, to `written`).
std::string Record(std::uint32_t mask, const std::string& name, std::uint32_t len, std::size_t written = ~0u) {
  // The header carries watch descriptor 1. The name is cut or zero-padded to min(len, written);
  // the default `written` leaves the full `len`, while a smaller one gives a record whose header
  // claims more bytes than it carries.
  inotify_event head{};
  head.wd = 1;
  head.mask = mask;
  head.len = len;
  std::string bytes(reinterpret_cast<const char*>(&head), sizeof head);
  std::string padded = name;
  padded.resize(std::min<std::size_t>(len, written), '\0');
  return bytes + padded;
}

// Only names made of "hidraw" followed by digits alone count, and only for files: IN_ISDIR entries
// are ignored. A name that fills its whole length with no zero after it is still read. A queue
// overflow is reported as one departure. A record cut short by the buffer end is skipped while the
// records before it are kept. Fewer bytes than one header give nothing, and so does a length
// reaching past the end.
TEST(DeviceChange, NodeChangesAreTheHidrawNodesOnlyAndReadWithinTheBuffer) {
  using platform::DeviceEvent;
  const DeviceEvent in = DeviceEvent::Arrived, out = DeviceEvent::Left;
  struct Case {
    const char* what;
    std::string records;
    std::vector<DeviceEvent> expected;
  };
  const std::string plug = Record(IN_CREATE, "hidraw3", 16);
  const Case cases[] = {
      {"made", plug, {in}},
      {"removed", Record(IN_DELETE, "hidraw3", 16), {out}},
      {"moved in and out", Record(IN_MOVED_TO, "hidraw0", 8) + Record(IN_MOVED_FROM, "hidraw63", 16), {in, out}},
      {"other nodes", Record(IN_CREATE, "loop7", 16) + Record(IN_CREATE, "hidraw", 16) +
                          Record(IN_CREATE, "hidraw3x", 16) + Record(IN_CREATE, "xhidraw3", 16), {}},
      {"a folder of that name", Record(IN_CREATE | IN_ISDIR, "hidraw3", 16), {}},
      {"a name the length fills without a zero", Record(IN_CREATE, "hidraw12", 8), {in}},
      {"lost records", Record(IN_Q_OVERFLOW, "", 0), {out}},
      {"a name longer than the buffer", plug + Record(IN_DELETE, "hidraw3", 16).substr(0, sizeof(inotify_event) + 4),
       {in}},
      {"less than a record", plug.substr(0, sizeof(inotify_event) - 1), {}},
      {"a length past the end", Record(IN_CREATE, "hidraw3", 0xFFFFFFF0u, 16), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::HidrawNodeChanges(c.records.data(), c.records.size()), c.expected) << c.what;
  }
}

// The first Scan takes the folder's contents as its baseline and reports nothing. Each later Scan
// reports the changes since the previous one: two new nodes give two Arrived, one removal gives
// one Left, and no change gives nothing. Once the folder is gone, the two nodes still known are
// reported as leaving.
TEST(DeviceChange, PollerSeesArrivalsAndDepartures) {
  char tmpl[] = "/tmp/korvane-hidraw-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  auto touch = [&](const char* name) { std::ofstream(dir + "/" + name) << ""; };
  touch("hidraw0");
  platform::HidrawPoller poller(dir);
  EXPECT_TRUE(poller.Scan().empty());  // what is there at start is no news
  touch("hidraw1");
  touch("hidraw2");
  EXPECT_EQ(poller.Scan(), (std::vector<platform::DeviceEvent>{platform::DeviceEvent::Arrived,
                                                               platform::DeviceEvent::Arrived}));
  std::remove((dir + "/hidraw0").c_str());
  EXPECT_EQ(poller.Scan(), (std::vector<platform::DeviceEvent>{platform::DeviceEvent::Left}));
  EXPECT_TRUE(poller.Scan().empty());
  std::remove((dir + "/hidraw1").c_str());
  std::remove((dir + "/hidraw2").c_str());
  rmdir(dir.c_str());
  // A folder that is gone lists as empty.
  EXPECT_EQ(poller.Scan(), (std::vector<platform::DeviceEvent>{platform::DeviceEvent::Left,
                                                               platform::DeviceEvent::Left}));
}

}  // namespace
