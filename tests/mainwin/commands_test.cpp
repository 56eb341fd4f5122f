// The main window's commands: clicks on keys and buttons, layers, language,
// the transfer jobs, profiles, the exit flow, the tray, device loss and the
// click lock.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/manual.h"
#include "app/core/profile.h"
#include "app/core/profile_folder.h"
#include "platform/core/codepage.h"
#include "hwi/Protocol.h"
#include "platform/core/vkeys.h"
#include "platform/services/device_notify.h"
#include "platform/services/shell.h"
#include "platform/services/tray.h"
#include "tests/app/table_answers.h"
#include "tests/mainwin/main_fixture.h"
#include "tests/platform/special_files.h"
#include "tests/platform/stand_in_opener.h"
#include "tests/platform/scratch_folder.h"

namespace maintest {
namespace {

namespace fs = std::filesystem;

// Keys: the screen opens for the clicked key on the current layer; only its
// IDOK marks the configuration as not written. At scale 1 and 1.5.
TEST_F(MainWindowTest, KeyClicksOpenTheKeyScreenAtEitherScale) {
  for (int height : {1080, 1620}) {
    SCOPED_TRACE(height);
    ASSERT_TRUE(Start(1, height));
    ClickKey(32);  // W
    EXPECT_EQ(dlg->editedKeys, (std::vector<int>{32}));
    EXPECT_FALSE(theAppData.m_bNotWritten);
    dlg->answer = [](int) { return IDOK; };
    Click(ITEM_LAYER_TOP);  // the single layer button switches to the Fn layer
    ClickKey(82);
    EXPECT_EQ(dlg->editedKeys, (std::vector<int>{32, 82}));
    EXPECT_EQ(dlg->editedLevels, (std::vector<int>{0, 1}));
    EXPECT_TRUE(theAppData.m_bNotWritten);
    // Label text over a button: the button acts.
    const RECT label = dlg->Item(ITEM_LABEL_LANGUAGE).m_rect;
    t::LeftClick(*dlg, {label.left + 2, label.top + 2});
    EXPECT_EQ(theAppData.m_strLanguage, "en-US");
    // No item: nothing.
    t::LeftClick(*dlg, {5, 300});
    EXPECT_EQ(dlg->screens.size(), 2u);
    dlg.reset();
    theAppData.m_hwi.__closeDev();
    system.Remove(keyboard);
  }
}

TEST_F(MainWindowTest, ScreensOfTheOtherButtons) {
  ASSERT_TRUE(Start(1));
  Click(ITEM_TRIGGER);
  Click(ITEM_WRITE_LIGHT);
  Click(ITEM_FIRMWARE);
  EXPECT_EQ(dlg->screens, (std::vector<int>{ITEM_TRIGGER, ITEM_WRITE_LIGHT, ITEM_FIRMWARE}));
  EXPECT_FALSE(theAppData.m_bNotWritten);
}

// The page of a language in the build folder's manual.
std::string BuiltManualPage(std::string_view language) {
  return std::string(KORVANE_BUILT_MANUAL) + ManualEditionOf(language).page;
}

// The help button: the manual beside the build's bin/, where the install
// puts it under the prefix, goes to the desktop's opener (a stand-in here);
// when it is missing, or the opener says that no viewer took it (xdg-open's
// 3 where no web browser is installed) or none is there, a box in the
// program's language names its path. The opener's answer comes later, from
// a worker, while the window goes on.
TEST_F(MainWindowTest, TheHelpButtonShowsTheManualOrNamesItsPath) {
  ASSERT_EQ(ManualFolder(), KORVANE_BUILT_MANUAL);
  const std::string missing = t::TempPathOfThisProcess("no manual/index.html");
  openertest::StandInOpener opener;
  services.PassShellOpensThrough(true);
  struct Case {
    const char* name;
    const char* language;
    std::string manual;  // empty: the program's own
    int openerStatus;    // -1: no opener
    std::u16string box;  // empty: none
  };
  const Case cases[] = {
      {"shown", "KOREA", "", 0, u""},
      {"shown, English", "en-US", "", 0, u""},
      {"no viewer", "zh-CN", "", 3, ManualNotShownText("zh-CN", BuiltManualPage("zh-CN"))},
      {"no opener", "en-US", "", -1, ManualNotShownText("en-US", BuiltManualPage("en-US"))},
      {"missing", "en-US", missing, 0, ManualMissingText("en-US", missing)},
      {"missing, Korean", "KOREA", missing, 3, ManualMissingText("KOREA", missing)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start(1));
    theAppData.m_strLanguage = c.language;
    dlg->manual = c.manual;
    opener.Install(c.openerStatus);
    if (!c.box.empty()) services.AnswerMessageBox(IDOK);
    const std::size_t opensBefore = services.ShellOpens().size();
    const std::size_t boxesBefore = services.MessageBoxes().size();
    Click(ITEM_HELP);
    // Until the opener's answer has come and been acted on.
    EXPECT_TRUE(t::PumpUntil([&] { return dlg->ManualOpeners() == 0; }));
    t::Pump();
    EXPECT_EQ(opener.Given().empty(), !c.manual.empty() || c.openerStatus < 0);
    const std::vector<std::u16string> all = services.ShellOpens();
    const std::vector<std::u16string> opens(all.begin() + static_cast<long>(opensBefore), all.end());
    EXPECT_EQ(opens, c.manual.empty() ? std::vector<std::u16string>{platform::Utf8ToWide(BuiltManualPage(c.language))}
                                      : std::vector<std::u16string>{});
    ASSERT_EQ(services.MessageBoxes().size() - boxesBefore, c.box.empty() ? 0u : 1u);
    if (!c.box.empty()) {
      EXPECT_EQ(services.MessageBoxes().back().text, c.box);
    }
    EXPECT_EQ(services.Unanswered(), 0);
    dlg.reset();
    theAppData.m_hwi.__closeDev();
    system.Remove(keyboard);
  }
}

// The help button opens the manual of the language the window shows: the
// one it started in, and, after each press of the language button, the one
// that button switched to; the opener is given that page, and it is there.
TEST_F(MainWindowTest, TheHelpButtonOpensTheManualOfTheLanguageShown) {
  openertest::StandInOpener opener;
  services.PassShellOpensThrough(true);
  opener.Install(0);
  for (const char* start : {LANG_KOREAN, LANG_CHINESE, LANG_ENGLISH}) {
    SCOPED_TRACE(start);
    ASSERT_TRUE(Start(1));
    theAppData.m_strLanguage = start;
    const std::size_t boxesBefore = services.MessageBoxes().size();
    std::vector<std::u16string> expected;
    for (int press = 0; press < 3; ++press) {
      if (press > 0) Click(ITEM_LANGUAGE);
      SCOPED_TRACE(theAppData.m_strLanguage);
      const std::string page = BuiltManualPage(theAppData.m_strLanguage);
      EXPECT_TRUE(fs::is_regular_file(page)) << page;
      expected.push_back(platform::Utf8ToWide(page));
      const std::size_t opensBefore = services.ShellOpens().size();
      Click(ITEM_HELP);
      EXPECT_TRUE(t::PumpUntil([&] { return dlg->ManualOpeners() == 0; }));
      const std::vector<std::u16string> all = services.ShellOpens();
      EXPECT_EQ(std::vector<std::u16string>(all.begin() + static_cast<long>(opensBefore), all.end()),
                std::vector<std::u16string>{expected.back()});
    }
    // Each of the three languages once.
    EXPECT_EQ(std::set<std::u16string>(expected.begin(), expected.end()).size(), 3u);
    EXPECT_EQ(services.MessageBoxes().size(), boxesBefore);
    dlg.reset();
    theAppData.m_hwi.__closeDev();
    system.Remove(keyboard);
  }
}

// Families 2 to 5: two layer buttons; clicking the current one does nothing.
TEST_F(MainWindowTest, LayerButtonsAndSelection) {
  ASSERT_TRUE(Start(11));
  const auto state = [this] {
    return std::vector<int>{theAppData.m_nLevel, dlg->Item(ITEM_LAYER_TOP).m_bSelected,
                            dlg->Item(ITEM_LAYER_FN).m_bSelected, dlg->Item(ITEM_LABEL_LAYER_TOP).m_bSelected,
                            dlg->Item(ITEM_LABEL_LAYER_FN).m_bSelected};
  };
  EXPECT_EQ(state(), (std::vector<int>{0, 1, 0, 1, 0}));
  Click(ITEM_LAYER_FN);
  EXPECT_EQ(state(), (std::vector<int>{1, 0, 1, 0, 1}));
  Click(ITEM_LAYER_FN);
  EXPECT_EQ(state(), (std::vector<int>{1, 0, 1, 0, 1}));
  Click(ITEM_LAYER_TOP);
  EXPECT_EQ(state(), (std::vector<int>{0, 1, 0, 1, 0}));
  Click(ITEM_LAYER_TOP);
  EXPECT_EQ(state(), (std::vector<int>{0, 1, 0, 1, 0}));
}

TEST_F(MainWindowTest, SingleLayerButtonOfTheFirstFamilyToggles) {
  ASSERT_TRUE(Start(1));
  Click(ITEM_LAYER_TOP);
  EXPECT_EQ(theAppData.m_nLevel, 1);
  EXPECT_TRUE(dlg->Item(ITEM_LABEL_LAYER_FN).m_bSelected);
  EXPECT_FALSE(dlg->Item(ITEM_LABEL_LAYER_TOP).m_bSelected);
  Click(ITEM_LAYER_TOP);
  EXPECT_EQ(theAppData.m_nLevel, 0);
  EXPECT_TRUE(dlg->Item(ITEM_LABEL_LAYER_TOP).m_bSelected);
  EXPECT_FALSE(dlg->Item(ITEM_LABEL_LAYER_FN).m_bSelected);
}

TEST_F(MainWindowTest, WriteSucceedsThenFails) {
  ASSERT_TRUE(Start(1));
  theAppData.m_bNotWritten = TRUE;
  keyboard->ClearLog();
  Click(ITEM_WRITE_KEYS);
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"OK!!"}));
  EXPECT_EQ(services.MessageBoxes()[0].caption, u"Korvane");
  EXPECT_FALSE(theAppData.m_bNotWritten);
  EXPECT_FALSE(keyboard->KeyRecord(1, 1).empty());

  theAppData.m_bNotWritten = TRUE;
  system.Unplug(keyboard);
  Click(ITEM_WRITE_KEYS);
  EXPECT_EQ(BoxTexts().back(), u"Failed!");
  EXPECT_EQ(services.MessageBoxes().back().caption, u"Korvane");
  EXPECT_TRUE(theAppData.m_bNotWritten);
}

TEST_F(MainWindowTest, ReadAndCountersSucceedThenFail) {
  ASSERT_TRUE(Start(1));
  // What the keyboard holds: an assignment of another key on key 3.
  theAppData.m_nMode[KeySlot(3, 0)] = KEYMODE_SINGLE;
  theAppData.m_nHWCode[KeySlot(3, 0)] = Code(u"B");
  ASSERT_TRUE(theAppData.WriteKeysToDevice(nullptr, 82));
  theAppData.ResetToDefaults();
  theAppData.m_bNotWritten = TRUE;
  std::array<std::uint32_t, 108> counters{};
  counters[9] = 42;
  counters[0] = 3;
  keyboard->SetPressCounters(counters);

  Click(ITEM_LOAD);
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"OK!!"}));
  EXPECT_EQ(theAppData.m_nHWCode[KeySlot(3, 0)], Code(u"B"));
  EXPECT_FALSE(theAppData.m_bNotWritten);  // the configuration is the keyboard's

  Click(ITEM_COUNTER);
  EXPECT_EQ(BoxTexts().size(), 1u);  // a counter read that worked says nothing
  EXPECT_EQ(theAppData.m_nPressCount[10], 42);
  EXPECT_EQ(theAppData.m_nMostPressedKey, 10);

  theAppData.m_bNotWritten = TRUE;
  keyboard->SetFault(sim::Fault::NoAnswer);
  Click(ITEM_LOAD);
  Click(ITEM_COUNTER);
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"OK!!", u"Failed!", u"Failed!"}));
  EXPECT_TRUE(theAppData.m_bNotWritten);
  EXPECT_EQ(theAppData.m_nPressCount[10], 42);  // left as it was
}

// The library's colour or counter table as bytes, as it holds it: a counter
// read that the keyboard does not answer hands the counters out.
std::vector<std::uint8_t> LibraryTable(sim::SimKeyboard& keyboard, bool counters) {
  std::vector<std::uint8_t> bytes;
  if (!counters) {
    LightAreaArray light{};
    theAppData.m_hwi.getKeyboardLightArea(light);
    for (int b : light) bytes.push_back(static_cast<std::uint8_t>(b));
    return bytes;
  }
  const sim::Fault fault = keyboard.GetFault();
  keyboard.SetFault(sim::Fault::NoAnswer);
  PressCounterArray held{};
  theAppData.m_hwi.getPressCounterFromDev(held);
  keyboard.SetFault(fault);
  for (int counter : held) {
    const auto value = static_cast<std::uint32_t>(counter);
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
  }
  return bytes;
}

// The key read (with the colours after it) and the press counter read on an
// 82-key model, walked through the table of answers. An answer that brings
// the records and at least the model's keys' table bytes, in chunks of any
// allowed length, brings the keyboard's values. Any other says "Failed!"
// and changes nothing in the application's data, nor in the library's table
// beyond what the protocol let it take; Write then sends the assignments as
// they were.
TEST_F(MainWindowTest, ReadsTakeEveryAnswerWithTheModelsKeys) {
  struct Read {
    const char* name;
    int item;
    std::uint8_t end;
  };
  const Read reads[] = {
      {"key read", ITEM_LOAD, korvane::protocol::kKeyEnd},
      {"press counters", ITEM_COUNTER, korvane::protocol::kCounterEnd},
  };
  for (const Read& read : reads) {
    for (const apptest::TableAnswer& answer : apptest::kTableAnswers) {
      SCOPED_TRACE(std::string(read.name) + ", " + answer.name);
      dlg.reset();
      if (keyboard) system.Remove(keyboard);
      theAppData.m_hwi.__closeDev();
      services = platform::ScriptedServices();
      services.SetPassThrough(&platform::DesktopServices());
      ASSERT_TRUE(Start(1));
      // The user's assignments, as a Write sends them.
      theAppData.m_nMode[KeySlot(5, 0)] = KEYMODE_SINGLE;
      theAppData.m_nHWCode[KeySlot(5, 0)] = Code(u"C");
      keyboard->ClearLog();
      ASSERT_TRUE(theAppData.WriteKeysToDevice(nullptr, 82));
      const auto written = keyboard->OutReports();
      // What the keyboard holds since: B on key 3, counters and colours.
      std::array<std::uint8_t, 64> record{0x00, korvane::protocol::kKeyRecord, 1, 3, 0, 1};
      record[6] = static_cast<std::uint8_t>(Code(u"B"));
      keyboard->SetKeyRecord(1, 3, {record});
      std::array<std::uint32_t, 108> counters{};
      counters[9] = 42;
      keyboard->SetPressCounters(counters);
      std::array<std::uint8_t, 324> colours{};
      colours.fill(77);
      keyboard->SetLight(colours);
      theAppData.m_nPressCount[2] = 7;
      theAppData.m_bNotWritten = TRUE;
      const DeviceTables before = theAppData.SnapshotTables();
      const bool keys = read.item == ITEM_LOAD;
      const std::vector<std::uint8_t> library = LibraryTable(*keyboard, !keys);

      answer.apply(*keyboard, read.end);
      keyboard->ClearLog();
      for (int i = 0; i < answer.reads; ++i) Click(read.item);
      const int taken = theAppData.m_hwi.getTableBytesRead();
      if (apptest::Accepted(answer.table) && (!keys || answer.keys == apptest::KeyRead::Records)) {
        EXPECT_EQ(BoxTexts(), keys ? std::vector<std::u16string>{u"OK!!"} : std::vector<std::u16string>{});
        if (keys) {
          EXPECT_EQ(theAppData.m_nHWCode[KeySlot(3, 0)], Code(u"B"));
          for (int k = 1; k <= 82; ++k) EXPECT_EQ(theAppData.m_lightArea[k], (std::array<int, 3>{77, 77, 77})) << k;
        } else {
          EXPECT_EQ(theAppData.m_nPressCount[10], 42);
          EXPECT_EQ(theAppData.m_nMostPressedKey, 10);
        }
        continue;
      }
      EXPECT_EQ(BoxTexts(), std::vector<std::u16string>(static_cast<std::size_t>(answer.reads), u"Failed!"));
      EXPECT_TRUE(apptest::SameTables(theAppData.SnapshotTables(), before));
      EXPECT_TRUE(theAppData.m_bNotWritten);
      const std::vector<std::uint8_t> after = LibraryTable(*keyboard, !keys);
      EXPECT_LT(taken, (keys ? 3 : 4) * 82);
      EXPECT_TRUE(std::equal(after.begin() + taken, after.end(), library.begin() + taken));
      if (!keys) continue;
      // A key read that failed asks for no colours after it.
      int colourRequests = 0;
      for (const auto& r : keyboard->OutReports()) colourRequests += r.payload()[1] == korvane::protocol::kLightRead;
      if (answer.keys == apptest::KeyRead::Fails) {
        EXPECT_EQ(colourRequests, 0);
      }

      keyboard->ClearLog();
      Click(ITEM_WRITE_KEYS);
      EXPECT_EQ(BoxTexts().back(), u"OK!!");
      std::vector<std::vector<std::uint8_t>> sent;
      std::vector<std::vector<std::uint8_t>> first;
      for (const auto& r : keyboard->OutReports()) sent.push_back(r.bytes);
      for (const auto& r : written) first.push_back(r.bytes);
      EXPECT_TRUE(sent == first) << "the Write sends what it sent before the Read";
    }
  }
}

// ReadAll on a 108-key model, which has no per-key colours: whatever the
// keyboard answers to the colour request, the keys are taken and the
// configuration counts as the keyboard's. The colours come only from a
// whole table; any shorter answer leaves the application's as they were.
TEST_F(MainWindowTest, ReadAllWithoutKeyLightsTakesTheKeysWhateverTheColourAnswer) {
  const struct {
    const char* name;
    void (*apply)(sim::SimKeyboard&);
    bool coloursTaken;
  } cases[] = {
      {"the end report alone", [](sim::SimKeyboard& k) { k.SetTableAnswer({{61}, 0}); }, false},
      {"20 keys' bytes", [](sim::SimKeyboard& k) { k.SetTableAnswer({{61}, 20}); }, false},
      {"no answer", [](sim::SimKeyboard& k) { k.SetUnansweredRequest(korvane::protocol::kLightRead); }, false},
      {"the whole table", [](sim::SimKeyboard&) {}, true},
  };
  constexpr int kType = 14;
  ASSERT_EQ(KeyCountOfDeviceType(kType), 108);
  ASSERT_FALSE(HasKeyLights(kType));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dlg.reset();
    if (keyboard) system.Remove(keyboard);
    theAppData.m_hwi.__closeDev();
    services = platform::ScriptedServices();
    services.SetPassThrough(&platform::DesktopServices());
    ASSERT_TRUE(Start(kType));
    // The keyboard holds B on key 3 and colours 77; the application other colours.
    std::array<std::uint8_t, 64> record{0x00, korvane::protocol::kKeyRecord, 1, 3, 0, 1};
    record[6] = static_cast<std::uint8_t>(Code(u"B"));
    keyboard->SetKeyRecord(1, 3, {record});
    std::array<std::uint8_t, 324> colours{};
    colours.fill(77);
    keyboard->SetLight(colours);
    for (auto& rgb : theAppData.m_lightArea) rgb = {1, 2, 3};
    const auto coloursBefore = theAppData.m_lightArea;
    theAppData.m_bNotWritten = TRUE;
    c.apply(*keyboard);
    keyboard->ClearLog();

    Click(ITEM_LOAD);
    EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"OK!!"}));
    EXPECT_EQ(theAppData.m_nHWCode[KeySlot(3, 0)], Code(u"B"));
    EXPECT_EQ(theAppData.m_nMode[KeySlot(3, 0)], KEYMODE_SINGLE);
    EXPECT_FALSE(theAppData.m_bNotWritten);
    int colourRequests = 0;
    for (const auto& r : keyboard->OutReports()) colourRequests += r.payload()[1] == korvane::protocol::kLightRead;
    EXPECT_EQ(colourRequests, 1) << "the colours are still asked for";
    if (c.coloursTaken) {
      for (int k = 1; k <= 108; ++k) EXPECT_EQ(theAppData.m_lightArea[k], (std::array<int, 3>{77, 77, 77})) << k;
    } else {
      EXPECT_TRUE(theAppData.m_lightArea == coloursBefore);
    }
  }
}

class ProfileFiles : public MainWindowTest {
 protected:
  std::u16string Path(const char* name) const { return (dir / name).u16string(); }
  testscratch::ScratchFolder scratch{"korvane-main"};
  fs::path dir = scratch.Path();
};

TEST_F(ProfileFiles, SaveAndOpenThroughTheFileDialog) {
  ASSERT_TRUE(Start(1));
  const int factoryMode = theAppData.m_nMode[KeySlot(7, 1)];
  theAppData.m_nMode[KeySlot(7, 1)] = KEYMODE_MEDIA;
  theAppData.m_nHWCode[KeySlot(7, 1)] = 0xB0;
  theAppData.m_bNotWritten = TRUE;
  services.AnswerFileDialog(Path("mine.pro"));
  Click(ITEM_SAVE);
  ASSERT_TRUE(fs::exists(dir / "mine.pro"));
  const auto& save = services.FileDialogs().at(0);
  EXPECT_FALSE(save.open);
  EXPECT_EQ(save.defaultExt, u"pro");
  EXPECT_EQ(save.filterText, u"pro(*.pro)|*.pro|All Files(*.*)|*.*||");
  EXPECT_TRUE(save.flags & OFN_OVERWRITEPROMPT);
  EXPECT_TRUE(save.fileName.empty());

  Click(ITEM_DEFAULT);
  EXPECT_EQ(theAppData.m_nMode[KeySlot(7, 1)], factoryMode);
  EXPECT_TRUE(theAppData.m_bNotWritten);  // neither reset nor save touch it

  services.AnswerFileDialog(Path("mine.pro"));
  Click(ITEM_OPEN);
  EXPECT_TRUE(services.FileDialogs().at(1).open);
  EXPECT_EQ(theAppData.m_nMode[KeySlot(7, 1)], KEYMODE_MEDIA);
  EXPECT_EQ(theAppData.m_nHWCode[KeySlot(7, 1)], 0xB0);
  EXPECT_TRUE(services.MessageBoxes().empty());
}

TEST_F(ProfileFiles, FailuresAreReported) {
  ASSERT_TRUE(Start(1));
  theAppData.m_strLanguage = "en-US";
  services.AnswerFileDialog(Path("missing-folder/x.pro"));
  Click(ITEM_SAVE);
  {
    std::FILE* f = std::fopen((dir / "bad.pro").c_str(), "w");
    std::fputs("not a profile", f);
    std::fclose(f);
  }
  theAppData.m_nMode[KeySlot(2, 0)] = KEYMODE_MACRO;
  services.AnswerFileDialog(Path("bad.pro"));
  Click(ITEM_OPEN);
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{ProfileSaveFailedText("en-US"), ProfileOpenFailedText("en-US")}));
  EXPECT_EQ(theAppData.m_nMode[KeySlot(2, 0)], KEYMODE_MACRO);  // nothing changed
}

// A save over a FIFO, a device, a folder or a loop of links says that the
// profile could not be saved, as any failed save does, and leaves it what it
// was.
TEST_F(ProfileFiles, SaveRefusesWhatIsNotARegularFile) {
  ASSERT_TRUE(Start(1));
  theAppData.m_strLanguage = "en-US";
  const std::string path = (dir / "special.pro").string();
  const std::string notMade = filetest::WithEachSpecialFile(path, [&](const filetest::SpecialFile& special) {
    SCOPED_TRACE(special.name);
    const std::size_t boxes = BoxTexts().size();
    services.AnswerFileDialog(fs::path(path).u16string());
    Click(ITEM_SAVE);
    ASSERT_EQ(BoxTexts().size(), boxes + 1);
    EXPECT_EQ(BoxTexts().back(), ProfileSaveFailedText("en-US"));
    EXPECT_TRUE(special.isStill(path));
  });
  if (!notMade.empty()) GTEST_SKIP() << "could not be made here:" << notMade;
}

// Open of a FIFO without a writer, a device or a folder says at once that
// the profile could not be opened, and the configuration stays.
TEST_F(ProfileFiles, OpenRefusesWhatIsNotARegularFileAtOnce) {
  ASSERT_TRUE(Start(1));
  theAppData.m_strLanguage = "en-US";
  const std::string fifo = (dir / "fifo.pro").string();
  ASSERT_TRUE(filetest::MakeFifo(fifo));
  fs::create_directory(dir / "folder.pro");
  theAppData.m_nMode[KeySlot(2, 0)] = KEYMODE_MACRO;
  for (const std::string& path : {fifo, std::string("/dev/zero"), (dir / "folder.pro").string()}) {
    filetest::FifoWatchdog watchdog(fifo);
    services.AnswerFileDialog(fs::path(path).u16string());
    Click(ITEM_OPEN);
    EXPECT_FALSE(watchdog.Fired()) << path;
    ASSERT_FALSE(BoxTexts().empty()) << path;
    EXPECT_EQ(BoxTexts().back(), ProfileOpenFailedText("en-US")) << path;
    clock.Advance(500);  // past the click lock after Open
    t::FireTimer(*dlg, TIMER_CLICK_LOCK);
  }
  EXPECT_EQ(BoxTexts().size(), 3u);
  EXPECT_EQ(theAppData.m_nMode[KeySlot(2, 0)], KEYMODE_MACRO);
}

// A drop opens one local file as the open item opens the file its dialog
// chose; several files or a web address are refused without a word, and
// the pointer says so before the drop.
TEST_F(ProfileFiles, ADroppedProfileOpensAsTheOpenItemOpensItAnythingElseIsRefused) {
  ASSERT_TRUE(Start(1));
  theAppData.m_strLanguage = "en-US";
  theAppData.m_nMode[KeySlot(2, 0)] = KEYMODE_MACRO;
  ASSERT_TRUE(theAppData.SaveProfile(Path("mine.pro")));
  { std::ofstream(dir / "damaged.pro") << "<?xml version=\"1.0\"?>\r\n<Korvane>\r\n<Current"; }
  Click(ITEM_DEFAULT);
  const int factoryMode = theAppData.m_nMode[KeySlot(2, 0)];
  ASSERT_NE(factoryMode, KEYMODE_MACRO);
  const std::string mine = "file://" + (dir / "mine.pro").string();
  const std::string damaged = "file://" + (dir / "damaged.pro").string();
  keyboard->ClearLog();
  struct Case {
    const char* name;
    std::vector<std::string> urls;
    bool taken;
    int mode;  // key 2's on the base layer afterwards
    std::vector<std::u16string> boxes;
  };
  const Case cases[] = {
      {"two files", {mine, damaged}, false, factoryMode, {}},
      {"a web address", {"https://korvane.example/mine.pro"}, false, factoryMode, {}},
      {"a damaged profile", {damaged}, true, factoryMode, {ProfileOpenFailedText("en-US")}},
      {"one profile", {mine}, true, KEYMODE_MACRO, {ProfileOpenFailedText("en-US")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const t::DropAnswer answer = t::DragUrls(*dlg, c.urls, dlg->Centre(ITEM_KEY_BASE + 7));
    // Opened from the event loop, once the window's first frame has shown.
    EXPECT_TRUE(t::PumpUntil([&] { return dlg->WaitingProfile().empty(); }));
    EXPECT_EQ(answer.enterAccepted, c.taken);
    EXPECT_EQ(answer.moveAccepted, c.taken);
    EXPECT_EQ(answer.dropAccepted, c.taken);
    EXPECT_EQ(theAppData.m_nMode[KeySlot(2, 0)], c.mode);
    EXPECT_EQ(BoxTexts(), c.boxes);
    // Taken, it is opened as the open item opens one: the click lock on.
    EXPECT_EQ(bool(theAppData.m_bBusy), c.taken);
    clock.Advance(CLICK_LOCK_MS);
    t::FireTimer(*dlg, TIMER_CLICK_LOCK);
  }
  EXPECT_TRUE(services.FileDialogs().empty());
  // Nothing went to the keyboard.
  EXPECT_TRUE(keyboard->OutReports().empty());
}

// A drop takes one regular file (or a link to one) and no folder, and a
// name that is no UTF-8 opens its own file, never the one its replacement
// characters would name (here a damaged decoy).
TEST_F(ProfileFiles, ADropTakesOneRegularFileByItsOwnBytes) {
  ASSERT_TRUE(Start(1));
  theAppData.m_strLanguage = "en-US";
  const std::size_t slot = static_cast<std::size_t>(KeySlot(2, 0));
  theAppData.m_nMode[slot] = KEYMODE_MACRO;
  ASSERT_TRUE(theAppData.SaveProfile(platform::PathToWide((dir / "\xff.pro").string())));
  { std::ofstream(dir / "\xef\xbf\xbd.pro") << "<?xml version=\"1.0\"?>\r\n<Korvane>\r\n<Current"; }
  fs::create_directory(dir / "folder.pro");
  fs::create_symlink(dir / "\xff.pro", dir / "link.pro");
  const std::string url = "file://" + dir.string();
  struct Case {
    const char* name;
    std::string url;
    bool taken;
  };
  const Case cases[] = {
      {"a folder", url + "/folder.pro", false},
      {"nothing there", url + "/missing.pro", false},
      {"a name that is no UTF-8", url + "/%FF.pro", true},
      {"a link to a profile", url + "/link.pro", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click(ITEM_DEFAULT);
    ASSERT_NE(theAppData.m_nMode[slot], KEYMODE_MACRO);
    const t::DropAnswer answer = t::DragUrls(*dlg, {c.url}, dlg->Centre(ITEM_KEY_BASE + 7));
    EXPECT_TRUE(t::PumpUntil([&] { return dlg->WaitingProfile().empty(); }));
    EXPECT_EQ(answer.enterAccepted, c.taken);
    EXPECT_EQ(answer.dropAccepted, c.taken);
    EXPECT_EQ(theAppData.m_nMode[slot] == KEYMODE_MACRO, c.taken);
    EXPECT_TRUE(BoxTexts().empty()) << platform::WideToUtf8(BoxTexts().front());
    clock.Advance(CLICK_LOCK_MS);
    t::FireTimer(*dlg, TIMER_CLICK_LOCK);
  }
}

// A profile from outside (a drop, a later start) over changes not yet
// written to the keyboard asks first, as the exit does: Yes opens it, No
// keeps what the window holds and the file is dropped. Over written ones it
// opens at once.
TEST_F(ProfileFiles, AProfileFromOutsideAsksBeforeReplacingWhatWasNotWritten) {
  ASSERT_TRUE(Start(1));
  const std::size_t slot = static_cast<std::size_t>(KeySlot(2, 0));
  theAppData.m_nMode[slot] = KEYMODE_MACRO;
  ASSERT_TRUE(theAppData.SaveProfile(Path("mine.pro")));
  enum class From { Drop, LaterStart };
  struct Case {
    const char* name;
    bool notWritten;
    From from;
    int answer;  // 0: no question
    bool opened;
  };
  const Case cases[] = {
      {"written, a drop", false, From::Drop, 0, true},
      {"written, a later start", false, From::LaterStart, 0, true},
      {"not written, a drop, Yes", true, From::Drop, IDYES, true},
      {"not written, a drop, No", true, From::Drop, IDNO, false},
      {"not written, a later start, Yes", true, From::LaterStart, IDYES, true},
      {"not written, a later start, No", true, From::LaterStart, IDNO, false},
  };
  for (const char* language : {"en-US", "zh-CN"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + language);
      platform::ScriptedServices s;
      platform::ScopedServices use(s);
      theAppData.m_strLanguage = language;
      Click(ITEM_DEFAULT);
      ASSERT_NE(theAppData.m_nMode[slot], KEYMODE_MACRO);
      theAppData.m_nMode[slot + 2] = KEYMODE_MEDIA;  // key 3: the change not written
      theAppData.m_bNotWritten = c.notWritten;
      if (c.answer) s.AnswerMessageBox(c.answer);
      if (c.from == From::Drop) {
        EXPECT_TRUE(t::DragUrls(*dlg, {"file://" + (dir / "mine.pro").string()}, dlg->Centre(ITEM_KEY_BASE + 7))
                        .dropAccepted);
      } else {
        dlg->OpenProfileWhenFree(Path("mine.pro"));
      }
      EXPECT_TRUE(t::PumpUntil([&] { return dlg->WaitingProfile().empty(); }));
      t::Pump();
      ASSERT_EQ(s.MessageBoxes().size(), c.answer ? 1u : 0u);
      if (c.answer) {
        EXPECT_EQ(s.MessageBoxes()[0].text, OpenNotWrittenQuestion(language));
        EXPECT_EQ(s.MessageBoxes()[0].type, MB_YESNO | MB_ICONQUESTION);
      }
      EXPECT_EQ(theAppData.m_nMode[slot] == KEYMODE_MACRO, c.opened);
      EXPECT_EQ(theAppData.m_nMode[slot + 2] == KEYMODE_MEDIA, !c.opened) << "what the window held";
      EXPECT_EQ(bool(theAppData.m_bNotWritten), c.notWritten);
      // Dropped on No: nothing waits, nothing opens later.
      clock.Advance(CLICK_LOCK_MS);
      t::FireTimer(*dlg, TIMER_CLICK_LOCK);
      EXPECT_FALSE(t::HasTimer(*dlg, TIMER_PROFILE_WAITING));
      EXPECT_EQ(s.MessageBoxes().size(), c.answer ? 1u : 0u);
    }
  }
}

// The profile dialogs start in the folder of the last profile opened or
// saved, whichever way, also in the next run; else in the documents folder.
TEST_F(ProfileFiles, TheFileDialogsStartInTheLastProfilesFolder) {
  ASSERT_TRUE(Start(1));
  const fs::path saved = dir / "saved";
  const fs::path dropped = dir / "dropped";
  fs::create_directories(saved);
  fs::create_directories(dropped);
  ASSERT_TRUE(theAppData.SaveProfile((dropped / "d.pro").u16string()));
  fs::remove(KeptProfileFolderPath());
  const auto startedIn = [&] { return platform::WideToUtf8(services.FileDialogs().back().folder); };

  services.AnswerFileDialog((saved / "s.pro").u16string());
  Click(ITEM_SAVE);
  EXPECT_NE(startedIn(), saved.string());
  services.CancelFileDialog();
  Click(ITEM_OPEN);
  EXPECT_EQ(startedIn(), saved.string());
  clock.Advance(CLICK_LOCK_MS);
  t::FireTimer(*dlg, TIMER_CLICK_LOCK);

  EXPECT_TRUE(t::DragUrls(*dlg, {"file://" + (dropped / "d.pro").string()}, dlg->Centre(ITEM_KEY_BASE + 7)).dropAccepted);
  EXPECT_TRUE(t::PumpUntil([&] { return dlg->WaitingProfile().empty(); }));
  clock.Advance(CLICK_LOCK_MS);
  t::FireTimer(*dlg, TIMER_CLICK_LOCK);
  services.CancelFileDialog();
  Click(ITEM_SAVE);
  EXPECT_EQ(startedIn(), dropped.string());
  EXPECT_EQ(ReadKeptProfileFolder(KeptProfileFolderPath()), dropped.string());

  // Gone: the documents folder (as the user's user-dirs.dirs names it).
  fs::remove_all(dropped);
  const fs::path documents = dir / "Documents";
  fs::create_directories(documents);
  fs::create_directories(std::getenv("XDG_CONFIG_HOME"));
  const fs::path userDirs = fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs";
  std::ofstream(userDirs) << "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
  services.CancelFileDialog();
  Click(ITEM_SAVE);
  EXPECT_EQ(startedIn(), documents.string());
  fs::remove(userDirs);
}

// After an open, clicks are ignored until the lock's time has passed on the
// program's clock, also after a cancelled dialog.
TEST_F(MainWindowTest, ClickLockAfterOpen) {
  ASSERT_TRUE(Start(1));
  services.CancelFileDialog();
  Click(ITEM_OPEN);
  EXPECT_TRUE(theAppData.m_bBusy);
  ASSERT_TRUE(t::HasTimer(*dlg, TIMER_CLICK_LOCK));
  Click(ITEM_LANGUAGE);
  ClickKey(5);
  EXPECT_EQ(theAppData.m_strLanguage, "KOREA");
  EXPECT_TRUE(dlg->screens.empty());
  // Early: still locked.
  clock.Advance(499);
  t::FireTimer(*dlg, TIMER_CLICK_LOCK);
  EXPECT_TRUE(theAppData.m_bBusy);
  clock.Advance(1);
  t::FireTimer(*dlg, TIMER_CLICK_LOCK);
  EXPECT_FALSE(theAppData.m_bBusy);
  EXPECT_FALSE(t::HasTimer(*dlg, TIMER_CLICK_LOCK));
  Click(ITEM_LANGUAGE);
  EXPECT_EQ(theAppData.m_strLanguage, "en-US");
}

// The exit flow's branches. Each row: not written, the answers, whether the
// file dialog is cancelled, whether the window ends, the questions asked.
TEST_F(ProfileFiles, ExitFlowBranches) {
  struct Case {
    const char* name;
    bool notWritten;
    std::vector<int> answers;
    int file;  // 0 none asked, 1 saved, 2 cancelled, 3 failing path
    bool ends;
    std::vector<std::u16string> boxes;
  };
  const std::u16string q1 = u"Configuration don't be writted,continue to exit?";
  const std::u16string q2 = u"Save configuration file of key?";
  const Case cases[] = {
      {"unwritten, No", true, {IDNO}, 0, false, {q1}},
      {"unwritten, Yes, No", true, {IDYES, IDNO}, 0, true, {q1, q2}},
      {"unwritten, Yes, Yes, cancel", true, {IDYES, IDYES}, 2, true, {q1, q2}},
      {"written, Yes, save", false, {IDYES}, 1, true, {q2}},
      {"written, Yes, save fails", false, {IDYES}, 3, false, {q2, ProfileSaveFailedText("en-US")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScriptedServices s;
    platform::ScopedServices use(s);
    ASSERT_TRUE(Start(1));
    theAppData.m_strLanguage = "en-US";
    theAppData.m_bNotWritten = c.notWritten;
    for (int a : c.answers) s.AnswerMessageBox(a);
    if (c.file == 1) s.AnswerFileDialog(Path("exit.pro"));
    if (c.file == 2) s.CancelFileDialog();
    if (c.file == 3) s.AnswerFileDialog(Path("nowhere/exit.pro"));
    Click(ITEM_EXIT);
    std::vector<std::u16string> texts;
    for (const auto& box : s.MessageBoxes()) {
      texts.push_back(box.text);
      EXPECT_EQ(box.caption, u"Korvane");
    }
    EXPECT_EQ(texts, c.boxes);
    EXPECT_EQ(s.MessageBoxes().at(0).type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(dlg->IsWindowVisible(), !c.ends);
    EXPECT_EQ(fs::exists(dir / "exit.pro"), c.file == 1);
    fs::remove(dir / "exit.pro");
    dlg.reset();
    theAppData.m_hwi.__closeDev();
    system.Remove(keyboard);
  }
}

TEST_F(MainWindowTest, QuestionsInEachLanguage) {
  EXPECT_EQ(ExitNotWrittenQuestion("zh-CN"), u"配置未写入，是否继续退出?");
  EXPECT_EQ(OpenNotWrittenQuestion("zh-CN"), u"配置未写入，是否继续打开配置文件?");
  EXPECT_EQ(OpenNotWrittenQuestion("en-US"), u"Configuration not written, open the profile anyway?");
  EXPECT_EQ(OpenNotWrittenQuestion("KOREA"), u"해당 설정을 저장하지 않고 프로필을 여시겠습니까?");
  EXPECT_EQ(ExitNotWrittenQuestion("KOREA"), u"해당 설정을 저장하지 않고 종료하시겠습니까?");
  EXPECT_EQ(ExitSaveQuestion("zh-CN"), u"是否保存按键配置文件?");
  EXPECT_EQ(ExitSaveQuestion("xx"), u"설정한 키를 저장하시겠습니까?");
}

// Enter does nothing; Esc asks the exit questions.
TEST_F(MainWindowTest, EnterStaysEscapeRunsTheExitFlow) {
  ASSERT_TRUE(Start(1));
  theAppData.m_bNotWritten = TRUE;
  t::Key(*dlg, VK_RETURN);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_TRUE(services.MessageBoxes().empty());
  services.AnswerMessageBox(IDNO);
  t::Key(*dlg, VK_ESCAPE);
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_TRUE(dlg->IsWindowVisible());
}

TEST_F(MainWindowTest, TrayIconMenuAndExit) {
  ASSERT_TRUE(Start(1));
  const HWND hwnd = dlg->GetSafeHwnd();
  Click(ITEM_TO_TRAY);
  EXPECT_TRUE(services.TrayShown(hwnd, IDR_MAINFRAME));
  EXPECT_EQ(services.TrayTip(hwnd, IDR_MAINFRAME), u"Korvane");
  EXPECT_FALSE(dlg->IsWindowVisible());
  // A foreign icon id is not ours.
  EXPECT_EQ(dlg->OnMessage(WM_TRAY_NOTIFY, 7, WM_LBUTTONDBLCLK), 1);
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->OnMessage(WM_TRAY_NOTIFY, IDR_MAINFRAME, WM_LBUTTONDBLCLK), 0);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_FALSE(services.TrayShown(hwnd, IDR_MAINFRAME));

  // The menu's one entry, in the language's words, runs the exit flow.
  Click(ITEM_TO_TRAY);
  theAppData.m_strLanguage = "zh-CN";
  services.AnswerMenu(IDCANCEL);
  services.AnswerMessageBox(IDNO);  // do not save
  dlg->OnMessage(WM_TRAY_NOTIFY, IDR_MAINFRAME, WM_RBUTTONUP);
  ASSERT_EQ(services.Menus().size(), 1u);
  ASSERT_EQ(services.Menus()[0].items.size(), 1u);
  EXPECT_EQ(services.Menus()[0].items[0].text, u"关闭");
  EXPECT_EQ(services.Menus()[0].items[0].id, static_cast<UINT>(IDCANCEL));
  t::PumpUntil([&] { return !services.MessageBoxes().empty(); }, 2000);
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"是否保存按键配置文件?"}));
  EXPECT_FALSE(services.TrayShown(hwnd, IDR_MAINFRAME));
  theAppData.m_strLanguage = "en-US";
  dlg->OnMessage(WM_TRAY_NOTIFY, IDR_MAINFRAME, WM_RBUTTONUP);
  EXPECT_EQ(services.Menus().at(1).items.at(0).text, u"Exit");
}

// The window going for any reason takes its tray icon along.
TEST_F(MainWindowTest, DestroyedWindowLeavesNoTrayIcon) {
  ASSERT_TRUE(Start(1));
  const HWND hwnd = dlg->GetSafeHwnd();
  Click(ITEM_TO_TRAY);
  ASSERT_TRUE(services.TrayShown(hwnd, IDR_MAINFRAME));
  dlg.reset();
  EXPECT_FALSE(services.TrayShown(hwnd, IDR_MAINFRAME));
}

TEST_F(MainWindowTest, DeviceLossOneMessageOneQuit) {
  ASSERT_TRUE(Start(1));
  // Another device came or went: the keyboard is still there.
  dlg->OnMessage(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
  EXPECT_TRUE(services.MessageBoxes().empty());
  EXPECT_FALSE(platform::IsQuitting());

  Click(ITEM_TO_TRAY);
  system.Unplug(keyboard);
  for (int i = 0; i < 3; ++i) dlg->OnMessage(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
  ASSERT_EQ(BoxTexts(), (std::vector<std::u16string>{u"Keyboard is not connected!"}));
  EXPECT_EQ(services.MessageBoxes()[0].caption, u"Korvane");
  EXPECT_TRUE(platform::IsQuitting());
  EXPECT_FALSE(services.TrayShown(dlg->GetSafeHwnd(), IDR_MAINFRAME));
}

}  // namespace
}  // namespace maintest
