// korvane-cli's commands run in-process, where the test sees every report
// the simulated keyboard took: each refusal says its cause in one line,
// ends with a non-zero status and sends nothing.
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/core/app_data.h"
#include "app/core/keyboard_access.h"
#include "app/core/keyboard_check.h"
#include "app/core/language_choice.h"
#include "app/core/profile.h"
#include "app/core/transfer_jobs.h"
#include "app/firmware/firmware_checks.h"
#include "hwi/Protocol.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/hid/hid.h"
#include "sim/SimFirmwareImage.h"
#include "tests/cli/cli_test_support.h"
#include "tests/platform/scoped_env.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  std::size_t reports = 0;        // output reports the keyboard took
  std::size_t firmwareLines = 0;  // of them, firmware lines
  std::vector<sim::LoggedReport> log;  // both ways
};

class CliInProcess : public clitest::ScratchTest {
 protected:
  // Runs a command line; with --demo the hook sees the demo keyboard.
  Outcome Cli(const std::vector<std::string>& args, const std::string& input = {}, bool inTerminal = false,
              bool outTerminal = false) {
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in(input);
    CliIo io(out, err, in);
    io.inIsTerminal = inTerminal;
    io.outIsTerminal = outTerminal;
    std::shared_ptr<sim::SimKeyboard> seen;
    io.onDemoKeyboard = [&](const std::shared_ptr<sim::SimKeyboard>& k) {
      seen = k;
    };
    Outcome o;
    o.status = RunCli(args, io);
    o.out = out.str();
    o.err = err.str();
    if (seen) {
      o.reports = seen->OutReports().size();
      o.firmwareLines = seen->FirmwareLines().size();
      o.log = seen->Log();
    }
    return o;
  }

  std::string Image(const std::string& name, sim::SampleImage sample) {
    const std::string path = File(name);
    std::ofstream(path, std::ios::binary) << sim::MakeFirmwareImage(sample);
    return path;
  }

  std::string Profile(int deviceType, const std::string& name) {
    CAppData app;
    app.InitKeyTables();
    app.m_nDeviceType = deviceType;
    app.ResetToDefaults();
    const std::string path = File(name);
    EXPECT_TRUE(app.SaveProfile(platform::Utf8ToWide(path)));
    return path;
  }

  platform::FakeClock clock_;
  platform::ScopedClock useClock_{clock_};
};

std::string English(const std::u16string& text) { return platform::WideToUtf8(text); }

TEST_F(CliInProcess, RefusedFilesAndImagesSendNothing) {
  std::ofstream(File("not-xml.pro")) << "hello";
  std::ofstream(File("other-root.pro")) << "<?xml version=\"1.0\"?><Other><CurrentSettings/></Other>";
  const std::string profile82 = Profile(1, "82 keys.pro");
  const std::string damaged = Image("VF2-MT_V1.07.bin", {.minor = 7, .damage = sim::ImageDamage::Checksum});
  const std::string otherModel = Image("QM20RGB V1.07.bin", {.minor = 7});
  const std::string older = Image("VF2-MT_V1.04.bin", {.minor = 4});
  const std::string good = Image("VF2-MT_V1.08.bin", {.minor = 8});
  const std::string refusedProfile = English(ProfileOpenFailedText("en-US"));
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string said;
    std::string input = {};
    bool inTerminal = false;
    // Version reads the firmware checks need; nothing else may go out.
    std::size_t maxReports = 0;
  } cases[] = {
      {"a profile that is no XML", {"write", File("not-xml.pro")}, refusedProfile},
      {"a profile of another program", {"write", File("other-root.pro")}, refusedProfile},
      {"a profile that is missing", {"write", File("missing.pro")}, refusedProfile},
      {"a profile of the 82-key family", {"write", profile82}, "a profile for a keyboard of 82 keys"},
      {"a damaged image", {"firmware", damaged, "--yes"}, English(DamagedImageMessage("en-US").text)},
      {"an image that is missing", {"firmware", File("VF2-MT_V1.09.bin"), "--yes"},
       English(DownloadResultMessage(3, "en-US")->text)},
      {"an image of another model", {"firmware", otherModel, "--yes"},
       English(ModelMismatchMessage(ModelCheck::Update, 11, "en-US").text)},
      {"an image older than the keyboard's", {"firmware", older, "--yes"},
       English(VersionRefusedMessage("en-US").text), {}, false, 2},
      {"no terminal and no --yes", {"firmware", good}, "--yes", "y\n", false, 0},
      {"the question answered no", {"firmware", good}, "Nothing was written", "n\n", true, 2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--demo=11"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = Cli(args, c.input, c.inTerminal);
    EXPECT_EQ(o.status, 1) << c.name;
    EXPECT_LE(o.reports, c.maxReports) << c.name;
    EXPECT_EQ(o.firmwareLines, 0u) << c.name;
    EXPECT_NE(o.err.find(c.said), std::string::npos) << c.name << ": " << o.err;
    // One line naming the cause.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.name << ": " << o.err;
  }
  // The same image, confirmed, goes out: the refusals above were the checks'.
  // On a terminal its progress is one bar, redrawn in place.
  const Outcome yes = Cli({"--demo=11", "firmware", good}, "y\n", true, true);
  EXPECT_EQ(yes.status, 0) << yes.err;
  EXPECT_GT(yes.firmwareLines, 0u);
  EXPECT_EQ(yes.out.rfind("\r[", 0), 0u) << yes.out;
  EXPECT_NE(yes.out.find("\r[" + std::string(40, '#') + "] 100%\n"), std::string::npos) << yes.out;
  EXPECT_EQ(yes.out.find("written"), std::string::npos) << yes.out;
}

// Real keyboards (the simulator as the HID system, no --demo): none, more
// than one, one in Mac mode, one that cannot be opened or does not answer.
TEST_F(CliInProcess, KeyboardsThatCannotBeWorkedOn) {
  const struct {
    const char* name;
    std::vector<int> types;
    std::function<void(sim::SimKeyboard&)> fault;
    std::string said;
  } cases[] = {
      {"no keyboard", {}, {}, English(MAIN_TEXT_NOT_CONNECTED)},
      {"two keyboards", {1, 11}, {}, "More than one keyboard is plugged in (2)"},
      {"a keyboard in Mac mode", {1}, [](sim::SimKeyboard& k) { k.SetMacMode(true); }, English(MAIN_TEXT_MAC_MODE)},
      {"a keyboard that does not open", {1}, [](sim::SimKeyboard& k) { k.SetOpenFails(true); },
       English(MAIN_TEXT_OCCUPIED)},
      {"a keyboard that does not answer", {1}, [](sim::SimKeyboard& k) { k.SetFault(sim::Fault::NoAnswer); },
       English(MAIN_TEXT_OCCUPIED)},
      {"a keyboard held by a running korvane", {1},
       [](sim::SimKeyboard& k) { k.SetOpenRefusal(platform::hid::OpenError::InUse); },
       English(KeyboardInUseText("en-US"))},
      {"a keyboard this user may not open", {1},
       [](sim::SimKeyboard& k) { k.SetOpenRefusal(platform::hid::OpenError::Denied); },
       English(KeyboardDeniedText("en-US", "sim/0/1"))},
  };
  const std::string profile = Profile(1, "p.pro");
  for (const auto& c : cases) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"counters"}, {"read", File("r.pro")}, {"write", profile}}) {
      sim::SimHidSystem system;
      platform::hid::ScopedBackend use(system);
      std::vector<std::shared_ptr<sim::SimKeyboard>> keyboards;
      for (std::size_t i = 0; i < c.types.size(); ++i) {
        auto k = std::make_shared<sim::SimKeyboard>(c.types[i]);
        k->SetSerial(std::to_string(i));
        if (c.fault) c.fault(*k);
        system.Plug(k);
        keyboards.push_back(k);
      }
      const Outcome o = Cli(args);
      EXPECT_EQ(o.status, 1) << c.name << " " << args[0];
      EXPECT_NE(o.err.find(c.said), std::string::npos) << c.name << " " << args[0] << ": " << o.err;
      for (const auto& k : keyboards) {
        // At most the version read that found the keyboard silent.
        for (const sim::LoggedReport& r : k->OutReports()) {
          EXPECT_EQ(r.payload()[1], k->OutReports().front().payload()[1]) << c.name << " " << args[0];
        }
        EXPECT_LE(k->OutReports().size(), 1u) << c.name << " " << args[0];
      }
      EXPECT_FALSE(std::filesystem::exists(File("r.pro"))) << c.name;
    }
  }
}

// Read saves through the program's own save and is refused where it is.
TEST_F(CliInProcess, ReadIsRefusedWhereTheProgramsSaveIs) {
  std::filesystem::create_directories(File("a folder.pro"));
  const std::string refused = English(ProfileSaveFailedText("en-US"));
  for (const std::string& path : {File("a folder.pro"), File("missing/k.pro")}) {
    const Outcome o = Cli({"--demo=41", "read", path});
    EXPECT_EQ(o.status, 1) << path;
    EXPECT_EQ(o.err, "korvane-cli: " + path + ": " + refused + "\n") << path;
  }
  EXPECT_TRUE(std::filesystem::is_directory(File("a folder.pro")));
  EXPECT_FALSE(std::filesystem::exists(File("missing")));
  const Outcome saved = Cli({"--demo=41", "read", File("k.pro")});
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(File("k.pro")));
}

// The key jobs' pauses are the keyboard's, so a script's call makes them
// too: on the keyboard's own report log, the colour write comes at least the
// key write's pause after the last report of the keys, and the colour read
// the key read's pause after the last answer of the keys.
TEST_F(CliInProcess, WriteAndReadPauseBetweenKeysAndColours) {
  namespace protocol = korvane::protocol;
  const std::string profile = Profile(11, "p.pro");
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::uint8_t colours;  // the request that starts the colours
    sim::Direction keysEnd;  // the way the keys' last report went
    std::uint32_t pause;
  } cases[] = {
      {"write", {"--demo=11", "write", profile}, protocol::kLightWriteStart, sim::Direction::Out, kKeyWritePauseMs},
      {"read", {"--demo=11", "read", File("r.pro")}, protocol::kLightRead, sim::Direction::In, kKeyReadPauseMs},
  };
  for (const auto& c : cases) {
    const Outcome o = Cli(c.args);
    ASSERT_EQ(o.status, 0) << c.name << ": " << o.err;
    const auto colours = std::find_if(o.log.begin(), o.log.end(), [&](const sim::LoggedReport& r) {
      return r.direction == sim::Direction::Out && r.payload()[1] == c.colours;
    });
    ASSERT_NE(colours, o.log.end()) << c.name;
    ASSERT_NE(colours, o.log.begin()) << c.name;
    const sim::LoggedReport& keysEnd = *std::prev(colours);
    // The keys' end report: written in p[1] on, read back in p[0].
    EXPECT_EQ(keysEnd.direction, c.keysEnd) << c.name;
    EXPECT_EQ(keysEnd.payload()[c.keysEnd == sim::Direction::Out ? 1 : 0], protocol::kKeyEnd) << c.name;
    EXPECT_GE(colours->atMs - keysEnd.atMs, c.pause) << c.name;
  }
}

// Every keyboard plugged in, each with whether it may be opened and, when
// not, the program's text with its fix; nothing but version reads sent.
TEST_F(CliInProcess, ListTellsWhichKeyboardsMayBeOpened) {
  sim::SimHidSystem system;
  platform::hid::ScopedBackend use(system);
  auto free = std::make_shared<sim::SimKeyboard>(21);
  auto held = std::make_shared<sim::SimKeyboard>(41);
  free->SetSerial("a");
  held->SetSerial("b");
  held->SetOpenRefusal(platform::hid::OpenError::InUse);
  system.Plug(free);
  system.Plug(held);
  const std::string inUse = English(KeyboardInUseText("en-US"));
  const Outcome text = Cli({"list"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, "VF3-MS\t21\t87\t1.05\tsim/a/1\tmay be opened\n"
                      "-\t41\t99\t-\tsim/b/1\tmay not be opened\n");
  EXPECT_EQ(text.err, "korvane-cli: sim/b/1: " + inUse + "\n");
  const Outcome json = Cli({"list", "--json"});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\"node\": \"sim/b/1\", \"mayOpen\": false, \"fix\": \"" + inUse + "\"}"),
            std::string::npos)
      << json.out;
  EXPECT_TRUE(held->OutReports().empty());
  for (const sim::LoggedReport& r : free->OutReports()) EXPECT_EQ(r.payload()[1], free->OutReports()[0].payload()[1]);
}

// The application data takes the language the program starts in (the
// user's kept choice, else the desktop's, Korean where the desktop names
// none), while the command line's own messages stay English.
TEST_F(CliInProcess, TheApplicationDataTakesTheProgramsLanguage) {
  const struct {
    const char* locale;  // LC_ALL
    const char* kept;    // the user's kept choice; nullptr: none
    const char* code;
  } cases[] = {
      {"ko_KR.UTF-8", nullptr, "KOREA"}, {"zh_TW", nullptr, "zh-CN"},     {"de_DE", nullptr, "en-US"},
      {"C", nullptr, "KOREA"},           {"ko_KR.UTF-8", "en-US", "en-US"}, {"C", "zh-CN", "zh-CN"},
  };
  const std::string config = (dir_ / "config").string();
  const testenv::ScopedEnv configHome("XDG_CONFIG_HOME", config.c_str());
  const testenv::ScopedEnv messages("LC_MESSAGES", nullptr);
  const testenv::ScopedEnv lang("LANG", nullptr);
  for (const auto& c : cases) {
    const testenv::ScopedEnv locale("LC_ALL", c.locale);
    std::filesystem::remove_all(config);
    if (c.kept) {
      ASSERT_TRUE(KeepLanguage(KeptLanguagePath(), c.kept)) << c.locale;
    }
    const Outcome o = Cli({"--demo=11", "list"});
    EXPECT_EQ(o.status, 0) << c.locale << ": " << o.err;
    EXPECT_EQ(o.out, "VF2-MT\t11\t108\t1.05\tsim/0/1\tmay be opened\n") << c.locale;
    EXPECT_EQ(theAppData.m_strLanguage, c.code) << c.locale << (c.kept ? std::string(", kept ") + c.kept : "");
  }
}

}  // namespace
