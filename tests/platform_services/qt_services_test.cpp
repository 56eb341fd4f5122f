// The real services on Qt's offscreen platform: each dialog is found among
// the top-level widgets once it shows, answered as a user would, and the
// result checked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/environment.h"
#include "platform/services/dialogs.h"
#include "platform/services/menu.h"
#include "platform/services/pump.h"
#include "platform/services/qt/qt_services.h"
#include "platform/services/shell.h"
#include "platform/services/tray.h"
#include "platform/testing/harness.h"
#include "platform/testing/recording_sink.h"
#include "platform/window.h"
#include "tests/platform/stand_in_opener.h"
#include "tests/platform/wait_until.h"

namespace {

using platform::qt::QtServices;

class QtServicesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "platform_services_qt_tests";
    static char* argv[] = {name, nullptr};
    // Qt's dialogs keep their own settings; keep them out of the user's home.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override { platform::SetServices(&services_); }
  void TearDown() override { platform::SetServices(nullptr); }

  // Runs act on the first visible top-level widget of type T once it shows
  // (polling from the dialog's own event loop); gives up after 5 s by
  // closing every dialog, so a failing test cannot hang.
  template <class T>
  void WhenShown(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, act] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
          timer->stop();
          timer->deleteLater();
          delete waited;
          act(t);
          return;
        }
      }
      if (++*waited > 500) {
        ADD_FAILURE() << "the dialog never showed";
        timer->stop();
        timer->deleteLater();
        delete waited;
        for (QWidget* w : QApplication::topLevelWidgets()) {
          if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        }
      }
    });
    timer->start(10);
  }

  QtServices services_;
};

TEST_F(QtServicesTest, MessageBoxShowsTextCaptionButtonsAndReturnsTheClick) {
  QString seenText, seenTitle;
  int buttons = 0;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    seenText = box->text();
    seenTitle = box->windowTitle();
    buttons = static_cast<int>(box->buttons().size());
    icon = box->icon();
    box->button(QMessageBox::No)->click();
  });
  int result = platform::MessageBox(nullptr, u"Configuration don't be writted,\r\ncontinue to exit?", u"Korvane",
                                    MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(result, IDNO);
  EXPECT_EQ(seenText, QStringLiteral("Configuration don't be writted,\ncontinue to exit?"));
  EXPECT_EQ(seenTitle, QStringLiteral("Korvane"));
  EXPECT_EQ(buttons, 2);
  EXPECT_EQ(icon, QMessageBox::Question);

  WhenShown<QMessageBox>([&](QMessageBox* box) {
    seenTitle = box->windowTitle();
    icon = box->icon();
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(platform::AppMessageBox(u"<b>OK!</b>"), IDOK);
  EXPECT_EQ(seenTitle, QStringLiteral("platform_services_qt_tests"));
  EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST_F(QtServicesTest, YesNoBoxClosedWithEscapeAnswersNo) {
  WhenShown<QMessageBox>([](QMessageBox* box) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &esc);
  });
  EXPECT_EQ(platform::MessageBox(nullptr, u"Save configuration file of key?", u"Korvane", MB_YESNO), IDNO);
}

TEST_F(QtServicesTest, QuittingEndsOpenDialogsWithTheirDefaultAnswer) {
  // The program quits (its keyboard is gone) while a box is up.
  WhenShown<QMessageBox>([](QMessageBox*) { platform::QuitAll(); });
  EXPECT_EQ(platform::MessageBox(nullptr, u"Save configuration file of key?", u"Korvane", MB_YESNO), IDNO);
  // Once quitting, no dialog opens at all.
  platform::ColorDialog colour(RGB(1, 1, 1), CC_RGBINIT);
  EXPECT_EQ(colour.DoModal(), IDCANCEL);
  platform::FileDialog open(true, u"pro", u"", OFN_HIDEREADONLY, u"pro(*.pro)|*.pro||");
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  EXPECT_EQ(platform::PopupMenu().Append(1, u"x").Track({0, 0}, nullptr, TPM_RETURNCMD), 0u);
  platform::ResetQuit();
}

TEST_F(QtServicesTest, NameFiltersFromTheProgramsFilterText) {
  auto filters = platform::ParseFileFilter(u"pro(*.pro)|*.pro|All Files(*.*)|*.*||");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(platform::qt::QtNameFilter(filters[0]), QStringLiteral("pro (*.pro)"));
  EXPECT_EQ(platform::qt::QtNameFilter(filters[1]), QStringLiteral("All Files (*)"));
  auto pictures = platform::ParseFileFilter(u"Pictures|*.bmp;*.png|");
  EXPECT_EQ(platform::qt::QtNameFilter(pictures[0]), QStringLiteral("Pictures (*.bmp *.png)"));
}

TEST_F(QtServicesTest, SaveDialogAddsTheDefaultExtensionToTheTypedPath) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString typed = dir.filePath(QStringLiteral("My Keys"));
  QStringList nameFilters;
  WhenShown<QFileDialog>([&](QFileDialog* dlg) {
    nameFilters = dlg->nameFilters();
    auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(typed);
    QMetaObject::invokeMethod(dlg, "accept");
  });
  platform::FileDialog save(false, u"pro", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                            u"pro(*.pro)|*.pro|All Files(*.*)|*.*||");
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(platform::qt::ToQString(save.GetPathName()), typed + QStringLiteral(".pro"));
  EXPECT_EQ(save.GetFileTitle(), u"My Keys");
  EXPECT_EQ(nameFilters, (QStringList{QStringLiteral("pro (*.pro)"), QStringLiteral("All Files (*)")}));
}

TEST_F(QtServicesTest, SaveDialogAsksBeforeOverwriting) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString existing = dir.filePath(QStringLiteral("old.pro"));
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  bool asked = false;
  WhenShown<QFileDialog>([&](QFileDialog* dlg) {
    // The confirmation comes up inside accept(): answer it Yes.
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      asked = true;
      box->button(QMessageBox::Yes)->click();
    });
    dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(existing);
    QMetaObject::invokeMethod(dlg, "accept");
  });
  platform::FileDialog save(false, u"pro", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"pro(*.pro)|*.pro||");
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_TRUE(asked);
  EXPECT_EQ(platform::qt::ToQString(save.GetPathName()), existing);
}

// The dialog starts in the folder given; where that is gone or shut, in
// the documents folder the user's user-dirs.dirs names; else at home. Read
// from the dialog as it shows.
TEST_F(QtServicesTest, FileDialogStartsInTheFolderGivenElseInTheDocumentsElseAtHome) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString home = dir.filePath(QStringLiteral("home"));
  const QString given = dir.filePath(QStringLiteral("home/Keys for games"));
  const QString documents = dir.filePath(QStringLiteral("home/Docs"));
  const QString config = dir.filePath(QStringLiteral("config"));
  for (const QString& folder : {given, documents, config}) ASSERT_TRUE(QDir().mkpath(folder));
  const QByteArray oldHome = qgetenv("HOME");
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home.toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
  {
    QFile userDirs(config + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(userDirs.open(QIODevice::WriteOnly));
    userDirs.write("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  }
  struct Case {
    const char* name;
    QString folder;  // given
    QString startsIn;
    std::function<void()> before;
  };
  const Case cases[] = {
      {"the folder given", given, given, [] {}},
      {"a folder gone: the documents", dir.filePath(QStringLiteral("gone")), documents, [] {}},
      {"none given: the documents", QString(), documents, [] {}},
      {"no documents folder: home", QString(), home, [&] { QDir(documents).removeRecursively(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    QString shown;
    WhenShown<QFileDialog>([&](QFileDialog* dlg) {
      shown = dlg->directory().absolutePath();
      dlg->reject();
    });
    platform::FileDialog open(true, u"pro", u"", OFN_HIDEREADONLY, u"pro(*.pro)|*.pro||");
    open.StartIn(c.folder.toStdString());
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, c.startsIn);
  }
  qputenv("HOME", oldHome);
  qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(QtServicesTest, OpenDialogCancelled) {
  WhenShown<QFileDialog>([](QFileDialog* dlg) { dlg->reject(); });
  platform::FileDialog open(true, u"bin", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"bin(*.bin)|*.bin");
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  EXPECT_EQ(open.GetPathName(), u"");
}

TEST_F(QtServicesTest, ColourDialogStartsAtTheInitialColourAndKeepsCustomColours) {
  QColor seen;
  WhenShown<QColorDialog>([&](QColorDialog* dlg) {
    seen = dlg->currentColor();
    QColorDialog::setCustomColor(3, QColor(9, 8, 7));
    dlg->setCurrentColor(QColor(200, 100, 50));
    QMetaObject::invokeMethod(dlg, "accept");
  });
  platform::ColorDialog dlg;
  dlg.Flags() |= CC_RGBINIT | CC_FULLOPEN;
  dlg.SetInitialColor(RGB(1, 2, 3));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(seen, QColor(1, 2, 3));
  EXPECT_EQ(dlg.GetColor(), RGB(200, 100, 50));
  EXPECT_EQ(platform::GetCustomColors()[3], RGB(9, 8, 7));

  // Cancelled: the initial colour stays; the custom colours come back into
  // the next dialog.
  QColor custom3;
  WhenShown<QColorDialog>([&](QColorDialog* d) {
    custom3 = QColorDialog::customColor(3);
    d->reject();
  });
  platform::ColorDialog again(RGB(5, 5, 5), CC_RGBINIT);
  QColorDialog::setCustomColor(3, Qt::white);  // someone else's change is undone
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  EXPECT_EQ(again.GetColor(), RGB(5, 5, 5));
  EXPECT_EQ(custom3, QColor(9, 8, 7));
}

TEST_F(QtServicesTest, PopupMenuEntryChosenWithTheKeyboard) {
  QStringList texts;
  WhenShown<QMenu>([&](QMenu* menu) {
    for (QAction* a : menu->actions()) texts << a->text();
    menu->setActiveAction(menu->actions().at(0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(menu, &enter);
  });
  platform::PopupMenu menu;
  menu.Append(IDCANCEL, u"关闭").AppendSeparator().AppendSubmenu(u"More", platform::PopupMenu().Append(7, u"x"));
  EXPECT_EQ(menu.Track({20, 20}, nullptr, TPM_RETURNCMD), static_cast<UINT>(IDCANCEL));
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[0], QStringLiteral("关闭"));
  EXPECT_EQ(texts[2], QStringLiteral("More"));
}

TEST_F(QtServicesTest, WithoutADesktopTrayTheIconIsRefused) {
  // The offscreen platform has no tray: the caller minimises instead.
  EXPECT_FALSE(platform::TrayAvailable());
  platform::TrayIconData nid{reinterpret_cast<HWND>(1), 128, WM_TRAY_NOTIFY, u"Korvane"};
  EXPECT_FALSE(platform::TrayAdd(nid));
  EXPECT_FALSE(platform::TrayRemove(nid));
}

TEST_F(QtServicesTest, OpeningAMissingFileFailsQuietly) {
  EXPECT_FALSE(platform::ShellOpen(u"/nonexistent/manual/index.html"));
}

// The opener's own result counts, not whether it started: xdg-open ends
// with 3 where no program takes the file (no web browser), and that is a
// failure the window hears of; it hears it from a worker, never waiting.
TEST_F(QtServicesTest, AFileOpensOnlyWhenTheOpenerSaysItDid) {
  openertest::StandInOpener opener;
  const std::string page = opener.Page();
  const std::u16string page16 = QString::fromStdString(page).toStdU16String();
  const std::string url = QUrl::fromLocalFile(QString::fromStdString(page)).toString(QUrl::FullyEncoded).toStdString();
  const HWND window = reinterpret_cast<HWND>(0x1234);
  constexpr UINT kOpened = WM_USER + 7;
  const struct {
    const char* name;
    int status;  // -1: no opener on PATH
    bool opened;
  } cases[] = {
      {"a viewer took it", 0, true},
      {"no viewer for the type", 3, false},
      {"the opener failed", 4, false},
      {"no opener at all", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    opener.Install(c.status);
    EXPECT_EQ(platform::ShellOpen(page16), c.opened);
    EXPECT_EQ(opener.Given(), c.status >= 0 ? url : std::string());

    opener.Install(c.status);
    platform::testing::RecordingSink sink;
    {
      platform::ShellOpening opening;
      opening.Open(window, kOpened, page16);
      EXPECT_TRUE(platform::testing::WaitWithoutEvents([&] { return opening.Running() == 0; }));
    }
    const auto posts = sink.Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].hwnd, window);
    EXPECT_EQ(posts[0].msg, kOpened);
    EXPECT_EQ(posts[0].wParam, c.opened ? 1u : 0u);
  }
  // A missing file never reaches the opener.
  opener.Install(0);
  EXPECT_FALSE(platform::ShellOpen(page16 + u".gone"));
  EXPECT_EQ(opener.Given(), "");
}

// An opener that runs on (as xdg-open does while the browser it started is
// open) is no longer waited for once its window goes: the stop ends the
// wait at once, joins the worker and tells the window nothing.
TEST_F(QtServicesTest, AnOpenerStillRunningIsLetGoWhenItsWindowGoes) {
  openertest::StandInOpener opener;
  const std::u16string page = QString::fromStdString(opener.Page()).toStdU16String();
  const HWND window = reinterpret_cast<HWND>(0x1234);
  opener.InstallLasting(60);
  platform::testing::RecordingSink sink;
  platform::ShellOpening opening;
  opening.Open(window, WM_USER + 7, page);
  ASSERT_TRUE(platform::testing::WaitWithoutEvents([&] { return !opener.Given().empty(); }));
  EXPECT_EQ(opening.Running(), 1);
  QElapsedTimer stopping;
  stopping.start();
  opening.Stop();
  EXPECT_LT(stopping.elapsed(), 10000);
  EXPECT_EQ(opening.Running(), 0);
  EXPECT_TRUE(sink.Posts().empty());
  // It opens again afterwards.
  opener.Install(0);
  opening.Open(window, WM_USER + 7, page);
  ASSERT_TRUE(platform::testing::WaitWithoutEvents([&] { return opening.Running() == 0; }));
  ASSERT_EQ(sink.Posts().size(), 1u);
  EXPECT_EQ(sink.Posts()[0].wParam, 1u);
}

// The threads of this process, by id.
std::set<std::string> Threads() {
  std::set<std::string> ids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    ids.insert(entry.path().filename().string());
  }
  return ids;
}

// How often the thread `id` of this process went to sleep of its own
// accord (each wait it woke from); -1 when it cannot be read.
long Sleeps(const std::string& id) {
  std::ifstream status("/proc/self/task/" + id + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("voluntary_ctxt_switches:")) return std::stol(line.substr(24));
  }
  return -1;
}

// The worker sleeps on the opener's process itself for as long as it runs
// (as xdg-open may for hours, while the browser it started is open): it
// does not wake to look at it again and again.
TEST_F(QtServicesTest, TheWorkerSleepsUntilTheOpenerEnds) {
  const int process = static_cast<int>(::syscall(SYS_pidfd_open, ::getpid(), 0));
  if (process < 0) GTEST_SKIP() << "no pidfd_open here (Linux 5.3): the worker looks at the opener now and then";
  ::close(process);
  openertest::StandInOpener opener;
  opener.InstallLasting(60);
  platform::testing::RecordingSink sink;
  platform::ShellOpening opening;
  const std::set<std::string> before = Threads();
  opening.Open(reinterpret_cast<HWND>(0x1234), WM_USER + 7, QString::fromStdString(opener.Page()).toStdU16String());
  ASSERT_TRUE(platform::testing::WaitWithoutEvents([&] { return opener.Lasting().size() == 1; }));
  std::vector<std::string> started;
  std::ranges::set_difference(Threads(), before, std::back_inserter(started));
  ASSERT_EQ(started.size(), 1u) << "not one worker";
  const long first = Sleeps(started[0]);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long then = Sleeps(started[0]);
  ASSERT_GE(first, 0);
  // Looking every 20 ms wakes it some 50 times a second.
  EXPECT_LT(then - first, 5) << "the worker woke while the opener ran";
  EXPECT_EQ(opening.Running(), 1);
}

// One opener at a time for a window: a file opened again while the first
// opener still runs lets that one go (killed and waited for, telling the
// window nothing), and the window hears from the new one alone.
TEST_F(QtServicesTest, OneOpenerAtATime) {
  openertest::StandInOpener opener;
  const std::u16string page = QString::fromStdString(opener.Page()).toStdU16String();
  const HWND window = reinterpret_cast<HWND>(0x1234);
  opener.InstallLasting(60);
  platform::testing::RecordingSink sink;
  platform::ShellOpening opening;
  opening.Open(window, WM_USER + 7, page);
  ASSERT_TRUE(platform::testing::WaitWithoutEvents([&] { return opener.Lasting().size() == 1; }));
  opening.Open(window, WM_USER + 7, page);
  ASSERT_TRUE(platform::testing::WaitWithoutEvents([&] { return opener.Lasting().size() == 2; }));
  const std::vector<pid_t> lasting = opener.Lasting();
  EXPECT_NE(::kill(lasting[0], 0), 0) << "the first opener still runs";
  EXPECT_EQ(::kill(lasting[1], 0), 0) << "the second opener is gone";
  EXPECT_EQ(opening.Running(), 1);
  EXPECT_TRUE(sink.Posts().empty());
  opener.Install(0);
  opening.Open(window, WM_USER + 7, page);
  ASSERT_TRUE(platform::testing::WaitWithoutEvents([&] { return opening.Running() == 0; }));
  EXPECT_NE(::kill(lasting[1], 0), 0) << "the second opener still runs";
  ASSERT_EQ(sink.Posts().size(), 1u);
  EXPECT_EQ(sink.Posts()[0].wParam, 1u);
}

// The opener's worker starts it with a copy of the environment taken under
// the environment's lock, so never while the window's thread changes it
// (the activation token goes in and out): held, the opener waits.
TEST_F(QtServicesTest, TheOpenerStartsOnlyWhileTheEnvironmentIsNotBeingChanged) {
  openertest::StandInOpener opener;
  opener.Install(0);
  platform::testing::RecordingSink sink;
  platform::ShellOpening opening;
  {
    std::lock_guard<std::mutex> changing(platform::EnvironmentLock());
    opening.Open(reinterpret_cast<HWND>(0x1234), WM_USER + 7, QString::fromStdString(opener.Page()).toStdU16String());
    EXPECT_TRUE(testwait::HoldsFor([&] { return opener.Given().empty(); }, std::chrono::milliseconds(500)))
        << "the opener started while the environment was being changed";
  }
  ASSERT_TRUE(platform::testing::WaitWithoutEvents([&] { return opening.Running() == 0; }));
  EXPECT_FALSE(opener.Given().empty());
  ASSERT_EQ(sink.Posts().size(), 1u);
  EXPECT_EQ(sink.Posts()[0].wParam, 1u);
}

TEST_F(QtServicesTest, PumpDispatchesPendingEventsAndSeesTheDoubleClick) {
  platform::FakeClock clock;
  platform::ScopedClock useClock(clock);
  QWidget target;
  int seen = 0;
  struct Counter : QObject {
    int* n;
    explicit Counter(int* c) : n(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::MouseButtonDblClick) ++*n;
      return false;
    }
  } counter(&seen);
  target.installEventFilter(&counter);
  QPointF p(5, 5);
  QCoreApplication::postEvent(&target, new QMouseEvent(QEvent::MouseButtonDblClick, p, p, p, Qt::LeftButton,
                                                       Qt::LeftButton, Qt::NoModifier));
  platform::PumpResult r = platform::PumpMessagesFor(100, platform::PumpUntil::DoubleClick);
  EXPECT_TRUE(r.doubleClick);
  EXPECT_EQ(seen, 1);
  EXPECT_LT(clock.SleepCount(), 5u);  // stopped right after it

  r = platform::PumpMessagesFor(100);
  EXPECT_FALSE(r.doubleClick);
}

// A handler's wait ends as soon as the program begins to end, and says so.
TEST_F(QtServicesTest, PumpStopsAtOnceWhenTheProgramQuits) {
  platform::FakeClock clock;
  platform::ScopedClock useClock(clock);
  platform::QuitAll();
  const platform::PumpResult r = platform::PumpMessagesFor(100, platform::PumpUntil::DoubleClick);
  platform::ResetQuit();
  EXPECT_TRUE(r.quit);
  EXPECT_FALSE(r.doubleClick);
  EXPECT_EQ(clock.SleepCount(), 0u);
  EXPECT_FALSE(platform::PumpMessagesFor(2).quit);
}

}  // namespace
