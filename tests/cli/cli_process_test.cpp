// korvane-cli as a process on the simulated keyboard (--demo), its state
// folder a scratch one: each command's output and status, and what the
// keyboard holds afterwards as sim/ reads its kept memory.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/core/app_data.h"
#include "app/core/keyboard.h"
#include "app/firmware/firmware_checks.h"
#include "app/firmware/firmware_writer.h"
#include "app/layout/key_layouts.h"
#include "korvane/version.h"
#include "platform/core/codepage.h"
#include "sim/SimFirmwareImage.h"
#include "tests/cli/cli_test_support.h"
#include "tests/platform/file_locks.h"

namespace {

using clitest::RunProcess;
using clitest::Slurp;

// A content list as a read from the keyboard builds it.
CItemList ContentList(int viewSize, const CAppData& app, std::initializer_list<int> codes) {
  CItemList list;
  list.m_nSizeOfView = viewSize;
  list.Clear();
  for (int code : codes) list.SetItemText(INT_MAX, app.GetDeviceCodeName(code));
  return list;
}

// A profile made by the program's own save: every key on both layers its
// own assignment of each kind the keyboard keeps, every key its own colour.
std::unique_ptr<CAppData> MakeProfile(int deviceType, const std::string& path) {
  auto app = std::make_unique<CAppData>();
  app->InitKeyTables();
  app->m_nDeviceType = deviceType;
  app->ResetToDefaults();
  const int keys = KeyCountOfDeviceType(deviceType);
  for (int k = 1; k <= keys; ++k) {
    app->m_lightArea[static_cast<std::size_t>(k)] = {(k * 7) % 256, (k * 13 + 5) % 256, (k * 29 + 1) % 256};
    for (int layer = 0; layer <= 1; ++layer) {
      const auto slot = static_cast<std::size_t>(KeySlot(k, layer));
      const int kind = (k + layer) % 9;
      app->m_listComboKey[slot] = CItemList();
      app->m_listComboKey[slot].m_nSizeOfView = 0;
      if (kind == 1) {
        app->m_nMode[slot] = KEYMODE_COMBO;
        app->m_listComboKey[slot] = ContentList(6, *app, {4 + k % 20, 30 + layer});
      } else if (kind == 2) {
        app->m_nMode[slot] = KEYMODE_MACRO;
        CItemList macro = ContentList(9, *app, {10 + k % 10, 20, 21 + layer});
        macro.m_nPlayMode = 0;
        macro.m_nCycles = 1 + k % 5;
        macro.m_bIsAutoInterval = true;
        macro.m_nDelay = 10 + k;
        app->m_listComboKey[slot] = macro;
      } else if (kind == 3) {
        app->m_nMode[slot] = KEYMODE_EMULATE;
        CItemList emulate = ContentList(9, *app, {5 + k % 30});
        emulate.m_nDelay = 40 + layer;
        app->m_listComboKey[slot] = emulate;
      } else {
        app->m_nMode[slot] = KEYMODE_SINGLE;
        app->m_nHWCode[slot] = 4 + (k * 2 + layer) % 50;
        app->m_listComboKey[slot].Clear();
      }
    }
  }
  EXPECT_TRUE(app->SaveProfile(platform::Utf8ToWide(path)));
  return app;
}

std::unique_ptr<CAppData> LoadWithProgram(int deviceType, const std::string& path) {
  auto app = std::make_unique<CAppData>();
  app->InitKeyTables();
  app->m_nDeviceType = deviceType;
  EXPECT_TRUE(app->LoadProfile(platform::Utf8ToWide(path))) << path;
  return app;
}

class CliProcess : public clitest::ScratchTest {};

// Whether the process `pid` blocks `signal`, by the mask the system shows.
bool Blocks(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigBlk:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1u;
  }
  return false;
}

TEST_F(CliProcess, HelpAndVersionNeedNoDisplayNorKeyboard) {
  const auto help = RunProcess({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* command : {"list", "read", "write", "counters", "firmware", "reset"}) {
    EXPECT_NE(help.out.find("\n  " + std::string(command)), std::string::npos) << command;
  }
  const auto version = RunProcess({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("korvane-cli ") + KORVANE_VERSION + "\n");
}

TEST_F(CliProcess, WrongUsageIsStatusTwoAndTouchesNothing) {
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"no command", {"--demo"}},
      {"unknown command", {"--demo", "dance"}},
      {"read without a file", {"--demo", "read"}},
      {"write with two files", {"--demo", "write", "a.pro", "b.pro"}},
      {"an option the command lacks", {"--demo", "read", "a.pro", "--json"}},
      {"a device type without a model", {"--demo=99", "list"}},
      {"a device type that is no number", {"--demo=x", "list"}},
      {"a device type with a sign", {"--demo=+11", "list"}},
      {"reset of a real keyboard", {"reset"}},
      {"an unknown option", {"--frobnicate", "list"}},
  };
  for (const auto& c : cases) {
    const auto r = RunProcess(c.args);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_TRUE(r.out.empty()) << c.name;
    EXPECT_NE(r.err.find("korvane-cli: "), std::string::npos) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "state")) << "a usage error made the demo keyboard's memory";
}

TEST_F(CliProcess, ListNamesTheSimulatedKeyboard) {
  const auto text = RunProcess({"--demo=11", "list"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, "VF2-MT\t11\t108\t1.05\tsim/0/1\tmay be opened\n");
  const auto json = RunProcess({"--demo=31", "list", "--json"});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out,
            "[\n  {\"model\": \"VF4-MS\", \"deviceType\": 31, \"keys\": 68, \"firmware\": \"1.05\", "
            "\"node\": \"sim/0/1\", \"mayOpen\": true, \"fix\": null}\n]\n");
}

// A run that finds the simulated keyboard's memory held by another says
// so, waits, and goes on once it is free.
TEST_F(CliProcess, AHeldMemoryIsWaitedForWithAMessage) {
  const std::string path = sim::DemoStatePath(11);
  auto holder = std::make_unique<sim::KeyboardStateFile>(path);
  ASSERT_TRUE(holder->IsOpen()) << holder->Error();
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  const auto run = clitest::StartProcess({"--demo=11", "list"});
  const auto limit = std::chrono::steady_clock::now() + programtest::kPatience;
  while (!filelocks::SomeoneWaitsOn(info.st_ino) && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(filelocks::SomeoneWaitsOn(info.st_ino)) << "the run did not wait for the held memory";
  holder.reset();
  const auto r = run->Finish();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "korvane-cli: " + path + ": in use by another program; waiting until it is free.\n");
  EXPECT_EQ(r.out, "VF2-MT\t11\t108\t1.05\tsim/0/1\tmay be opened\n");
}

// Write then read gives back what the program saved, for a model of each
// layout family; the file read opens in the program as the one it saved.
// Each model's keyboard keeps its own memory, so the writes run at once, and
// then the reads: each waits out its keyboard's pauses.
TEST_F(CliProcess, WriteThenReadGivesBackEveryKeyAndColour) {
  const std::vector<int> types{1, 11, 21, 31, 41};
  const auto demo = [](int type) { return "--demo=" + std::to_string(type); };
  const auto saved = [&](int type) { return File("saved-" + std::to_string(type) + ".pro"); };
  const auto read = [&](int type) { return File("read-" + std::to_string(type) + ".pro"); };
  std::vector<std::unique_ptr<CAppData>> originals;
  std::vector<std::vector<std::string>> writes, reads;
  for (int type : types) {
    originals.push_back(MakeProfile(type, saved(type)));
    writes.push_back({demo(type), "write", saved(type)});
    reads.push_back({demo(type), "read", read(type)});
  }
  const std::vector<clitest::ProcessResult> written = clitest::RunProcesses(writes);
  for (std::size_t i = 0; i < types.size(); ++i) {
    const int type = types[i];
    SCOPED_TRACE("device type " + std::to_string(type));
    ASSERT_EQ(written[i].status, 0) << written[i].err;
    EXPECT_TRUE(written[i].out.empty());
    // The keyboard keeps the colours as sent.
    const auto light = Kept(type)->Light();
    for (int k = 1; k <= KeyCountOfDeviceType(type); ++k) {
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(light[static_cast<std::size_t>(3 * (k - 1) + c)],
                  originals[i]->m_lightArea[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)])
            << "key " << k;
      }
    }
  }

  const std::vector<clitest::ProcessResult> readBack = clitest::RunProcesses(reads);
  for (std::size_t i = 0; i < types.size(); ++i) {
    const int type = types[i];
    const CAppData& original = *originals[i];
    SCOPED_TRACE("device type " + std::to_string(type));
    ASSERT_EQ(readBack[i].status, 0) << readBack[i].err;
    const auto back = LoadWithProgram(type, read(type));
    for (int k = 1; k <= KeyCountOfDeviceType(type); ++k) {
      EXPECT_EQ(back->m_lightArea[static_cast<std::size_t>(k)], original.m_lightArea[static_cast<std::size_t>(k)])
          << "key " << k;
      for (int layer = 0; layer <= 1; ++layer) {
        const auto slot = static_cast<std::size_t>(KeySlot(k, layer));
        EXPECT_EQ(back->m_nMode[slot], original.m_nMode[slot]) << "key " << k << " layer " << layer;
        if (original.m_nMode[slot] == KEYMODE_SINGLE) {
          EXPECT_EQ(back->m_nHWCode[slot], original.m_nHWCode[slot]) << "key " << k << " layer " << layer;
        } else {
          EXPECT_TRUE(back->m_listComboKey[slot].IsSameContent(original.m_listComboKey[slot]))
              << "key " << k << " layer " << layer;
        }
      }
    }
    // Byte for byte the program's own save of the same configuration.
    EXPECT_EQ(Slurp(read(type)), Slurp(saved(type)));
  }
}

TEST_F(CliProcess, ResetPutsTheFactoryStateBack) {
  const std::string saved = File("p.pro");
  MakeProfile(11, saved);
  ASSERT_EQ(RunProcess({"--demo=11", "write", saved}).status, 0);
  ASSERT_FALSE(Kept(11)->KeyRecord(1, 1).empty());
  const auto r = RunProcess({"--demo=11", "reset"});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto kept = Kept(11);
  const sim::SimKeyboard factory(11);
  EXPECT_TRUE(kept->KeyRecord(1, 1).empty());
  EXPECT_EQ(kept->Light(), factory.Light());
  // Another type's keyboard keeps its own memory.
  EXPECT_EQ(RunProcess({"--demo=21", "list"}).status, 0);
}

TEST_F(CliProcess, CountersMostPressedFirstWithNames) {
  Keep(31, [](sim::SimKeyboard& k) {
    std::array<std::uint32_t, 108> counters{};
    counters[17] = 500;  // key 18, the 68-key family's W
    counters[0] = 7;     // key 1
    counters[67] = 12;   // key 68, the last
    k.SetPressCounters(counters);
  });
  const KeyLayout* layout = KeyLayoutOf(31);
  const auto name = [&](int k) { return platform::WideToUtf8(layout->Find(k)->name); };
  const auto text = RunProcess({"--demo=31", "counters"});
  ASSERT_EQ(text.status, 0) << text.err;
  std::vector<std::string> lines;
  std::istringstream in(text.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 68u);
  EXPECT_EQ(lines[0], "500\t18\t" + name(18));
  EXPECT_EQ(lines[1], "12\t68\t" + name(68));
  EXPECT_EQ(lines[2], "7\t1\t" + name(1));
  EXPECT_EQ(lines[3], "0\t2\t" + name(2));  // the rest in key order

  const auto json = RunProcess({"--demo=31", "counters", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out.rfind("[\n  {\"key\": 18, \"name\": \"W\", \"count\": 500},\n  {\"key\": 68, ", 0), 0u)
      << json.out.substr(0, 200);
}

std::string WriteImage(const std::string& path, sim::SampleImage sample) {
  std::ofstream(path, std::ios::binary) << sim::MakeFirmwareImage(sample);
  return path;
}

TEST_F(CliProcess, FirmwareWritesWithPlainProgressLines) {
  sim::SampleImage sample;
  sample.minor = 7;
  const std::string image = WriteImage(File("VF1-MT_V1.07.bin"), sample);
  const auto r = RunProcess({"--demo", "firmware", image, "--yes"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("written ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("written 100%\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\r'), std::string::npos) << "a bar where no terminal is";
  EXPECT_EQ(Kept(1)->VersionText().find(";V1.07."), 2u + std::string("VF1-MT").size()) << Kept(1)->VersionText();
}

// Without a terminal to ask on and without --yes, nothing goes out.
TEST_F(CliProcess, FirmwareWithoutConfirmationSendsNothing) {
  const std::string image = WriteImage(File("VF1-MT_V1.07.bin"), {.minor = 7});
  const auto r = RunProcess({"--demo", "firmware", image}, "y\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
  EXPECT_NE(Kept(1)->VersionText().find(";V1.05."), std::string::npos);
  EXPECT_EQ(Kept(1)->ReportsReceived(), 0);
}

// A file refused, seen from outside: the kept keyboard took no report.
TEST_F(CliProcess, RefusedFilesLeaveTheKeyboardUnspoken) {
  const std::string profile82 = File("82.pro");
  MakeProfile(1, profile82);
  sim::SampleImage damaged;
  damaged.minor = 7;
  damaged.damage = sim::ImageDamage::Checksum;
  const std::string image = WriteImage(File("VF2-MT_V1.07.bin"), damaged);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--demo=11", "write", profile82}, {"--demo=11", "firmware", image, "--yes"}}) {
    const auto r = RunProcess(args);
    EXPECT_EQ(r.status, 1) << args[1];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(Kept(11)->ReportsReceived(), 0) << args[1];
  }
  // The same keyboard is spoken to by a command that may.
  ASSERT_EQ(RunProcess({"--demo=11", "list"}).status, 0);
  EXPECT_GT(Kept(11)->ReportsReceived(), 0);
}

// A stop signal that comes while the key write runs is said at once (the
// write goes on to its end), and once the keyboard holds the profile and
// its memory is kept, it ends the program as it would have. One the program
// was started with ignored (a background job of a script ignores
// interrupts) is nothing to it: not said, and the run ends as if it never
// came.
TEST_F(CliProcess, AStopDuringTheKeyWriteIsSaidAndActedOnOnceTheWriteIsWhole) {
  const std::string profile = File("p.pro");
  MakeProfile(11, profile);
  const struct {
    int signal;
    bool ignored;  // as the program starts
  } cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGINT, true}, {SIGHUP, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.ignored ? ", ignored" : ""));
    ASSERT_EQ(RunProcess({"--demo=11", "reset"}).status, 0);
    // The child inherits the disposition, and keeps it through exec.
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    if (c.ignored) ::sigaction(c.signal, &ignore, &before);
    const auto run = clitest::StartProcess({"--demo=11", "write", profile});
    if (c.ignored) ::sigaction(c.signal, &before, nullptr);
    // Sent once the write holds its signals: the key write then still has
    // its pause of a second after the last record ahead of it. A
    // termination is held whichever is ignored.
    const auto limit = std::chrono::steady_clock::now() + programtest::kPatience;
    while (!Blocks(run->Pid(), SIGTERM) && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(Blocks(run->Pid(), SIGTERM)) << "the write never held its signals";
    run->Signal(c.signal);
    const auto r = run->Finish();
    EXPECT_EQ(r.status, c.ignored ? 0 : 128 + c.signal) << r.err;
    EXPECT_EQ(r.err, c.ignored ? "" : "korvane-cli: the keyboard is being written; the write runs to its end.\n");
    EXPECT_FALSE(Kept(11)->KeyRecord(1, 1).empty()) << "the write was not kept";
  }
}

// A demo keyboard whose report count is at its bound goes on working, and
// what it learns is kept: the count stays at the bound.
TEST_F(CliProcess, AReportCountAtItsBoundKeepsWhatTheKeyboardLearned) {
  constexpr std::int64_t kBound = sim::SimKeyboard::kMaxReportsReceived;
  Keep(11, [](sim::SimKeyboard& k) { k.SetReportsReceived(kBound); });
  const auto list = RunProcess({"--demo=11", "list"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.err, "");
  const std::string profile = File("p.pro");
  MakeProfile(11, profile);
  const auto write = RunProcess({"--demo=11", "write", profile});
  EXPECT_EQ(write.status, 0) << write.err;
  const auto kept = Kept(11);
  EXPECT_EQ(kept->ReportsReceived(), kBound);
  EXPECT_FALSE(kept->KeyRecord(1, 1).empty()) << "the write was not kept";
}

// Nothing done to the output or from outside cuts the image short: a closed
// pipe (`| head -1`, errors no longer read), a hang-up, a termination, an
// interrupt. The image goes out whole and is kept; then a signal that came
// ends the program as it would have, while dropped output ends nothing.
TEST_F(CliProcess, NothingFromOutsideCutsAFirmwareWriteShort) {
  const struct {
    const char* name;
    int deviceType;
    const char* titlePrefix;  // the model's, for the image's name
    bool closeOutput;         // after the first progress line, as `| head -1`
    bool closeErrors;         // from the start
    int signal;               // sent after the first progress line; 0 none
    int status;
  } cases[] = {
      {"output read by head -1", 1, "VF1-MT_", true, false, 0, 0},
      {"errors closed, then the terminal gone", 11, "VF2-MT_", false, true, SIGHUP, 128 + SIGHUP},
      {"a termination", 21, "VF3-MS_", false, false, SIGTERM, 128 + SIGTERM},
      {"an interrupt", 31, "VF4-MS_", false, false, SIGINT, 128 + SIGINT},
  };
  // All at once, a simulated keyboard each: an image that takes a while to
  // write, so that what the test does comes while it goes out. The images
  // are made before the first run starts: made between the starts (slow
  // under the sanitizers), the first run could end before it is acted on.
  std::vector<std::string> images;
  for (const auto& c : cases) {
    sim::SampleImage sample;
    sample.minor = 9;
    sample.dataBytes = 4u << 20;
    images.push_back(WriteImage(File(std::string(c.titlePrefix) + "V1.09.bin"), sample));
  }
  std::vector<std::unique_ptr<programtest::Process>> runs;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string demo = "--demo=" + std::to_string(cases[i].deviceType);
    runs.push_back(clitest::StartProcess({demo, "firmware", images[i], "--yes"}));
    if (cases[i].closeErrors) runs.back()->CloseErrors();
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    ASSERT_TRUE(runs[i]->WaitForOutput("written 1%")) << cases[i].name;
    if (cases[i].closeOutput) runs[i]->CloseOutput();
    if (cases[i].signal) runs[i]->Signal(cases[i].signal);
  }
  std::string written = platform::WideToUtf8(DownloadResultMessage(FIRMWARE_RESULT_WRITTEN, "en-US")->text);
  std::erase(written, '\r');
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const auto& c = cases[i];
    const auto r = runs[i]->Finish();
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    const auto list = RunProcess({"--demo=" + std::to_string(c.deviceType), "list"});
    EXPECT_NE(list.out.find("\t1.09\t"), std::string::npos) << c.name << ": " << list.out;
    if (c.closeOutput) {
      // Said where it can still be read.
      EXPECT_NE(r.err.find(written), std::string::npos) << c.name << ": " << r.err << "\nout: " << r.out;
    } else {
      EXPECT_NE(r.out.find("written 100%\n" + written), std::string::npos) << c.name << ": " << r.out;
    }
    if (c.signal && !c.closeErrors) {
      EXPECT_NE(r.err.find("the write runs to its end"), std::string::npos) << c.name << ": " << r.err;
    }
  }
}

}  // namespace
