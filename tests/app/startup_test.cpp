// Start-up on the simulated keyboard with the fake clock: detection with its
// retries and pauses, the pictures of each device type, the shared fonts and
// the main window run through the factory.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/core/app_data.h"
#include "app/core/dialog_keyboard_search.h"
#include "app/core/keyboard_search_layout.h"
#include "tests/app/focus_checks.h"
#include "app/core/language_choice.h"
#include "app/core/vell_app.h"
#include "platform/application.h"
#include "platform/core/allocator.h"
#include "platform/core/clock.h"
#include "platform/core/resfile.h"
#include "platform/core/thread.h"
#include "platform/core/vkeys.h"
#include "platform/fonts.h"
#include "platform/hid/hid.h"
#include "platform/services/scripted.h"
#include "platform/testing/harness.h"
#include "sim/SimKeyboard.h"
#include "tests/app/app_fixture.h"
#include "tests/platform/scoped_env.h"

namespace t = platform::testing;

namespace {

// Counts the searches of the HID interfaces: one per detection call.
class CountingBackend : public platform::hid::Backend {
 public:
  explicit CountingBackend(platform::hid::Backend& inner) : inner_(inner) {}
  std::vector<platform::hid::InterfaceInfo> Enumerate() override {
    ++enumerations;
    return inner_.Enumerate();
  }
  std::unique_ptr<platform::hid::Device> Open(const std::u16string& path, platform::hid::OpenError& error) override {
    return inner_.Open(path, error);
  }
  std::atomic<int> enumerations{0};

 private:
  platform::hid::Backend& inner_;
};

// A fake clock that runs an action after a given number of sleeps; while
// its gate is closed every sleep waits before it counts.
class ActingClock : public apptest::GateClock {
 public:
  void Sleep(std::uint32_t ms) override {
    // A pause on the test's own thread is never held: it would hold the
    // test too, where a window was expected in front of the pauses.
    if (std::this_thread::get_id() == testThread_) Open();
    apptest::GateClock::Sleep(ms);
    if (SleepCount() == actAfter && action) action();
  }
  std::size_t actAfter = 0;
  std::function<void()> action;

 private:
  const std::thread::id testThread_ = std::this_thread::get_id();
};

// What the main window finds when it starts.
struct Seen {
  bool ran = false;
  int deviceType = -1;
  int enumerations = 0;
  std::size_t sleeps = 0;
  int loadedPictures = 0;
  std::string language;
  bool mainIsCurrent = false;
};

int LoadedPictures() {
  int n = 0;
  auto count = [&](const platform::Picture& p) { n += p.IsNull() ? 0 : 1; };
  for (const platform::Picture* p :
       {&theApp.m_hbmMain, &theApp.m_hbmMainHover, &theApp.m_hbmMainSelected, &theApp.m_hbmFirmware,
        &theApp.m_hbmFirmwareHover, &theApp.m_hbmFirmwareBar, &theApp.m_hbmBkLight, &theApp.m_hbmBkLightHover,
        &theApp.m_hbmBkLightSelected, &theApp.m_hbmScrollBar, &theApp.m_hbmProgress, &theApp.m_hbmProgressHover,
        &theApp.m_hbmProgressBar, &theApp.m_hbmMultiSelect, &theApp.m_hbmMultiSelectHighlight,
        &theApp.m_hbmMultiSelectSelected, &theApp.m_hbmVirtual, &theApp.m_hbmVirtualHover,
        &theApp.m_hbmVirtualSelected, &theApp.m_hbmTrigger, &theApp.m_hbmTriggerHighlight,
        &theApp.m_hbmTriggerSelected, &theApp.m_hbmTriggerSet, &theApp.m_hbmTriggerSetHover,
        &theApp.m_hbmTriggerSetSelected, &theApp.m_hbmTrack, &theApp.m_hbmTrackHover, &theApp.m_hbmTrackSelected}) {
    count(*p);
  }
  for (const auto& page : theApp.m_hbmKeyMapPage) {
    for (const auto& p : page) count(p);
  }
  return n;
}

class Probe : public platform::Window {
 public:
  Probe(Seen& seen, CountingBackend& backend, platform::FakeClock& clock, int result)
      : seen_(seen), backend_(backend), clock_(clock), result_(result) {}

 protected:
  bool OnInitDialog() override {
    seen_.ran = true;
    seen_.deviceType = theAppData.m_nDeviceType;
    seen_.enumerations = backend_.enumerations;
    seen_.sleeps = clock_.SleepCount();
    seen_.loadedPictures = LoadedPictures();
    seen_.language = theAppData.m_strLanguage;
    seen_.mainIsCurrent = theApp.m_pMainWnd == this;
    EndDialog(result_);
    return true;
  }

 private:
  Seen& seen_;
  CountingBackend& backend_;
  platform::FakeClock& clock_;
  int result_;
};

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() : counting(system), backend_(counting), clock_scope_(clock) {
    t::EnsureApplication();
    UseProbe(IDOK);
  }
  ~StartupTest() override {
    theApp.m_mainWindowFactory = nullptr;
    theAppData.m_hwi.__closeDev();
  }

  void UseProbe(int result) {
    theApp.m_mainWindowFactory = [this, result] {
      return std::make_unique<Probe>(seen, counting, clock, result);
    };
  }

  sim::SimHidSystem system;
  CountingBackend counting;
  ActingClock clock;
  Seen seen;

 private:
  platform::hid::ScopedBackend backend_;
  platform::ScopedClock clock_scope_;
};

TEST_F(StartupTest, KeyboardPresentIsFoundAtOnce) {
  system.Plug(1);
  EXPECT_EQ(theApp.InitInstance(), FALSE);
  ASSERT_TRUE(seen.ran);
  EXPECT_EQ(seen.deviceType, 1);
  EXPECT_EQ(seen.enumerations, 1);
  EXPECT_EQ(seen.sleeps, 0u);
  EXPECT_EQ(seen.loadedPictures, 49);
  EXPECT_EQ(seen.language, "KOREA");
  EXPECT_TRUE(seen.mainIsCurrent);
  // Released when the main window has ended.
  EXPECT_EQ(LoadedPictures(), 0);
  EXPECT_FALSE(theApp.m_hResDll.IsLoaded());
}

TEST_F(StartupTest, NoKeyboardTakesTwelveCallsAndElevenPauses) {
  UseProbe(IDCANCEL);  // the main window's result changes nothing
  EXPECT_EQ(theApp.InitInstance(), FALSE);
  ASSERT_TRUE(seen.ran);
  EXPECT_EQ(seen.deviceType, 0);
  EXPECT_EQ(seen.enumerations, 12);
  EXPECT_EQ(clock.Sleeps(), std::vector<std::uint32_t>(11, 1000));
  EXPECT_EQ(seen.loadedPictures, 46);  // no main window pictures
}

// A keyboard that is there but will not open for this program is found all
// the same: the retries are for one not there yet, and waiting would not
// mend a missing access rule or another Korvane holding it.
TEST_F(StartupTest, AKeyboardThatWillNotOpenEndsTheRetriesAtOnce) {
  for (platform::hid::OpenError why : {platform::hid::OpenError::Denied, platform::hid::OpenError::InUse}) {
    SCOPED_TRACE(static_cast<int>(why));
    auto kb = system.Plug(24);
    kb->SetOpenRefusal(why);
    const std::size_t sleepsBefore = clock.SleepCount();
    counting.enumerations = 0;
    seen = {};
    EXPECT_EQ(theApp.InitInstance(), FALSE);
    ASSERT_TRUE(seen.ran);
    EXPECT_EQ(seen.deviceType, 24);
    EXPECT_EQ(seen.enumerations, 1);
    EXPECT_EQ(seen.sleeps, sleepsBefore);
    system.Remove(kb);
  }
}

TEST_F(StartupTest, KeyboardPluggedDuringTheRetriesIsFoundByTheNextOne) {
  clock.actAfter = 3;
  clock.action = [this] { system.Plug(24); };
  EXPECT_EQ(theApp.InitInstance(), FALSE);
  EXPECT_EQ(seen.deviceType, 24);
  EXPECT_EQ(seen.enumerations, 5);
  EXPECT_EQ(seen.sleeps, 4u);  // the finding retry still pauses
}

// The keyboard search window once it shows; null when it does not come.
CVellDialogKeyboardSearch* ShownSearchWindow() {
  CVellDialogKeyboardSearch* window = nullptr;
  t::PumpUntil([&] {
    window = dynamic_cast<CVellDialogKeyboardSearch*>(t::ModalWindow());
    return window && window->IsWindowVisible();
  });
  return window;
}

// Started without a keyboard, the program says at once, in the start's
// language, that it looks for one: the window shows while the first pause
// has not passed. The looks go on behind it as before, and when they end
// with nothing found the main window says so.
TEST_F(StartupTest, WithoutAKeyboardAWindowSaysAtOnceWhatStartUpWaitsFor) {
  const testenv::ScopedEnv lang("LANG", "zh_TW.UTF-8");
  clock.Close();
  bool shown = false;
  std::size_t pausesBefore = 99;
  int waiting = 0;
  std::string language;
  std::u16string title;
  int firstFocus = -1;
  std::u16string closeName;
  t::RunSoon([&] {
    CVellDialogKeyboardSearch* window = ShownSearchWindow();
    shown = window != nullptr;
    if (window) {
      // It starts on its own command, and its close box is named.
      const int focused = window->FocusedIndex();
      firstFocus = focused < 0 ? -1 : window->m_skinItems[static_cast<std::size_t>(focused)].m_nId;
      for (const platform::AccessibleItem& o : window->AccessibleItems()) {
        if (o.control < 0 && o.id < static_cast<int>(window->m_skinItems.size()) &&
            window->m_skinItems[static_cast<std::size_t>(o.id)].m_nId == KEYBOARD_SEARCH_ITEM_CLOSE) {
          closeName = o.name;
        }
      }
      apptest::ExpectOrderOfClickTargets(*window, "keyboard search");
    }
    pausesBefore = clock.SleepCount();
    t::WaitWithoutEvents([&] { return clock.Sleepers() == 1; });
    waiting = clock.Sleepers();
    language = theAppData.m_strLanguage;
    if (window) title = SkinText(window->FindItem(KEYBOARD_SEARCH_ITEM_TITLE)->m_mapCaption, language);
    clock.Open();
  });
  EXPECT_EQ(theApp.InitInstance(), FALSE);
  EXPECT_TRUE(shown);
  EXPECT_EQ(pausesBefore, 0u);
  EXPECT_EQ(waiting, 1);  // the first retry's pause, held
  EXPECT_EQ(language, "zh-CN");
  EXPECT_EQ(title, u"正在查找键盘");
  EXPECT_EQ(firstFocus, KEYBOARD_SEARCH_ITEM_STOP);
  EXPECT_EQ(closeName, u"关闭");
  // The counts and pauses as without the window.
  ASSERT_TRUE(seen.ran);
  EXPECT_EQ(seen.deviceType, 0);
  EXPECT_EQ(seen.enumerations, 12);
  EXPECT_EQ(clock.Sleeps(), std::vector<std::uint32_t>(11, 1000));
  EXPECT_EQ(seen.language, "zh-CN");
  EXPECT_EQ(t::ModalWindow(), nullptr);
}

// Its button, its close box and Esc end the search and the program: no
// further look, no main window, no box.
TEST_F(StartupTest, EndingTheSearchEndsTheProgram) {
  platform::ScriptedServices boxes;
  platform::ScopedServices use(boxes);
  struct Case {
    const char* name;
    std::function<void(CVellDialogKeyboardSearch&)> end;
  };
  const auto click = [](int id) {
    return [id](CVellDialogKeyboardSearch& window) {
      const RECT r = window.FindItem(id)->m_rect;
      t::LeftClick(window, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    };
  };
  const Case cases[] = {
      {"button", click(KEYBOARD_SEARCH_ITEM_STOP)},
      {"button's caption", click(KEYBOARD_SEARCH_ITEM_STOP_LABEL)},
      {"close box", click(KEYBOARD_SEARCH_ITEM_CLOSE)},
      {"Esc", [](CVellDialogKeyboardSearch& window) { t::Key(window, VK_ESCAPE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen = {};
    counting.enumerations = 0;
    const std::size_t pausesBefore = clock.SleepCount();
    clock.Close();
    t::RunSoon([&] {
      if (CVellDialogKeyboardSearch* window = ShownSearchWindow()) {
        t::WaitWithoutEvents([&] { return clock.Sleepers() == 1; });
        c.end(*window);
      }
      clock.Open();
    });
    EXPECT_EQ(theApp.InitInstance(), FALSE);
    EXPECT_FALSE(seen.ran);
    EXPECT_EQ(counting.enumerations, 2);                   // the first look and the first retry
    EXPECT_EQ(clock.SleepCount() - pausesBefore, 1u);      // the held pause: none after it
    EXPECT_TRUE(boxes.MessageBoxes().empty());
    EXPECT_EQ(LoadedPictures(), 0);
    EXPECT_TRUE(theApp.m_hbmKeyboardSearch.IsNull());
    EXPECT_FALSE(theApp.m_hResDll.IsLoaded());
  }
}

// Enter ends no skinned screen, this one neither: the search goes on.
TEST_F(StartupTest, EnterDoesNotEndTheSearch) {
  clock.Close();
  t::RunSoon([&] {
    if (CVellDialogKeyboardSearch* window = ShownSearchWindow()) {
      t::WaitWithoutEvents([&] { return clock.Sleepers() == 1; });
      t::Key(*window, VK_RETURN);
      t::Pump();
    }
    clock.Open();
  });
  EXPECT_EQ(theApp.InitInstance(), FALSE);
  EXPECT_TRUE(seen.ran);
  EXPECT_EQ(seen.enumerations, 12);
}

// Where no worker can start, the looks run as they always did, without the
// window: the same calls and pauses, then the main window.
TEST_F(StartupTest, WhereNoWorkerCanStartTheLooksRunWithoutTheWindow) {
  const platform::ScopedFailedThreadStarts refused;
  EXPECT_EQ(theApp.InitInstance(), FALSE);
  ASSERT_TRUE(seen.ran);
  EXPECT_EQ(seen.deviceType, 0);
  EXPECT_EQ(seen.enumerations, 12);
  EXPECT_EQ(clock.Sleeps(), std::vector<std::uint32_t>(11, 1000));
}

// A keyboard plugged in while the window shows is found by the next look;
// the window goes and start-up goes on with it.
TEST_F(StartupTest, AKeyboardPluggedWhileTheWindowShowsEndsIt) {
  clock.Close();
  bool shown = false;
  t::RunSoon([&] {
    shown = ShownSearchWindow() != nullptr;
    clock.actAfter = 3;
    clock.action = [this] { system.Plug(11); };
    clock.Open();
  });
  EXPECT_EQ(theApp.InitInstance(), FALSE);
  EXPECT_TRUE(shown);
  ASSERT_TRUE(seen.ran);
  EXPECT_EQ(seen.deviceType, 11);
  EXPECT_EQ(seen.enumerations, 5);  // the first look, three retries, the one that finds it
  EXPECT_EQ(seen.sleeps, 4u);
  EXPECT_EQ(seen.loadedPictures, 49);
}

// A keyboard there at the first look: no window, no pause.
TEST_F(StartupTest, AKeyboardThereAtOnceShowsNoSearchWindow) {
  system.Plug(1);
  bool searchShown = false;
  theApp.m_mainWindowFactory = [this, &searchShown] {
    searchShown = t::ModalWindow() != nullptr;
    return std::make_unique<Probe>(seen, counting, clock, IDOK);
  };
  EXPECT_EQ(theApp.InitInstance(), FALSE);
  EXPECT_TRUE(seen.ran);
  EXPECT_FALSE(searchShown);
  EXPECT_EQ(clock.SleepCount(), 0u);
}

// The start's language: the desktop's, or the choice the user kept, which
// wins. A start only reads it: nothing is written.
TEST_F(StartupTest, TheStartBeginsInTheDesktopsLanguageOrTheKeptOne) {
  system.Plug(1);
  const char* config = std::getenv("XDG_CONFIG_HOME");
  ASSERT_NE(config, nullptr);
  ASSERT_NE(std::string(config).find("korvane-test-"), std::string::npos);  // never the user's
  const testenv::ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
  struct Case {
    const char* lang;
    const char* kept;  // null: no choice kept
    const char* language;
  };
  const Case cases[] = {
      {"en_US.UTF-8", nullptr, LANG_ENGLISH}, {"zh_CN.UTF-8", nullptr, LANG_CHINESE},
      {"C.UTF-8", nullptr, LANG_KOREAN},      {"de_DE.UTF-8", LANG_CHINESE, LANG_CHINESE},
      {"zh_CN.UTF-8", LANG_KOREAN, LANG_KOREAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + (c.kept ? std::string(", kept ") + c.kept : ""));
    std::filesystem::remove_all(config);
    if (c.kept) {
      ASSERT_TRUE(KeepLanguage(KeptLanguagePath(), c.kept));
    }
    const auto before = std::filesystem::exists(config) ? std::filesystem::last_write_time(KeptLanguagePath())
                                                         : std::filesystem::file_time_type{};
    const testenv::ScopedEnv lang("LANG", c.lang);
    seen = {};
    EXPECT_EQ(theApp.InitInstance(), FALSE);
    EXPECT_EQ(seen.language, c.language);
    if (c.kept) {
      EXPECT_EQ(std::filesystem::last_write_time(KeptLanguagePath()), before);
    } else {
      EXPECT_FALSE(std::filesystem::exists(config));
    }
  }
  std::filesystem::remove_all(config);
}

TEST_F(StartupTest, WithoutAMainWindowStartUpEndsAtOnce) {
  system.Plug(1);
  theApp.m_mainWindowFactory = nullptr;
  EXPECT_EQ(theApp.InitInstance(), FALSE);
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  EXPECT_EQ(LoadedPictures(), 0);
}

// Without the library in any of its places start-up says where it looked
// and runs no main window: every screen is drawn from those pictures.
TEST_F(StartupTest, WithoutThePicturesStartUpSaysWhereItLookedAndEnds) {
  system.Plug(1);
  platform::ScriptedServices boxes;
  platform::ScopedServices use(boxes);
  const std::vector<std::string> places = {t::TempPathOfThisProcess("none/bin/Korvane RES.res"),
                                           t::TempPathOfThisProcess("none/share/korvane/Korvane RES.res")};
  theApp.m_skinPlaces = places;
  EXPECT_EQ(theApp.InitInstance(), FALSE);
  theApp.m_skinPlaces.clear();
  EXPECT_FALSE(seen.ran);
  ASSERT_EQ(boxes.MessageBoxes().size(), 1u);
  EXPECT_EQ(boxes.MessageBoxes()[0].text, SkinsMissingText("KOREA", places));
}

// The text in each language names every place looked in, one a line, the
// file names whole even where the folders are not ASCII.
TEST(SkinsMissing, EachLanguageNamesEveryPlace) {
  const std::vector<std::string> places = {"/home/사용자/.local/bin/Korvane RES.res",
                                           "/home/사용자/.local/share/korvane/Korvane RES.res"};
  const std::u16string list = u"\n/home/사용자/.local/bin/Korvane RES.res"
                              u"\n/home/사용자/.local/share/korvane/Korvane RES.res";
  struct Case {
    const char* language;
    std::u16string_view opening;
  };
  const Case cases[] = {
      {"KOREA", u"스킨 그림을 찾을 수 없습니다. 찾아본 곳:"},
      {"zh-CN", u"找不到皮肤图片。已查找："},
      {"en-US", u"The skin pictures were not found. Looked for:"},
      {"fr-FR", u"스킨 그림을 찾을 수 없습니다. 찾아본 곳:"},  // as every other message: Korean
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SkinsMissingText(c.language, places), std::u16string(c.opening) + list) << c.language;
  }
}

// The program looks beside itself first, then in the installed layout's
// data folder: a fake install tree, with a one-pixel library in either
// place, its colour telling which place was taken. A program of the build
// has the library the build drew beside itself.
TEST(SkinPlaces, TheLibraryIsLookedForBesideTheProgramThenInstalled) {
  t::EnsureApplication();
  EXPECT_EQ(SkinLibraryPlaces("/opt/k/bin/"),
            (std::vector<std::string>{"/opt/k/bin/Korvane RES.res", "/opt/k/share/korvane/Korvane RES.res"}));
  const std::vector<std::string> built = SkinLibraryPlaces(platform::ProgramDir());
  EXPECT_EQ(platform::ResourceLibrary::LoadFirst(built).Path(), built.front());

  constexpr COLORREF kBeside = RGB(10, 20, 30), kInstalled = RGB(40, 50, 60), kNone = RGB(0, 0, 0);
  auto library = [](COLORREF colour) {
    const std::uint32_t pixel = 0xFF000000u | static_cast<std::uint32_t>(GetRValue(colour) << 16) |
                                static_cast<std::uint32_t>(GetGValue(colour) << 8) |
                                static_cast<std::uint32_t>(GetBValue(colour));
    return platform::PackResources(
        {{platform::ResourceType::Bitmap, 1, platform::PackPixels({1, 1, platform::PixelKind::Opaque}, {&pixel, 1})}});
  };
  const std::vector<std::uint8_t> damaged{'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 'b'};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> beside, installed;  // empty: no file there
    COLORREF taken;                               // kNone: nothing loads
  };
  const Case cases[] = {
      {"beside only", library(kBeside), {}, kBeside},
      {"installed only", {}, library(kInstalled), kInstalled},
      {"both: beside first", library(kBeside), library(kInstalled), kBeside},
      {"beside damaged: installed", damaged, library(kInstalled), kInstalled},
      {"neither", {}, {}, kNone},
  };
  const std::filesystem::path root = t::TempPathOfThisProcess("install-tree");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "share/korvane");
    auto put = [](const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
      if (!bytes.empty()) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      }
    };
    put(root / "bin/Korvane RES.res", c.beside);
    put(root / "share/korvane/Korvane RES.res", c.installed);
    const platform::ResourceLibrary lib = platform::ResourceLibrary::LoadFirst(SkinLibraryPlaces((root / "bin/").string()));
    EXPECT_EQ(lib.IsLoaded(), c.taken != kNone);
    if (lib.IsLoaded() && c.taken != kNone) {
      EXPECT_EQ(lib.LoadBitmap(1).Pixel(0, 0), c.taken);
    }
  }
  std::filesystem::remove_all(root);
}

TEST(SkinPictureIds, ByDeviceType) {
  const auto t1 = SkinPictureIds::ForDeviceType(1);
  EXPECT_EQ(t1.main, (std::array<int, 3>{101, 102, 103}));
  EXPECT_EQ(t1.bkLight, (std::array<int, 3>{131, 132, 133}));
  EXPECT_EQ(t1.multiSelect, (std::array<int, 3>{142, 143, 144}));
  EXPECT_EQ(t1.trigger, (std::array<int, 3>{289, 290, 288}));
  EXPECT_EQ(t1.track, (std::array<int, 3>{292, 293, 291}));
  EXPECT_EQ(t1.keyMapPage[0], (std::array<int, 3>{107, 108, 109}));
  EXPECT_EQ(t1.keyMapPage[6], (std::array<int, 3>{125, 126, 127}));
  EXPECT_EQ(t1.firmware, (std::array<int, 3>{128, 129, 130}));
  EXPECT_EQ(t1.scrollBar, 138);
  EXPECT_EQ(t1.progress, (std::array<int, 3>{139, 140, 141}));
  EXPECT_EQ(t1.virtualKeyboard, (std::array<int, 3>{244, 245, 243}));
  EXPECT_EQ(t1.triggerSet, (std::array<int, 3>{277, 278, 276}));

  const auto t11 = SkinPictureIds::ForDeviceType(11);
  const auto t14 = SkinPictureIds::ForDeviceType(14);
  EXPECT_EQ(t11.main, (std::array<int, 3>{157, 165, 161}));
  EXPECT_EQ(t11.bkLight, (std::array<int, 3>{169, 173, 134}));
  EXPECT_EQ(t11.multiSelect, (std::array<int, 3>{170, 174, 135}));
  EXPECT_EQ(t14.main, (std::array<int, 3>{160, 168, 164}));
  EXPECT_EQ(t14.bkLight, (std::array<int, 3>{171, 175, 136}));
  EXPECT_EQ(t14.multiSelect, (std::array<int, 3>{172, 176, 137}));
  for (const auto& ids : {t11, t14}) {
    EXPECT_EQ(ids.trigger, (std::array<int, 3>{301, 302, 300}));
    EXPECT_EQ(ids.track, (std::array<int, 3>{304, 305, 303}));
  }

  const auto t24 = SkinPictureIds::ForDeviceType(24);
  EXPECT_EQ(t24.main, (std::array<int, 3>{190, 194, 186}));
  EXPECT_EQ(t24.bkLight, (std::array<int, 3>{201, 205, 197}));
  EXPECT_EQ(t24.multiSelect, (std::array<int, 3>{202, 206, 198}));
  EXPECT_EQ(t24.trigger, (std::array<int, 3>{295, 296, 294}));

  const auto t44 = SkinPictureIds::ForDeviceType(44);
  EXPECT_EQ(t44.main, (std::array<int, 3>{253, 257, 249}));
  EXPECT_EQ(t44.bkLight, (std::array<int, 3>{265, 269, 261}));
  EXPECT_EQ(t44.multiSelect, (std::array<int, 3>{262, 266, 258}));
  EXPECT_EQ(t44.track, (std::array<int, 3>{280, 281, 279}));

  // 50 and above: neither main nor family pictures; the rest as always.
  const auto t50 = SkinPictureIds::ForDeviceType(50);
  EXPECT_EQ(t50.main, (std::array<int, 3>{}));
  EXPECT_EQ(t50.bkLight, (std::array<int, 3>{}));
  EXPECT_EQ(t50.multiSelect, (std::array<int, 3>{}));
  EXPECT_EQ(t50.trigger, (std::array<int, 3>{}));
  EXPECT_EQ(t50.track, (std::array<int, 3>{}));
  EXPECT_EQ(t50.progress, (std::array<int, 3>{139, 140, 141}));

  // Between the known types: no main pictures, the family's others.
  const auto t16 = SkinPictureIds::ForDeviceType(16);
  EXPECT_EQ(t16.main, (std::array<int, 3>{}));
  EXPECT_EQ(t16.bkLight, t11.bkLight);
  EXPECT_EQ(SkinPictureIds::ForDeviceType(0).bkLight, t1.bkLight);
}

TEST(SharedResources, FontsBrushAndMissingLibrary) {
  platform::testing::EnsureApplication();
  CVellApp app;
  EXPECT_FALSE(app.m_fonts[13].IsCreated());
  app.CreateBrushAndFonts();
  EXPECT_EQ(app.m_fonts[13].PixelHeight(), 13);
  EXPECT_EQ(app.m_fonts[49].PixelHeight(), 49);
  EXPECT_EQ(app.m_fonts[0].PixelHeight(), platform::kDefaultFontPixels);
  EXPECT_TRUE(app.m_brBlack.created);
  EXPECT_EQ(app.m_brBlack.colour, RGB(0, 0, 0));
  // Without the library every picture stays null, nothing else happens.
  app.LoadSkins(platform::ResourceLibrary(), 1);
  EXPECT_TRUE(app.m_hbmMain.IsNull());
  EXPECT_TRUE(app.m_hbmProgress.IsNull());
}

}  // namespace

// The program holds the heap's thresholds from its start, the application
// object's construction. glibc on its own maps a block apart from 128 KB
// until one of the program's mapped blocks is freed, and from then on only
// from that block's size: once one of 24 MB is freed here, a block of 16 MB
// comes from the heap, whatever ran before, unless the thresholds are held.
// (A block under the held threshold may also come from free heap memory, so
// only the one above tells.)
TEST(Heap, ThresholdsAreHeldFromTheProgramsStart) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "glibc's heap only";
#else
  platform::testing::EnsureApplication();
  const CVellApp app;
  // Whether a block of `bytes` is mapped apart from the heap.
  const auto mapped = [](std::size_t bytes) {
    const std::size_t mappedBefore = ::mallinfo2().hblks;
    const auto block = std::make_unique_for_overwrite<char[]>(bytes);
    void* volatile kept = block.get();  // no compiler may leave the block out
    (void)kept;
    return ::mallinfo2().hblks > mappedBefore;
  };
  constexpr std::size_t kLargeBlockBytes = std::size_t{24} << 20;
  mapped(kLargeBlockBytes);
  EXPECT_FALSE(mapped(platform::kHeapMapThresholdBytes / 2));
  EXPECT_TRUE(mapped(platform::kHeapMapThresholdBytes * 8));
#endif
}
