// Recording under a Wayland compositor, natively: a headless sway of the
// test's own whose Super+Return runs a command of the test's (it makes a
// file), keys as from a keyboard of its seat (korvane_wayland_keys, on evdev
// key codes). What the compositor did is what the file says; what the
// program asked of it is what the client library logs (WAYLAND_DEBUG). On
// the same sway, the program's windows hiding as the compositor answers a
// frame, told by the same log. The
// test program's one application runs on that sway, never the caller's
// desktop. Skipped, saying why, where sway, the toolkit's Wayland platform
// or the test's key client is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/core/app_data.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "platform/core/hook.h"
#include "platform/core/vkeys.h"
#include "platform/services/dialogs.h"
#include "platform/services/menu.h"
#include "platform/services/qt/qt_services.h"
#include "platform/services/tooltip.h"
#include "tests/keymap/key_map_fixture.h"
#include "tests/program/own_sway.h"
#include "tests/program/process.h"

namespace {

namespace fs = std::filesystem;
namespace t = platform::testing;
using Items = std::vector<std::u16string>;

// The file the test's own binding makes, in sway's folder.
constexpr char kBoundFile[] = "bound";
constexpr char kBinding[] = "bindsym Mod4+Return exec touch bound\n";
// Evdev key codes: the left Windows key, Return, Z.
constexpr int kKeyLeftMeta = 125;
constexpr int kKeyEnter = 28;
constexpr int kKeyZ = 44;
// How long the binding is watched where it must not run.
constexpr std::chrono::milliseconds kBindingWatch{700};
constexpr int kWaitLimitMs = 10000;

// The client library's log of what the program says to the compositor about
// shortcuts and frames: its standard error goes through a pipe, whose lines
// of the log are kept when they name the protocol or are about a frame or a
// surface's end, and dropped otherwise; the rest goes on to the test's own
// standard error.
class WaylandLog {
 public:
  // Before the toolkit connects: the library reads WAYLAND_DEBUG then.
  void Start() {
    int ends[2];
    if (::pipe(ends) != 0) return;
    original_ = ::dup(STDERR_FILENO);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[1]);
    ::setenv("WAYLAND_DEBUG", "client", 1);
    std::thread([this, in = ends[0], original = original_] { Read(in, original); }).detach();
  }
  // Standard error is the test's own again: what is written at the very
  // end (a sanitizer's report) goes there whole.
  void Stop() {
    if (original_ >= 0) ::dup2(original_, STDERR_FILENO);
  }

  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  // A surface's frame asked, a frame answered, a surface destroyed.
  static bool IsFrameLine(const std::string& line) {
    return line.find(".frame(new id wl_callback@") != std::string::npos ||
           (line.find("wl_callback@") != std::string::npos && line.find(".done(") != std::string::npos) ||
           (line.find("wl_surface@") != std::string::npos && line.find(".destroy()") != std::string::npos);
  }

  void Read(int in, int original) {
    std::string pending;
    char chunk[4096];
    for (ssize_t n; (n = ::read(in, chunk, sizeof chunk)) > 0;) {
      pending.append(chunk, static_cast<std::size_t>(n));
      for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
        const std::string line = pending.substr(0, end);
        if (!line.starts_with("[")) {
          (void)!::write(original, (line + "\n").data(), line.size() + 1);
        } else if (line.find("zwp_keyboard_shortcuts_inhibit") != std::string::npos || IsFrameLine(line)) {
          std::lock_guard<std::mutex> lock(mutex_);
          lines_.push_back(line);
        }
      }
    }
  }

  int original_ = -1;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// The sway, the log and why the tests cannot run, made before the first
// test's application and kept for the test program.
struct Desktop {
  std::unique_ptr<programtest::OwnSway> sway;
  programtest::Process keyboard;  // korvane_wayland_keys
  WaylandLog log;
  std::string whyNot;  // skipped
  std::string broken;  // failed: what is there does not work
};

Desktop& TheDesktop() {
  static Desktop desktop;
  return desktop;
}

class OwnSwayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Desktop& d = TheDesktop();
    if (std::string(KORVANE_WAYLAND_KEYS).empty()) {
      d.whyNot = "the test's key client was not built (no libwayland-dev, wayland-protocols or libxkbcommon-dev)";
      return;
    }
    const fs::path plugin = fs::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) / "platforms" /
                            "libqwayland-generic.so";
    if (!fs::exists(plugin)) {
      d.whyNot = "no Wayland platform for the toolkit (scripts/setup.sh installs qt6-wayland)";
      return;
    }
    d.sway = std::make_unique<programtest::OwnSway>(kBinding);
    if (!d.sway->Running()) {
      (d.sway->Missing() ? d.whyNot : d.broken) = d.sway->Why();
      return;
    }
    if (!d.keyboard.Start({KORVANE_WAYLAND_KEYS}, {{"WAYLAND_DISPLAY", d.sway->Display()}}) ||
        !d.keyboard.LineStartingWith("ready")) {
      d.broken = "the test's keyboard never came to sway";
      return;
    }
    d.log.Start();
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    ::setenv("WAYLAND_DISPLAY", d.sway->Display().c_str(), 1);
    ::unsetenv("DISPLAY");
  }
  // The toolkit takes a compositor that goes before it as fatal: the
  // application ends first.
  void TearDown() override {
    t::EndApplication();
    TheDesktop().log.Stop();
  }
};

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new OwnSwayEnvironment);

// The screen, saying when the window system asked it to close.
class ClosingKeyMap : public keymaptest::TestKeyMap {
 public:
  bool closeAsked = false;

 protected:
  void OnClose() override {
    closeAsked = true;
    TestKeyMap::OnClose();
  }
};

// The ways a recording ends.
enum class End { Stop, Cancel, ScreenClosed };

class WaylandRecordTest : public keymaptest::KeyMapTest {
 protected:
  void SetUp() override {
    if (!TheDesktop().whyNot.empty()) GTEST_SKIP() << TheDesktop().whyNot;
    if (!TheDesktop().broken.empty()) FAIL() << TheDesktop().broken;
    theAppData.m_listPredefinedCombo.SetItemText(0, u"c1");
    theAppData.m_listPredefinedMacro.SetItemText(0, u"m1");
    Unbound();
  }
  ~WaylandRecordTest() override { t::HideWaylandGlobals({}); }

  static programtest::OwnSway& Sway() { return *TheDesktop().sway; }
  static bool Until(const std::function<bool()>& done) { return t::PumpUntil(done, kWaitLimitMs); }

  // Presses and releases (+code, -code) as one keyboard of the seat, each
  // handled by the compositor before the next.
  static void Keys(const std::vector<int>& keys) {
    std::string line;
    for (int key : keys) line += (key > 0 ? "+" : "-") + std::to_string(key > 0 ? key : -key) + " ";
    programtest::Process& keyboard = TheDesktop().keyboard;
    keyboard.Write(line + "\n");
    ASSERT_EQ(keyboard.LineStartingWith("done"), "done") << "the keyboard did not take " << line;
  }
  static void SuperReturn() { Keys({kKeyLeftMeta, kKeyEnter, -kKeyEnter, -kKeyLeftMeta}); }

  static fs::path BoundFile() { return fs::path(Sway().Folder()) / kBoundFile; }
  static void Unbound() {
    std::error_code ignored;
    fs::remove(BoundFile(), ignored);
  }
  // Whether the binding ran (waiting for it), and whether it stayed away
  // (watching, with the program's events pumped meanwhile).
  static bool BindingRan() { return Until([] { return fs::exists(BoundFile()); }); }
  static bool BindingStaysAway() {
    return testwait::HoldsFor([] {
      t::Pump();
      return !fs::exists(BoundFile());
    }, kBindingWatch);
  }

  // An inhibitor the program asked for: as the log names it
  // ("zwp_keyboard_shortcuts_inhibitor_v1@N"), and the log line of the ask.
  // The client library gives a destroyed object's number to the next new one, so
  // only what follows the ask is about this one.
  struct Inhibitor {
    std::string name;
    std::size_t asked;
  };
  // The first asked for since log line `from`, once asked.
  static std::optional<Inhibitor> AskedInhibitor(std::size_t from) {
    const std::string marker = ".inhibit_shortcuts(new id ";
    std::optional<Inhibitor> found;
    Until([&] {
      const std::vector<std::string> lines = TheDesktop().log.Lines();
      for (std::size_t i = from; i < lines.size() && !found; ++i) {
        const std::size_t at = lines[i].find(marker);
        if (at == std::string::npos || lines[i].find(" -> ") == std::string::npos) continue;
        const std::size_t start = at + marker.size();
        found = Inhibitor{lines[i].substr(start, lines[i].find_first_of(",)", start) - start), i};
      }
      return found.has_value();
    });
    return found;
  }
  static bool DestroyedNow(const Inhibitor& inhibitor) {
    const std::vector<std::string> lines = TheDesktop().log.Lines();
    return std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(std::min(inhibitor.asked + 1, lines.size())),
                       lines.end(), [&](const std::string& line) {
                         return line.find(" -> " + inhibitor.name + ".destroy()") != std::string::npos;
                       });
  }
  static bool Destroyed(const Inhibitor& inhibitor) { return Until([&] { return DestroyedNow(inhibitor); }); }
  // Requests for an inhibitor since log line `from`.
  static std::size_t AsksSince(std::size_t from) {
    const std::vector<std::string> lines = TheDesktop().log.Lines();
    return static_cast<std::size_t>(std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                                                   lines.end(), [](const std::string& line) {
                                                     return line.find(".inhibit_shortcuts(") != std::string::npos;
                                                   }));
  }
  static std::size_t LogSize() { return TheDesktop().log.Lines().size(); }

  void Click(int id) {
    KeyMapTest::Click(id);
    t::Pump();
  }
  bool Focused() { return Until([&] { return dlg->IsForegroundWindow(); }); }

  // Runs a fresh screen modally, as the program does, with `steps` once it
  // shows; they end the run (a run still going after ten seconds ends).
  int Run(const std::function<void(ClosingKeyMap&)>& steps) {
    auto* screen = new ClosingKeyMap;
    dlg.reset(screen);
    return ScreenTest::RunModal(*dlg, [&] { steps(*screen); });
  }
};

// The keys and the ends of a recording, each kind of recording once.
struct RecordingCase {
  const char* name;
  int page;  // by its tab; 1 holds the single key and the combination
  int choose;  // the item to click first (0: none)
  int record;  // the record button, which also stops
  End end;
};

constexpr RecordingCase kCases[] = {
    {"a combination, ended by its stop", 1, KM_COMBO, KM_RECORD_COMBO, End::Stop},
    {"a macro, ended by Cancel", 2, 0, KM_RECORD_MACRO, End::Cancel},
    {"a single key, ended by closing the screen", 1, 0, KM_RECORD_SINGLE, End::ScreenClosed},
};

// What the recording took of Super+Return.
Items RecordedKeys(keymaptest::TestKeyMap& screen, int record) {
  if (record == KM_RECORD_COMBO) return screen.m_listComboKeys.m_items;
  if (record == KM_RECORD_SINGLE) return {theAppData.GetKeyName(screen.m_nSingleKey, false)};
  Items keys;
  for (const std::u16string& item : screen.m_listMacroEvents.m_items) {
    if (!item.starts_with(u"<")) keys.push_back(item);  // the delays between
  }
  return keys;
}

Items Expected(int record) {
  if (record == KM_RECORD_COMBO) return {u"LWin", u"ENTER"};
  // Each key sets the single key anew: the last stays.
  if (record == KM_RECORD_SINGLE) return {u"ENTER"};
  return {u"LWin Down", u"ENTER Down", u"ENTER UP", u"LWin UP"};
}

TEST_F(WaylandRecordTest, WhileRecordingTheCompositorsShortcutIsRecordedAndAfterItActsAgain) {
  for (const RecordingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Unbound();
    const std::size_t logFrom = LogSize();
    std::optional<Inhibitor> inhibitor;
    const int result = Run([&](ClosingKeyMap& screen) {
      ASSERT_TRUE(Focused()) << "sway never gave the screen the keyboard";
      if (c.page != 1) Click(KM_TAB_FIRST + c.page - 1);
      if (c.choose) Click(c.choose);
      Click(c.record);
      ASSERT_TRUE(platform::IsKeyboardHookInstalled());
      inhibitor = AskedInhibitor(logFrom);
      EXPECT_TRUE(inhibitor) << "no inhibit_shortcuts in the client's log";

      SuperReturn();
      EXPECT_TRUE(Until([&] { return RecordedKeys(screen, c.record) == Expected(c.record); }))
          << "recorded: " << RecordedKeys(screen, c.record).size() << " items";
      EXPECT_TRUE(BindingStaysAway()) << "sway's binding ran while recording";
      EXPECT_FALSE(inhibitor && DestroyedNow(*inhibitor)) << "the inhibitor went while recording";

      switch (c.end) {
        case End::Stop: Click(c.record); break;
        case End::Cancel: Click(KM_CANCEL); break;
        case End::ScreenClosed:
          // The run ends as the screen takes the close.
          Sway().Command("kill");
          EXPECT_TRUE(Until([&] { return screen.closeAsked; })) << "sway's close never reached the screen";
          return;
      }
      EXPECT_FALSE(platform::IsKeyboardHookInstalled());
      EXPECT_TRUE(inhibitor && Destroyed(*inhibitor)) << "the inhibitor outlived the recording";
      SuperReturn();
      EXPECT_TRUE(BindingRan()) << "sway's binding did not run after the recording";
      EXPECT_EQ(RecordedKeys(screen, c.record), Expected(c.record)) << "recorded after its end";
      screen.EndDialog(IDOK);
    });
    if (c.end != End::ScreenClosed) continue;
    EXPECT_EQ(result, IDCANCEL) << "the compositor's close did not end the screen";
    EXPECT_FALSE(platform::IsKeyboardHookInstalled());
    EXPECT_TRUE(inhibitor && Destroyed(*inhibitor)) << "the inhibitor outlived the screen";
    SuperReturn();
    EXPECT_TRUE(BindingRan()) << "sway's binding did not run after the screen closed";
  }
}

// A compositor without the protocol, stood in for by the program's registry
// without its global: the recording takes what comes to the window.
TEST_F(WaylandRecordTest, WithoutTheProtocolTheKeysGivenToTheWindowAreRecorded) {
  t::HideWaylandGlobals({"zwp_keyboard_shortcuts_inhibit_manager_v1"});
  const std::size_t logFrom = LogSize();
  Run([&](ClosingKeyMap& screen) {
    ASSERT_TRUE(Focused());
    Click(KM_COMBO);
    Click(KM_RECORD_COMBO);
    ASSERT_TRUE(platform::IsKeyboardHookInstalled());
    Keys({kKeyZ, -kKeyZ});
    EXPECT_TRUE(Until([&] { return screen.m_listComboKeys.m_items == Items{u"Z"}; }));
    // The compositor's shortcut stays the compositor's, as before.
    SuperReturn();
    EXPECT_TRUE(BindingRan());
    Click(KM_RECORD_COMBO);
    screen.EndDialog(IDOK);
  });
  EXPECT_EQ(AsksSince(logFrom), 0u) << "the program spoke the protocol the compositor does not offer";
}

// The program ending while a hook is installed ends the ask with it, while
// its connection is still open.
LRESULT SwallowKey(int, WPARAM, LPARAM) { return 1; }

TEST_F(WaylandRecordTest, TheProgramsEndEndsTheAsk) {
  const std::size_t logFrom = LogSize();
  ASSERT_TRUE(ShowScreen());
  ASSERT_TRUE(Focused());
  HHOOK hook = platform::SetWindowsHookExW(WH_KEYBOARD_LL, &SwallowKey, reinterpret_cast<HINSTANCE>(0x1000), 0);
  ASSERT_NE(hook, nullptr);
  const std::optional<Inhibitor> inhibitor = AskedInhibitor(logFrom);
  EXPECT_TRUE(inhibitor) << "no inhibit_shortcuts in the client's log";
  dlg.reset();
  t::EndApplication();
  // The log comes through a pipe; no event loop is left to pump.
  EXPECT_TRUE(inhibitor && testwait::WaitUntil([&] { return DestroyedNow(*inhibitor); }, programtest::kPatience))
      << "the inhibitor outlived the application";
  platform::UnhookWindowsHookEx(hook);
}

// ---- Windows hiding as the compositor answers a frame

// The surfaces the program destroyed since log line `from`: how many, how
// many of them had asked for a frame since, and which went while a frame of
// theirs was unanswered (the toolkit and the compositor's answer then race).
struct SurfacesGone {
  int surfaces = 0;
  int painted = 0;
  std::vector<std::string> midFrame;
};

SurfacesGone SurfacesDestroyedSince(std::size_t from) {
  static const std::regex kFrame(R"( -> (wl_surface@\d+)\.frame\(new id (wl_callback@\d+)\))");
  static const std::regex kAnswer(R"(\] (wl_callback@\d+)\.done\()");
  static const std::regex kDestroy(R"( -> (wl_surface@\d+)\.destroy\(\))");
  std::map<std::string, std::vector<std::string>> unanswered;  // by surface
  std::map<std::string, bool> painted;
  SurfacesGone destroyed;
  const std::vector<std::string> lines = TheDesktop().log.Lines();
  for (std::size_t i = from; i < lines.size(); ++i) {
    std::smatch m;
    if (std::regex_search(lines[i], m, kFrame)) {
      unanswered[m[1]].push_back(m[2]);
      painted[m[1]] = true;
    } else if (std::regex_search(lines[i], m, kAnswer)) {
      for (auto& [surface, frames] : unanswered) std::erase(frames, m[1].str());
    } else if (std::regex_search(lines[i], m, kDestroy)) {
      ++destroyed.surfaces;
      if (painted[m[1]]) ++destroyed.painted;
      if (!unanswered[m[1]].empty()) destroyed.midFrame.push_back(m[1]);
      unanswered.erase(m[1]);
      painted.erase(m[1]);
    }
  }
  return destroyed;
}

// How long a window is left to settle once shown: the compositor has
// answered its first frames then.
constexpr int kSettleMs = 100;

// A visible top-level widget of type T that the compositor shows, if any.
template <class T>
T* ExposedTopLevel() {
  T* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* t = qobject_cast<T*>(w);
    if (t && t->isVisible() && t->windowHandle() && t->windowHandle()->isExposed()) found = t;
  }
  return found;
}

// Runs `act` on the first visible top-level widget of type T once the
// compositor has shown it a while (polling from the window's own event
// loop); closes every dialog after ten seconds, so that a failing test
// cannot hang.
template <class T>
void WhenExposed(std::function<void(T*)> act) {
  struct Polls {
    int all = 0;
    int shown = 0;  // in a row
  };
  auto* timer = new QTimer;
  auto* polls = new Polls;
  QObject::connect(timer, &QTimer::timeout, [timer, polls, act] {
    T* found = ExposedTopLevel<T>();
    polls->shown = found ? polls->shown + 1 : 0;
    const bool settled = polls->shown * 10 >= kSettleMs;
    if (!settled && ++polls->all < 1000) return;
    timer->stop();
    timer->deleteLater();
    delete polls;
    if (settled) {
      act(found);
      return;
    }
    ADD_FAILURE() << "the window never showed";
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      if (auto* m = qobject_cast<QMenu*>(w)) m->close();
    }
  });
  timer->start(10);
}

class WaylandWindowTest : public WaylandRecordTest {
 protected:
  // Shows a tip over a screen, paints it and ends it: by its text emptied,
  // or by its object deleted while it is shown.
  void ShowPaintAndEndTip(bool deleted) {
    ASSERT_TRUE(ShowScreen());
    ASSERT_TRUE(Focused());
    auto tip = std::make_unique<platform::ToolTip>();
    ASSERT_TRUE(tip->Create(dlg->GetSafeHwnd()));
    tip->SetDelayTime(100);  // shown after 0.1 s, for 1 s
    tip->AddTool(dlg->GetSafeHwnd(), u"Korvane");
    t::MouseMove(*dlg, {20, 20});
    QLabel* label = nullptr;
    ASSERT_TRUE(Until([&] { return (label = ExposedTopLevel<QLabel>()) != nullptr; })) << "the tip never showed";
    t::Pump(kSettleMs);
    label->repaint();
    if (deleted) {
      tip.reset();
    } else {
      tip->UpdateTipText(u"", dlg->GetSafeHwnd());
    }
    dlg.reset();
  }
};

// Each kind of window the program shows is painted, then at once hidden, as
// after a last click: the toolkit asked the compositor for a frame with the
// paint, and the window goes only once it was answered.
TEST_F(WaylandWindowTest, AWindowPaintedJustBeforeItHidesGoesOnceTheFrameIsAnswered) {
  platform::qt::QtServices services;
  platform::ScopedServices scoped(services);
  const std::vector<std::pair<const char*, std::function<void()>>> kinds = {
      {"a screen",
       [&] {
         ASSERT_TRUE(ShowScreen());
         ASSERT_TRUE(Focused());
         t::Pump(kSettleMs);
         dlg->Invalidate();
         dlg->UpdateWindow();
         dlg->EndDialog(IDOK);  // shown modeless: hidden at once
         dlg.reset();
       }},
      {"a message box",
       [] {
         WhenExposed<QMessageBox>([](QMessageBox* box) {
           box->repaint();
           box->button(QMessageBox::Ok)->click();
         });
         EXPECT_EQ(platform::MessageBox(nullptr, u"Korvane", u"Korvane", MB_OK), IDOK);
       }},
      {"a file dialog",
       [] {
         WhenExposed<QFileDialog>([](QFileDialog* dialog) {
           dialog->repaint();
           dialog->reject();
         });
         platform::FileDialog open(true, u"pro", u"", OFN_HIDEREADONLY, u"pro(*.pro)|*.pro||");
         EXPECT_EQ(open.DoModal(), IDCANCEL);
       }},
      {"a colour dialog",
       [] {
         WhenExposed<QColorDialog>([](QColorDialog* dialog) {
           dialog->repaint();
           dialog->reject();
         });
         platform::ColorDialog colour(RGB(1, 2, 3), CC_RGBINIT);
         EXPECT_EQ(colour.DoModal(), IDCANCEL);
       }},
      {"a menu",
       [&] {
         ASSERT_TRUE(ShowScreen());
         ASSERT_TRUE(Focused());
         WhenExposed<QMenu>([](QMenu* menu) {
           menu->setActiveAction(menu->actions().at(0));
           menu->repaint();
           QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
           QApplication::sendEvent(menu, &enter);
         });
         platform::PopupMenu menu;
         menu.Append(7, u"Korvane");
         EXPECT_EQ(menu.Track({20, 20}, dlg->GetSafeHwnd(), TPM_RETURNCMD), 7u);
         dlg.reset();
       }},
      {"a tip, hidden", [&] { ShowPaintAndEndTip(false); }},
      {"a tip, deleted while shown", [&] { ShowPaintAndEndTip(true); }},
  };
  for (const auto& [name, showPaintAndHide] : kinds) {
    SCOPED_TRACE(name);
    const std::size_t logFrom = LogSize();
    showPaintAndHide();
    SurfacesGone destroyed;
    EXPECT_TRUE(Until([&] {
      destroyed = SurfacesDestroyedSince(logFrom);
      return destroyed.painted > 0;
    })) << destroyed.surfaces << " surfaces destroyed, none after a frame";
    EXPECT_EQ(destroyed.midFrame, std::vector<std::string>{}) << "destroyed while a frame was unanswered";
  }
}

}  // namespace
