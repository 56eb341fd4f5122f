// The demo program's start-up, run in-process on its simulated keyboard:
// the program comes up, writes the configuration to the keyboard and ends
// through the exit flow; without a keyboard it says so and ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/main/main_window_tables.h"
#include "app/firmware/dialog_firmware_update.h"
#include "app/firmware/firmware_update_layout.h"
#include "app/firmware/firmware_writer.h"
#include "app/main/vell_dlg.h"
#include "app/program/demo.h"
#include "app/trigger/dialog_trigger.h"
#include "app/track/dialog_track.h"
#include "app/trigger/dialog_trigger_set.h"
#include "app/core/language_choice.h"
#include "app/core/profile.h"
#include "platform/core/codepage.h"
#include "platform/core/clock.h"
#include "platform/core/post.h"
#include "platform/services/desktop.h"
#include "platform/services/scripted.h"
#include "platform/testing/harness.h"
#include "sim/SimFirmwareImage.h"
#include "tests/mainwin/main_fixture.h"

namespace t = platform::testing;

namespace {

using maintest::DemoTest;

TEST_F(DemoTest, WritesTheConfigurationToTheSimulatedKeyboard) {
  DemoKeyboard demo(1);
  demo.Keyboard()->ClearLog();
  bool ended = false;
  Drive([&](CVellDlg& dlg) {
    demo.Keyboard()->ClearLog();
    services.AnswerMessageBox(IDOK);  // "OK!!"
    Click(dlg, ITEM_WRITE_KEYS);
    services.AnswerMessageBox(IDNO);  // do not save
    Click(dlg, ITEM_EXIT);
    ended = true;
  });
  EXPECT_EQ(RunKorvane(), 0);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(ended);
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  ASSERT_EQ(services.MessageBoxes().size(), 2u);
  EXPECT_EQ(services.MessageBoxes()[0].text, u"OK!!");

  // Key-definition reports for every key of the 82-key family on both
  // layers, and none beyond; the keyboard keeps a record of each assigned key.
  std::set<std::pair<int, int>> sent;
  for (const auto& report : demo.Keyboard()->OutReports()) {
    const auto p = report.payload();
    if (p[1] == 0xF0) sent.insert({p[2], p[3]});
  }
  std::set<std::pair<int, int>> want;
  for (int layer = 1; layer <= 2; ++layer) {
    for (int key = 1; key <= 82; ++key) want.insert({layer, key});
  }
  EXPECT_EQ(sent, want);
  for (int key = 1; key <= 82; ++key) {
    for (int layer = 0; layer < 2; ++layer) {
      if (theAppData.m_nMode[static_cast<std::size_t>(KeySlot(key, layer))] > 0) {
        EXPECT_FALSE(demo.Keyboard()->KeyRecord(layer + 1, key).empty()) << key << "/" << layer;
      }
    }
  }
}

// "korvane-demo 1 FILE": the profile opens once the window shows, as the
// open item opens it: its assignments in the window (what the key tells a
// screen reader, the panel's lines), the keyboard sent nothing; a damaged
// one gets the open item's message and the keys stay as they were.
TEST_F(DemoTest, AProfileOnTheCommandLineOpensOnceTheWindowShowsAndReachesNoKeyboard) {
  namespace fs = std::filesystem;
  const std::string dir = t::TempPathOfThisProcess("demo-profiles");
  fs::create_directories(dir);
  constexpr int kKey = 2;
  const std::size_t slot = static_cast<std::size_t>(KeySlot(kKey, 0));
  theAppData.m_nDeviceType = 1;
  theAppData.ResetToDefaults();
  const int factoryMode = theAppData.m_nMode[slot];
  ASSERT_NE(factoryMode, KEYMODE_MACRO);
  theAppData.m_nMode[slot] = KEYMODE_MACRO;
  ASSERT_TRUE(theAppData.SaveProfile(platform::Utf8ToWide(dir + "/game.pro")));
  std::ofstream(dir + "/damaged.pro") << "<?xml version=\"1.0\"?>\r\n<Korvane>\r\n<CurrentSettings>\r\n<KEY";
  struct Case {
    const char* name;
    std::string file;
    int mode;
    std::size_t boxes;  // the open item's message
  };
  const Case cases[] = {
      {"a profile", dir + "/game.pro", KEYMODE_MACRO, 0},
      {"a damaged profile", dir + "/damaged.pro", factoryMode, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string type = "1";
    std::string file = c.file;
    char program[] = "korvane-demo";
    char* argv[] = {program, type.data(), file.data(), nullptr};
    const DemoArguments arguments = ReadDemoArguments(3, argv);
    ASSERT_EQ(arguments.deviceType, 1);
    ASSERT_EQ(arguments.profile, c.file);
    DemoKeyboard demo(arguments.deviceType);
    const std::size_t boxesBefore = services.MessageBoxes().size();
    // As the demo's main does.
    OpenProfileInMainWindow(platform::Utf8ToWide(arguments.profile));
    int mode = -1;
    std::u16string description;
    Drive([&](CVellDlg& dlg) {
      EXPECT_TRUE(t::PumpUntil([&] { return dlg.WaitingProfile().empty() && theAppData.m_bBusy; }));
      mode = theAppData.m_nMode[slot];
      for (const platform::AccessibleItem& item : dlg.AccessibleItems()) {
        if (item.control < 0 && item.id == dlg.FindItemById(ITEM_KEY_BASE + kKey)) description = item.description;
      }
      services.AnswerMessageBox(IDNO);  // no save on the way out
      platform::PostMessage(dlg.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(RunKorvane(), 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(mode, c.mode);
    EXPECT_NE(description.find(theAppData.GetModeName(c.mode)), std::u16string::npos)
        << platform::WideToUtf8(description);
    ASSERT_EQ(services.MessageBoxes().size(), boxesBefore + c.boxes + 1);
    if (c.boxes) {
      EXPECT_EQ(services.MessageBoxes()[boxesBefore].text, ProfileOpenFailedText(theAppData.m_strLanguage));
    }
    // Nothing written: no key definition went out, the keyboard keeps none.
    for (const auto& report : demo.Keyboard()->OutReports()) EXPECT_NE(report.payload()[1], 0xF0);
    EXPECT_TRUE(demo.Keyboard()->KeyRecord(1, kKey).empty());
  }
}

// A main window that, made and not yet shown, is handed a profile, as by a
// later start while the program still starts.
class HandedOnWhileStartingDlg : public CVellDlg {
 public:
  explicit HandedOnWhileStartingDlg(std::u16string path) : path_(std::move(path)) {}

 protected:
  bool OnInitDialog() override {
    const bool ok = CVellDlg::OnInitDialog();
    OpenProfileInMainWindow(path_);
    return ok;
  }

 private:
  std::u16string path_;
};

// The file a later start handed on while the program started is newer than
// the command line's: it opens, and the command line's does not.
TEST_F(DemoTest, AFileHandedOnWhileStartingWinsOverTheCommandLines) {
  namespace fs = std::filesystem;
  const std::string dir = t::TempPathOfThisProcess("demo-handed");
  fs::create_directories(dir);
  const std::size_t slot = static_cast<std::size_t>(KeySlot(2, 0));
  theAppData.m_nDeviceType = 1;
  theAppData.ResetToDefaults();
  theAppData.m_nMode[slot] = KEYMODE_MACRO;
  ASSERT_TRUE(theAppData.SaveProfile(platform::Utf8ToWide(dir + "/command-line.pro")));
  theAppData.m_nMode[slot] = KEYMODE_MEDIA;
  ASSERT_TRUE(theAppData.SaveProfile(platform::Utf8ToWide(dir + "/later.pro")));
  DemoKeyboard demo(1);
  OpenProfileInMainWindow(platform::Utf8ToWide(dir + "/command-line.pro"));
  theApp.m_mainWindowFactory = [&] {
    return std::make_unique<HandedOnWhileStartingDlg>(platform::Utf8ToWide(dir + "/later.pro"));
  };
  int mode = -1;
  Drive([&](CVellDlg& dlg) {
    EXPECT_TRUE(t::PumpUntil([&] { return dlg.WaitingProfile().empty() && theAppData.m_bBusy; }));
    t::Pump();
    mode = theAppData.m_nMode[slot];
    services.AnswerMessageBox(IDNO);  // no save on the way out
    platform::PostMessage(dlg.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
  });
  theApp.InitInstance();
  ASSERT_TRUE(shown);
  EXPECT_EQ(mode, KEYMODE_MEDIA);
  EXPECT_EQ(services.MessageBoxes().size(), 1u) << "the save question alone";
  fs::remove_all(dir);
}

// The language picked with the button is kept for the user: the next start
// speaks it from its first frame on, its boxes too, whatever the desktop's.
TEST_F(DemoTest, TheLanguagePickedIsKeptForTheNextStart) {
  DemoKeyboard demo(1);
  std::string first, second;
  std::u16string secondPanel;
  std::size_t pauses = 99;
  std::optional<std::string> keptWhileRunning;
  Drive([&](CVellDlg& dlg) {
    pauses = clock.SleepCount();  // the demo's keyboard is there: no search
    first = theAppData.m_strLanguage;
    Click(dlg, ITEM_LANGUAGE);  // Korean, then English
    t::Pump();
    keptWhileRunning = ReadKeptLanguage(KeptLanguagePath());
    // Round again, the last one right before an end with no idle moment.
    for (int i = 0; i < 3; ++i) Click(dlg, ITEM_LANGUAGE);  // Chinese, Korean, English
    platform::QuitAll();
  });
  EXPECT_EQ(RunKorvane(), 0);
  platform::ResetQuit();
  EXPECT_EQ(first, LANG_KOREAN);
  EXPECT_EQ(keptWhileRunning, LANG_ENGLISH);
  EXPECT_EQ(pauses, 0u);
  EXPECT_EQ(ReadKeptLanguage(KeptLanguagePath()), LANG_ENGLISH);
  Drive([&](CVellDlg& dlg) {
    second = theAppData.m_strLanguage;
    secondPanel = dlg.BuildInfoText();
    services.AnswerMessageBox(IDNO);
    Click(dlg, ITEM_EXIT);
  });
  EXPECT_EQ(RunKorvane(), 0);
  EXPECT_EQ(second, LANG_ENGLISH);
  EXPECT_NE(secondPanel.find(u"Korvane Programming Software"), std::u16string::npos);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text, ExitSaveQuestion(LANG_ENGLISH));
}

TEST_F(DemoTest, UnplugWhileRunningEndsTheProgramOnce) {
  DemoKeyboard demo(24);
  Drive([&](CVellDlg&) {
    demo.System().Unplug(demo.Keyboard());
    t::PumpUntil([&] { return platform::IsQuitting(); }, 5000);
  });
  RunKorvane();
  ASSERT_TRUE(shown);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text, u"Keyboard is not connected!");
}

TEST_F(DemoTest, WithoutAKeyboardTheProgramSaysSoAndEnds) {
  sim::SimHidSystem none;
  platform::hid::ScopedBackend backend(none);
  EXPECT_EQ(RunKorvane(), 0);
  EXPECT_EQ(clock.SleepCount(), 11u);  // start-up looked for it
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text, u"Keyboard is not connected!");
}

// The firmware screen the main window runs, once it shows; null when it
// does not come.
CVellDialogFirmwareUpdate* ShownFirmwareScreen() {
  CVellDialogFirmwareUpdate* screen = nullptr;
  t::PumpUntil([&] {
    screen = dynamic_cast<CVellDialogFirmwareUpdate*>(platform::Window::FromHandle(theAppData.m_hWndNotify));
    return screen && screen->IsWindowVisible();
  });
  return screen;
}

void ClickItem(CSkinDialog& screen, int id) {
  const RECT& r = screen.FindItem(id)->m_rect;
  t::LeftClick(screen, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::u16string WrittenText() { return DownloadResultMessage(FIRMWARE_RESULT_WRITTEN, "KOREA")->text; }

class DemoFirmwareTest : public DemoTest {
 protected:
  DemoFirmwareTest() : demo(1) {
    images = WriteDemoFirmwareImages(t::TempPathOfThisProcess("demo-firmware"), *demo.Keyboard());
  }
  // Runs the program: opens the firmware screen, lets `drive` work on it,
  // then leaves the program through its exit flow (if it still runs).
  void RunWithFirmwareScreen(std::function<void(CVellDialogFirmwareUpdate&)> drive) {
    Drive([this, drive](CVellDlg& dlg) {
      t::RunSoon([this, drive] {
        CVellDialogFirmwareUpdate* screen = ShownFirmwareScreen();
        if (!screen) {
          platform::QuitAll();
          return;
        }
        drive(*screen);
        if (!platform::IsQuitting()) ClickItem(*screen, FIRMWARE_ITEM_CANCEL);
      });
      Click(dlg, ITEM_FIRMWARE);
      if (platform::IsQuitting()) return;
      services.onMessageBox = [](const platform::MessageBoxRequest&) { return IDNO; };  // do not save
      Click(dlg, ITEM_EXIT);
    });
    RunKorvane();
  }
  // Open the good image and Update; true once the result has been handled.
  static bool Download(CVellDialogFirmwareUpdate& screen, platform::ScriptedServices& services,
                       const std::string& image) {
    services.AnswerFileDialog(Wide(image));
    ClickItem(screen, FIRMWARE_ITEM_OPEN);
    ClickItem(screen, FIRMWARE_ITEM_UPDATE);
    return t::PumpUntil([&] { return !screen.IsDownloading() || platform::IsQuitting(); }, 10000);
  }

  DemoKeyboard demo;
  DemoFirmwareImages images;
};

TEST_F(DemoFirmwareTest, TheDemoImagesAreNamedForTheModel) {
  EXPECT_TRUE(images.good.ends_with("/VF1-MT_V1.06.bin"));
  EXPECT_TRUE(images.damaged.ends_with("/VF1-MT_V1.06 damaged.bin"));
  sim::SimKeyboard noModel(15);
  EXPECT_TRUE(WriteDemoFirmwareImages(::testing::TempDir(), noModel).good.empty());
}

TEST_F(DemoFirmwareTest, RefusesTheDamagedImageAndWritesTheGoodOne) {
  ASSERT_FALSE(images.good.empty());
  std::u16string shownAfter;
  RunWithFirmwareScreen([&](CVellDialogFirmwareUpdate& screen) {
    demo.Keyboard()->ClearLog();
    services.AnswerFileDialog(Wide(images.damaged));
    ClickItem(screen, FIRMWARE_ITEM_OPEN);
    EXPECT_TRUE(screen.m_editFile.GetText().empty());
    ASSERT_TRUE(Download(screen, services, images.good));
    ClickItem(screen, FIRMWARE_ITEM_GET_VERSION);
    shownAfter = screen.m_editVersion.GetText();
  });
  ASSERT_TRUE(shown);
  ASSERT_GE(services.MessageBoxes().size(), 2u);
  EXPECT_EQ(services.MessageBoxes()[0].text, DamagedImageMessage("KOREA").text);
  EXPECT_EQ(services.MessageBoxes()[1].text, WrittenText());
  EXPECT_EQ(shownAfter, u"KVVF1-MT;V1.06.");
  // Every line of the image on the wire, in order, then the version request.
  const auto out = demo.Keyboard()->OutReports();
  std::ifstream file(images.good, std::ios::binary);
  std::string line;
  std::size_t i = 0;
  while (std::getline(file, line)) {
    ASSERT_LT(i, out.size());
    const auto p = out[i++].payload();
    ASSERT_EQ(p[1], 0x3A);
    for (std::size_t b = 0; 1 + 2 * b + 1 < line.size() - 1; ++b) {
      ASSERT_EQ(p[2 + b], std::stoi(line.substr(1 + 2 * b, 2), nullptr, 16)) << i;
    }
  }
  EXPECT_EQ(i, 32u * 1024 / 16 + 2);
  ASSERT_EQ(out.size(), i + 1);
  EXPECT_EQ(out.back().payload()[1], 0xF9);
}

TEST_F(DemoFirmwareTest, AKeyboardOffTheBusEndsTheProgramOnlyAfterTheResult) {
  demo.Keyboard()->SetFirmwareRestart(sim::FirmwareRestart::LeavesBus);
  RunWithFirmwareScreen([&](CVellDialogFirmwareUpdate& screen) {
    EXPECT_TRUE(Download(screen, services, images.good));
    t::PumpUntil([] { return platform::IsQuitting(); }, 5000);
  });
  ASSERT_TRUE(shown);
  ASSERT_EQ(services.MessageBoxes().size(), 2u);
  EXPECT_EQ(services.MessageBoxes()[0].text, WrittenText());
  EXPECT_EQ(services.MessageBoxes()[1].text, u"Keyboard is not connected!");
  EXPECT_EQ(demo.Keyboard()->FirmwareUpdates(), 1);
}

TEST_F(DemoFirmwareTest, AKeyboardBackBeforeTheResultIsSeenEndsNothing) {
  demo.Keyboard()->SetFirmwareRestart(sim::FirmwareRestart::LeavesBus);
  services.onMessageBox = [&](const platform::MessageBoxRequest& box) {
    if (box.text == WrittenText()) demo.System().Plug(demo.Keyboard());
    return IDOK;
  };
  bool stillRunning = false;
  RunWithFirmwareScreen([&](CVellDialogFirmwareUpdate& screen) {
    EXPECT_TRUE(Download(screen, services, images.good));
    t::Pump(50);
    stillRunning = !platform::IsQuitting() && screen.IsWindowVisible();
  });
  ASSERT_TRUE(shown);
  EXPECT_TRUE(stillRunning);
  for (const auto& box : services.MessageBoxes()) EXPECT_NE(box.text, u"Keyboard is not connected!");
}

// The innermost modal screen once it is a shown Screen; null when none comes.
template <typename Screen>
Screen* ShownModal() {
  Screen* screen = nullptr;
  t::PumpUntil([&] {
    screen = dynamic_cast<Screen*>(t::ModalWindow());
    return screen && screen->IsWindowVisible();
  });
  return screen;
}

// On both demo models, whichever way the keyboard cuts its answer: keys
// selected on the trigger screen get a triple in the editor, Update writes
// it to the keyboard, Read brings it back over a changed copy, and OK keeps
// it.
TEST_F(DemoTest, TriggerValuesReachTheKeyboardAndComeBack) {
  struct Case {
    int type;
    sim::TableAnswer answer;
  };
  const Case cases[] = {
      {1, {}},
      {14, {}},
      {1, {{60}, 82}},  // the model's keys, 20 a chunk
      {14, {{1, 61, 17, 2, 60, 33, 5}, 108}},  // chunks of mixed lengths
  };
  for (const Case& c : cases) {
    const int type = c.type;
    DemoKeyboard demo(type);
    demo.Keyboard()->SetTableAnswer(c.answer);
    const std::size_t boxesBefore = services.MessageBoxes().size();
    bool done = false;
    Drive([&](CVellDlg& dlg) {
      t::RunSoon([&] {
        auto* screen = ShownModal<VellDialogTrigger>();
        if (!screen) {
          platform::QuitAll();
          return;
        }
        for (int k : {3, 7}) ClickItem(*screen, ITEM_KEY_BASE + k);
        t::RunSoon([] {
          auto* editor = ShownModal<VellDialogTriggerSet>();
          if (!editor) {
            platform::QuitAll();
            return;
          }
          for (int id : {TRIGGER_SET_UPPER_UP, TRIGGER_SET_UPPER_UP, TRIGGER_SET_THRESHOLD_UP}) ClickItem(*editor, id);
          ClickItem(*editor, TRIGGER_SET_OK);
        });
        ClickItem(*screen, TRIGGER_ITEM_SET);
        ClickItem(*screen, TRIGGER_ITEM_WRITE);
        screen->m_keyTrigger[3] = {20, 21, 0};
        ClickItem(*screen, TRIGGER_ITEM_READ);
        ClickItem(*screen, TRIGGER_ITEM_OK);
        done = true;
      });
      Click(dlg, ITEM_TRIGGER);
      services.onMessageBox = [](const platform::MessageBoxRequest& box) {
        return box.text == u"OK!" ? IDOK : IDNO;  // do not save
      };
      Click(dlg, ITEM_EXIT);
    });
    EXPECT_EQ(RunKorvane(), 0) << type;
    EXPECT_TRUE(done) << type;
    const auto bytes = demo.Keyboard()->Trigger();
    for (int k : {3, 7}) {
      const auto e = static_cast<std::size_t>(3 * (k - 1));
      EXPECT_EQ((KeyTrigger{bytes[e], bytes[e + 1], bytes[e + 2]}), (KeyTrigger{12, 25, 1})) << type << " key " << k;
      EXPECT_EQ(theAppData.m_keyTrigger[static_cast<std::size_t>(k)], (KeyTrigger{12, 25, 1})) << type;
    }
    EXPECT_EQ(theAppData.m_keyTrigger[4], (KeyTrigger{10, 25, 0})) << type;
    // "OK!" after Update and after Read, then the exit flow's question.
    const auto& boxes = services.MessageBoxes();
    ASSERT_EQ(boxes.size(), boxesBefore + 3) << type;
    EXPECT_EQ(boxes[boxesBefore].text, u"OK!") << type;
    EXPECT_EQ(boxes[boxesBefore + 1].text, u"OK!") << type;
    services.onMessageBox = nullptr;
    theAppData.m_hwi.__closeDev();
  }
}

// One message for one event while the travel monitor reads: a keyboard
// pulled mid-reading ends the monitor without a box of its own and the main
// window's single "Keyboard is not connected!" ends the program; a keyboard
// that stays but does not answer gets the monitor's message once, and the
// program goes on.
TEST_F(DemoTest, TheTravelMonitorLeavesAnUnplugToTheMainWindow) {
  struct Case {
    const char* name;
    std::function<void(DemoKeyboard&)> fail;
    std::u16string box;
    bool quits;
  };
  const Case cases[] = {
      {"pulled", [](DemoKeyboard& demo) { demo.Keyboard()->UnplugAfterReports(1); }, u"Keyboard is not connected!",
       true},
      {"silent", [](DemoKeyboard& demo) { demo.Keyboard()->SetFault(sim::Fault::NoAnswer); },
       u"Write command unsuccessful!!", false},
  };
  for (const Case& c : cases) {
    DemoKeyboard demo(1);
    const std::size_t boxesBefore = services.MessageBoxes().size();
    services.onMessageBox = [](const platform::MessageBoxRequest& box) {
      return box.type & MB_YESNO ? IDNO : IDOK;  // do not save
    };
    bool monitorRan = false;
    Drive([&](CVellDlg& dlg) {
      t::RunSoon([&] {
        auto* trigger = ShownModal<VellDialogTrigger>();
        if (!trigger) {
          platform::QuitAll();
          return;
        }
        t::RunSoon([&] {
          auto* monitor = ShownModal<VellDialogTrack>();
          if (!monitor) {
            platform::QuitAll();
            return;
          }
          monitorRan = true;
          c.fail(demo);
          t::FireTimer(*monitor, TRACK_TIMER_ID);
          t::PumpUntil([&] { return platform::IsQuitting(); }, c.quits ? 5000 : 200);
        });
        ClickItem(*trigger, TRIGGER_ITEM_TRACK);
        if (!platform::IsQuitting()) ClickItem(*trigger, TRIGGER_ITEM_CANCEL);
      });
      Click(dlg, ITEM_TRIGGER);
      if (!platform::IsQuitting()) Click(dlg, ITEM_EXIT);
    });
    RunKorvane();
    EXPECT_TRUE(monitorRan) << c.name;
    std::vector<std::u16string> boxes;
    for (std::size_t i = boxesBefore; i < services.MessageBoxes().size(); ++i) {
      boxes.push_back(services.MessageBoxes()[i].text);
    }
    // The exit flow's question follows when the program goes on.
    ASSERT_FALSE(boxes.empty()) << c.name;
    EXPECT_EQ(boxes[0], c.box) << c.name;
    EXPECT_EQ(boxes.size(), c.quits ? 1u : 2u) << c.name;
    services.onMessageBox = nullptr;
    theAppData.m_hwi.__closeDev();
    platform::ResetQuit();
  }
}

// Where the demo writes its samples: beside itself when its pictures are
// beside it (a build folder), else, installed, in the user's data folder by
// the base directory rules, even where the program's folder takes files.
TEST(DemoFirmwareFolder, BesideTheProgramElseTheUsersDataFolder) {
  const std::string build = "/src/build/release/bin/";
  const std::string builtLibrary = build + "Korvane RES.res";
  const std::string installed = "/opt/k/bin/";
  const std::string installedLibrary = "/opt/k/share/korvane/Korvane RES.res";
  // An installed program in a folder that takes files: a prefix of the user's.
  const std::string writable = t::TempPathOfThisProcess("prefix/bin") + "/";
  std::filesystem::create_directories(writable);
  const std::string writableLibrary = t::TempPathOfThisProcess("prefix/share/korvane/Korvane RES.res");
  const std::string homeData = "/home/u/.local/share/korvane/demo-firmware";
  struct Case {
    const char* name;
    std::string programDir, libraryPath;
    const char* xdgDataHome;  // null: unset
    const char* home;
    std::string folder;
  };
  const Case cases[] = {
      {"build folder", build, builtLibrary, "/x/data", "/home/u", build + "demo-firmware"},
      {"installed, its folder takes files", writable, writableLibrary, "/x/data", "/home/u",
       "/x/data/korvane/demo-firmware"},
      {"XDG_DATA_HOME", installed, installedLibrary, "/x/data", "/home/u", "/x/data/korvane/demo-firmware"},
      {"XDG_DATA_HOME unset", installed, installedLibrary, nullptr, "/home/u", homeData},
      {"XDG_DATA_HOME empty", installed, installedLibrary, "", "/home/u", homeData},
      {"XDG_DATA_HOME relative", installed, installedLibrary, "data", "/home/u", homeData},
      {"no home either", installed, installedLibrary, nullptr, nullptr, ""},
      {"a relative home", installed, installedLibrary, nullptr, "u", ""},
      {"no pictures found", build, "", nullptr, "/home/u", homeData},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DemoFirmwareFolder(c.programDir, c.libraryPath, c.xdgDataHome, c.home), c.folder) << c.name;
  }

  // The user's data folder is made with its parents, each for the user
  // alone, as the base directory rules ask.
  const std::string data = t::TempPathOfThisProcess("fresh-data");
  std::filesystem::remove_all(data);
  const DemoFirmwareImages images = WriteDemoFirmwareImages(
      DemoFirmwareFolder(installed, installedLibrary, data.c_str(), nullptr), sim::SimKeyboard(1));
  EXPECT_EQ(images.good, data + "/korvane/demo-firmware/VF1-MT_V1.06.bin");
  for (const std::string& made : {data, data + "/korvane", data + "/korvane/demo-firmware"}) {
    EXPECT_EQ(std::filesystem::status(made).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all)
        << made;
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(images.good));
  EXPECT_TRUE(std::filesystem::is_regular_file(images.damaged));
  std::filesystem::remove_all(data);
  std::filesystem::remove_all(t::TempPathOfThisProcess("prefix"));
}

TEST(DemoCommandLine, DeviceType) {
  struct Case {
    const char* argument;  // null: none given
    int type;
  };
  // korvane-cli --demo=TYPE takes the same (sim/SimDeviceTypes.h): digits
  // alone, no sign and no space.
  // An argument that is no number is the profile to open, on the default
  // type.
  const Case cases[] = {{nullptr, 1}, {"14", 14}, {"44", 44},  {"0014", 14}, {"50", 0}, {"7", 0},
                        {"16", 0},    {"0", 0},   {"-1", 0},   {"+14", 0},   {" 14", 0}, {"14 ", 0},
                        {"x1", 1},    {"", 0},    {"99999999999999999999", 0}};
  char prog[] = "korvane-demo";
  for (const Case& c : cases) {
    std::string argument = c.argument ? c.argument : "";
    char* argv[] = {prog, c.argument ? argument.data() : nullptr, nullptr};
    EXPECT_EQ(DemoDeviceType(c.argument ? 2 : 1, argv), c.type) << (c.argument ? c.argument : "(none)");
  }
  struct Arguments {
    std::vector<std::string> argv;
    int type;
    std::string profile;
  };
  const Arguments given[] = {
      {{"game.pro"}, 1, "game.pro"},
      {{"./14"}, 1, "./14"},
      {{"14", "game.pro"}, 14, "game.pro"},
      {{"50", "game.pro"}, 0, "game.pro"},
      {{"14"}, 14, ""},
  };
  for (const Arguments& a : given) {
    std::vector<std::string> words = a.argv;
    std::vector<char*> argv{prog};
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const DemoArguments read = ReadDemoArguments(static_cast<int>(words.size()) + 1, argv.data());
    EXPECT_EQ(read.deviceType, a.type) << a.argv.front();
    EXPECT_EQ(read.profile, a.profile) << a.argv.front();
  }
  EXPECT_EQ(sim::SimulatedDeviceTypes().size(), std::size(korvane::kProducts));
  const std::string refusal = DemoRefusalText("50");
  EXPECT_NE(refusal.find("\"50\""), std::string::npos) << refusal;
  EXPECT_NE(refusal.find(" 1 2 3 4 5 11 12 13 14 15 21 22 23 24 25 26 31 32 33 34 41 42 43 44\n"), std::string::npos)
      << refusal;
}

}  // namespace
