// The programs run whole, as processes: one korvane per user at a time
// (through the probe, korvane's own start-up on the simulated keyboard, in
// a scratch runtime folder), and --help / --version without a display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/core/manual.h"
#include "app/core/profile.h"
#include "app/program/command_line.h"
#include "app/program/korvane_start.h"
#include "korvane/version.h"
#include "platform/core/codepage.h"
#include "platform/single_instance.h"
#include "tests/platform/other_user.h"
#include "tests/program/idle_demo.h"
#include "tests/program/process.h"

namespace {

namespace fs = std::filesystem;
using programtest::Process;
using programtest::ScratchFolder;
using programtest::StartProbe;

class SingleKorvane : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(runtime_.Path().empty()); }

  // A probe in the scratch runtime folder, on the toolkit's offscreen screen.
  std::unique_ptr<Process> Start(std::vector<std::string> arguments = {}) {
    auto probe = StartProbe(KORVANE_INSTANCE_PROBE, arguments,
                            {{"XDG_RUNTIME_DIR", runtime_.Path()},
                             {"XDG_STATE_HOME", runtime_.Path() + "/state"},
                             {"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_TRUE(probe) << "could not start the probe";
    return probe ? std::move(probe) : std::make_unique<Process>();
  }

  // A later start: ends with 0 and never goes on to its keyboard.
  static void ExpectEndsWithoutStarting(Process& later) {
    EXPECT_EQ(later.Status(), 0);
    EXPECT_EQ(later.RestOfOutput().find("started"), std::string::npos);
  }

  std::string Place(const char* ending) const { return runtime_.Path() + "/" + KORVANE_INSTANCE_NAME + ending; }

  ScratchFolder runtime_;
};

using programtest::kInFront;
using programtest::kShownInFront;

TEST_F(SingleKorvane, ASecondStartBringsTheFirstsWindowBackAndEnds) {
  struct Case {
    const char* away;
    const char* hidden;
    const char* front;  // what the line begins with
  };
  // The offscreen screen leaves a window shown again from hidden inactive
  // (an X server with a window manager activates it).
  const Case cases[] = {
      {"tray", "hidden visible=0 iconic=0", kShownInFront},
      {"minimise", "hidden visible=1 iconic=1", kInFront},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    const auto first = Start({c.away});
    EXPECT_EQ(first->LineStartingWith("hidden"), c.hidden);

    const auto second = Start();
    ExpectEndsWithoutStarting(*second);
    const auto front = first->LineStartingWith("front");
    ASSERT_TRUE(front);
    EXPECT_TRUE(front->starts_with(c.front)) << *front;
    EXPECT_TRUE(first->Running());
  }
}

TEST_F(SingleKorvane, ASecondStartEndsWhileTheFirstIsStillBusyStarting) {
  const auto first = Start({"hold"});
  ASSERT_TRUE(first->LineStartingWith("started"));
  const auto second = Start();
  ExpectEndsWithoutStarting(*second);
  // Once free, the first shows its window and answers the request then.
  first->Write("go\n");
  EXPECT_EQ(first->LineStartingWith("front"), kInFront);
}

TEST_F(SingleKorvane, AKilledProgramsPlaceIsTakenOver) {
  {
    const auto killed = Start({"minimise"});
    ASSERT_TRUE(killed->LineStartingWith("hidden"));
    killed->Kill(SIGKILL);
  }
  // What it left behind: both files, the socket with nobody listening.
  ASSERT_TRUE(fs::exists(Place(".lock")));
  ASSERT_TRUE(fs::is_socket(Place(".socket")));

  const auto next = Start({"minimise"});
  ASSERT_TRUE(next->LineStartingWith("started"));
  ASSERT_TRUE(next->LineStartingWith("hidden"));
  const auto later = Start();
  ExpectEndsWithoutStarting(*later);
  EXPECT_EQ(next->LineStartingWith("front"), kInFront);
}

TEST_F(SingleKorvane, StartsInQuickSuccessionLeaveOneProgram) {
  constexpr int kStarts = 4;
  std::vector<std::unique_ptr<Process>> starts;
  for (int i = 0; i < kStarts; ++i) starts.push_back(Start());
  int running = 0;
  for (auto& start : starts) {
    // The one that runs keeps running; the others end with 0.
    if (start->LineStartingWith("started")) {
      ++running;
      EXPECT_TRUE(start->LineStartingWith("front")) << "asked before its window showed, it still comes forward";
    } else {
      EXPECT_EQ(start->Status(), 0);
    }
  }
  EXPECT_EQ(running, 1);
}

TEST_F(SingleKorvane, TheDemoRunsBesideTheProgram) {
  const auto program = Start({"minimise"});
  ASSERT_TRUE(program->LineStartingWith("hidden"));
  for (int demos = 0; demos < 2; ++demos) {
    Process demo;
    ASSERT_TRUE(demo.Start({KORVANE_DEMO_PROGRAM}, {{"XDG_RUNTIME_DIR", runtime_.Path()},
                                                    {"QT_QPA_PLATFORM", "offscreen"},
                                                    {"KORVANE_DEMO_EXIT_AFTER_FIRST_FRAME", "1"}}));
    EXPECT_EQ(demo.Status(), 0) << "the demo showed its window";
  }
  // Nor did the demos ask the program for its window.
  program->Write("state\n");
  EXPECT_EQ(program->LineStartingWith("state"), "state visible=1 iconic=1");
}

// ---- A profile named on the command line or handed on by a later start --------------

// A profile that gives key 1 on the base layer mode 2, code 77 (the
// defaults differ), and nothing else.
constexpr char kProfileKeys[] = "keys mode=2 code=77 waiting=0";
void WriteProfile(const std::string& path, const std::string& root = "Korvane") {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<" << root << ">\r\n<CurrentSettings>\r\n"
      << "<KEY ID=\"1\" Level=\"0\" Mode=\"2\" HWCode=\"77\">\r\n<ComboKey>\r\n"
      << "<List SizeOfView=\"0\" ViewStartAt=\"0\" CursorPos=\"0\" Cycles=\"1\" IsAutoInterval=\"0\" Delay=\"30\" "
         "PlayMode=\"0\"/>\r\n</ComboKey>\r\n</KEY>\r\n</CurrentSettings>\r\n</"
      << root << ">\r\n";
}

// Key 1's assignment as the program answers "keys"; the texts of the boxes
// it showed before the answer are added to `boxes`.
std::string Keys(Process& program, std::vector<std::string>* boxes = nullptr) {
  program.Write("keys\n");
  for (auto line = program.LineStartingWith(""); line; line = program.LineStartingWith("")) {
    if (line->starts_with("keys")) return *line;
    if (boxes && line->starts_with("box ")) boxes->push_back(line->substr(4));
  }
  return "(no answer)";
}

// Asks until the answer is `want` or the probe's patience is out.
std::string KeysOnceThey(Process& program, const std::string& want, std::vector<std::string>* boxes = nullptr) {
  std::string keys;
  for (int tries = 0; tries < 100 && (keys = Keys(program, boxes)) != want; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return keys;
}

bool IsOpenItemsMessage(const std::string& text) {
  for (const char* language : {"ko-KR", "zh-CN", "en-US"}) {
    if (text == platform::WideToUtf8(ProfileOpenFailedText(language))) return true;
  }
  return false;
}

TEST_F(SingleKorvane, TheProfileOnTheCommandLineOpensOnceTheWindowShows) {
  const std::string profile = runtime_.Path() + "/keys.pro";
  WriteProfile(profile);
  const auto program = Start({"minimise", "file=" + profile});
  ASSERT_TRUE(program->LineStartingWith("hidden"));
  EXPECT_EQ(KeysOnceThey(*program, kProfileKeys), kProfileKeys);
}

TEST_F(SingleKorvane, ASecondStartWithAFileHasTheFirstOpenItOrSayWhyNot) {
  const std::string profile = runtime_.Path() + "/keys.pro";
  const std::string damaged = runtime_.Path() + "/damaged.pro";
  const std::string other = runtime_.Path() + "/other-root.pro";
  const std::string fifo = runtime_.Path() + "/fifo.pro";
  WriteProfile(profile);
  WriteProfile(other, "Something");
  { std::ofstream(damaged, std::ios::binary) << "<?xml version=\"1.0\"?>\r\n<Korvane>\r\n<CurrentSett"; }
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto first = Start({"minimise"});
  ASSERT_TRUE(first->LineStartingWith("hidden"));
  const std::string before = Keys(*first);
  ASSERT_NE(before, kProfileKeys);
  // Each refused with the open item's message, the keys as they were, the
  // program going on; a FIFO never holds it up.
  for (const std::string& refused : {damaged, other, fifo, runtime_.Path(), runtime_.Path() + "/missing.pro"}) {
    SCOPED_TRACE(refused);
    const auto later = Start({"file=" + refused});
    ExpectEndsWithoutStarting(*later);
    std::vector<std::string> boxes;
    for (int tries = 0; tries < 100 && boxes.empty(); ++tries) EXPECT_EQ(Keys(*first, &boxes), before);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(IsOpenItemsMessage(boxes.front())) << boxes.front();
  }
}

// The file a later start hands on is the one the kernel opens for it: a
// link's ".." leads beside the folder the link leads to, and a name that is
// no UTF-8 names its own file, not the one its replacement characters
// would. Each decoy, the file a lexical or lossy reading would take, is
// damaged: opening it would show the open item's message.
TEST_F(SingleKorvane, ASecondStartHandsOnTheFileTheKernelWouldOpen) {
  const std::string real = runtime_.Path() + "/real";
  fs::create_directories(real + "/inner");
  fs::create_directory_symlink(real + "/inner", runtime_.Path() + "/link");
  const std::string decoy = "<?xml version=\"1.0\"?>\r\n<Korvane>\r\n<Cur";
  const struct {
    const char* name;
    std::string profile, decoyFile, given;
  } cases[] = {
      {"a link's ..", real + "/keys.pro", runtime_.Path() + "/keys.pro", runtime_.Path() + "/link/../keys.pro"},
      {"a name that is no UTF-8", runtime_.Path() + "/\xff\xfe.pro", runtime_.Path() + "/\xef\xbf\xbd\xef\xbf\xbd.pro",
       runtime_.Path() + "/\xff\xfe.pro"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteProfile(c.profile);
    std::ofstream(c.decoyFile, std::ios::binary) << decoy;
    const auto first = Start({"minimise"});
    ASSERT_TRUE(first->LineStartingWith("hidden"));
    const auto later = Start({"file=" + c.given});
    ExpectEndsWithoutStarting(*later);
    std::vector<std::string> boxes;
    EXPECT_EQ(KeysOnceThey(*first, kProfileKeys, &boxes), kProfileKeys);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // The same from the command line of the first start.
    first->Kill(SIGKILL);
    const auto started = Start({"minimise", "file=" + c.given});
    ASSERT_TRUE(started->LineStartingWith("hidden"));
    EXPECT_EQ(KeysOnceThey(*started, kProfileKeys, &boxes), kProfileKeys);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
  }
}

TEST_F(SingleKorvane, WhileAScreenIsOpenTheFileWaitsAndOpensOnceItCloses) {
  const std::string profile = runtime_.Path() + "/keys.pro";
  const std::string damaged = runtime_.Path() + "/damaged.pro";
  WriteProfile(profile);
  { std::ofstream(damaged, std::ios::binary) << "no profile"; }
  const auto first = Start();
  ASSERT_TRUE(first->LineStartingWith("started"));
  const std::string before = Keys(*first);
  first->Write("screen\n");
  ASSERT_TRUE(first->LineStartingWith("screen"));
  // The damaged one waits first, then the good one takes its place.
  for (const std::string& file : {damaged, profile}) {
    const auto later = Start({"file=" + file});
    ExpectEndsWithoutStarting(*later);
  }
  const std::string waiting = before.substr(0, before.size() - 1) + "1";
  EXPECT_EQ(KeysOnceThey(*first, waiting), waiting);
  std::vector<std::string> boxes;
  first->Write("close\n");
  EXPECT_EQ(KeysOnceThey(*first, kProfileKeys, &boxes), kProfileKeys);
  // Opened once, and the one it replaced never.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(Keys(*first, &boxes), kProfileKeys);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// ---- What a later start sends ------------------------------------------------------

TEST(ShowRequest, CarriesTheLaunchersTokensAndAFileBoundedAndPrintableAndRefusesAnythingElseWhole) {
  using platform::ShowRequestData;
  const std::string longest(platform::LAUNCH_TOKEN_MAX, 'x');
  const std::string tooLong = longest + "x";
  // The longest path, every byte of it escaped on the way.
  std::string longestFile;
  while (longestFile.size() + 2 <= platform::HANDED_FILE_MAX) longestFile += "/\n";
  longestFile.resize(platform::HANDED_FILE_MAX, 'p');
  const ShowRequestData both{{"sway-1_2", "host-12-korvane_TIME12345"}, "/home/u/My Keys/게임 %41\n.pro"};
  EXPECT_EQ(platform::ReadShowRequest(platform::ShowRequest(both)), both);
  const ShowRequestData longestAll{{longest, longest}, longestFile};
  ASSERT_TRUE(platform::IsHandedFile(longestFile));
  EXPECT_EQ(platform::ReadShowRequest(platform::ShowRequest(longestAll)), longestAll);
  EXPECT_LE(platform::ShowRequest(longestAll).size(), platform::SHOW_REQUEST_MAX);
  // A token or a file that may not be sent is left out; the rest still goes.
  EXPECT_EQ(platform::ShowRequest({{tooLong, "id"}, ""}), "DESKTOP_STARTUP_ID=id\n");
  EXPECT_EQ(platform::ShowRequest({{"a b", ""}, "relative.pro"}), "");
  EXPECT_EQ(platform::ShowRequest({{}, "/a/b.pro"}), "FILE=/a/b.pro\n");

  struct Case {
    const char* name;
    std::string request;
    std::optional<ShowRequestData> expected;
  };
  const std::vector<Case> cases = {
      {"nothing: the window alone, as earlier versions ask", "", ShowRequestData{}},
      {"the token alone", "XDG_ACTIVATION_TOKEN=abc\n", ShowRequestData{{"abc", ""}, ""}},
      {"the startup id alone", "DESKTOP_STARTUP_ID=id_TIME1\n", ShowRequestData{{"", "id_TIME1"}, ""}},
      {"a file", "FILE=/a/b%20c.pro\n", ShowRequestData{{}, "/a/b c.pro"}},
      {"a token too long", "XDG_ACTIVATION_TOKEN=" + tooLong + "\n", std::nullopt},
      {"a request too long", std::string(platform::SHOW_REQUEST_MAX + 1, '\n'), std::nullopt},
      {"a space", "XDG_ACTIVATION_TOKEN=a b\n", std::nullopt},
      {"a control character", "XDG_ACTIVATION_TOKEN=a\x1b[2J\n", std::nullopt},
      {"a byte over ASCII", "DESKTOP_STARTUP_ID=\xed\x95\x9c\n", std::nullopt},
      {"a NUL", std::string("XDG_ACTIVATION_TOKEN=a\0b\n", 25), std::nullopt},
      {"an empty token", "XDG_ACTIVATION_TOKEN=\n", std::nullopt},
      {"a name twice", "XDG_ACTIVATION_TOKEN=a\nXDG_ACTIVATION_TOKEN=b\n", std::nullopt},
      {"another name", "LD_PRELOAD=/tmp/x.so\n", std::nullopt},
      {"no '='", "XDG_ACTIVATION_TOKEN\n", std::nullopt},
      {"cut short", "XDG_ACTIVATION_TOKEN=abc", std::nullopt},
      {"an empty line", "\n", std::nullopt},
      {"a file twice", "FILE=/a.pro\nFILE=/b.pro\n", std::nullopt},
      {"an empty file", "FILE=\n", std::nullopt},
      {"a relative file", "FILE=a.pro\n", std::nullopt},
      {"a file with ..", "FILE=/a/../etc/b.pro\n", std::nullopt},
      {"a file with .", "FILE=/a/./b.pro\n", std::nullopt},
      {"a file with //", "FILE=//a.pro\n", std::nullopt},
      {"a folder's '/' at the end", "FILE=/a/\n", std::nullopt},
      {"the root", "FILE=/\n", std::nullopt},
      {"a file too long", "FILE=/" + std::string(platform::HANDED_FILE_MAX, 'p') + "\n", std::nullopt},
      {"a NUL escaped", "FILE=/a%00b\n", std::nullopt},
      {"an escape cut short", "FILE=/a%4\n", std::nullopt},
      {"an escape of no hex", "FILE=/a%GG\n", std::nullopt},
      {"a byte that needs none escaped", "FILE=/%41.pro\n", std::nullopt},
      {"a space unescaped", "FILE=/a b.pro\n", std::nullopt},
      {"a byte over ASCII unescaped", "FILE=/\xed\x95\x9c.pro\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::ReadShowRequest(c.request), c.expected);
  }
}

// Resolved as the kernel resolves it from the working folder; a file not
// there by its resolved folder and its own name; nothing where the folder
// is not there either, or the path is too long.
TEST(HandedFileOf, TheFileTheKernelWouldOpenFromTheWorkingFolder) {
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.Path().empty());
  const std::string top = fs::canonical(scratch.Path()).string();
  fs::create_directories(top + "/real/inner");
  fs::create_directory_symlink(top + "/real/inner", top + "/link");
  std::ofstream(top + "/real/keys.pro") << "x";
  std::ofstream(top + "/keys.pro") << "x";
  fs::create_symlink(top + "/real/keys.pro", top + "/keys-link.pro");
  const fs::path before = fs::current_path();
  fs::current_path(top + "/link");
  struct Case {
    std::string given;
    std::string handed;
    int error;  // when nothing is handed
  };
  const Case cases[] = {
      {"../keys.pro", top + "/real/keys.pro", 0},
      {top + "/link/../keys.pro", top + "/real/keys.pro", 0},
      {top + "/keys-link.pro", top + "/real/keys.pro", 0},
      {"new.pro", top + "/real/inner/new.pro", 0},
      {"/" + top.substr(1) + "//real/./inner/new.pro", top + "/real/inner/new.pro", 0},
      {"/", "", EISDIR},
      {"gone/../keys.pro", "", ENOENT},
      {"gone/new.pro", "", ENOENT},
      {"new.pro/", "", ENOENT},
      {"", "", ENOENT},
      {"/" + std::string(platform::HANDED_FILE_MAX, 'p'), "", ENAMETOOLONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    int error = 0;
    EXPECT_EQ(platform::HandedFileOf(c.given, &error), c.handed);
    if (c.handed.empty()) {
      EXPECT_EQ(error, c.error);
    }
  }
  fs::current_path(before);
}

// Connects to the socket at `path` and sends `bytes`; the connection stays
// open while the result lives. -1 when it could not connect.
int SendRaw(const std::string& path, const std::string& bytes) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  if (!bytes.empty()) (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  return fd;
}

// Asks the program where its window is, and fails on any "front" before the
// answer: nothing brought the window forward since the last look.
void ExpectNotBroughtForward(Process& program, const std::string& where) {
  program.Write("state\n");
  auto line = program.LineStartingWith("");
  for (; line && !line->starts_with("state"); line = program.LineStartingWith("")) {
    EXPECT_FALSE(line->starts_with("front")) << "refused bytes brought the window forward";
  }
  EXPECT_EQ(line, where);
}

// The socket is reached through the folder's descriptor, so a folder whose
// path leaves no room for the socket's name in a socket address (108
// bytes) serves as well as any.
TEST(SingleKorvaneInADeepFolder, ASecondStartStillReachesTheFirst) {
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.Path().empty());
  const std::string deep = scratch.Path() + "/" + std::string(120, 'd');
  ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  const programtest::Env env = {{"XDG_RUNTIME_DIR", deep}, {"QT_QPA_PLATFORM", "offscreen"}};
  const auto first = StartProbe(KORVANE_INSTANCE_PROBE, {"minimise"}, env);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->LineStartingWith("hidden"));
  const auto second = StartProbe(KORVANE_INSTANCE_PROBE, {}, env);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Status(), 0);
  EXPECT_EQ(first->LineStartingWith("front"), kInFront);
}

TEST_F(SingleKorvane, WhatIsNoRequestOnItsSocketIsRefusedAndTheProgramAnswersTheNextStart) {
  const auto first = Start({"minimise"});
  ASSERT_TRUE(first->LineStartingWith("hidden"));
  // One that never ends its request, open throughout.
  const int hanging = SendRaw(Place(".socket"), "XDG_ACTIVATION_TOKEN=abc");
  ASSERT_GE(hanging, 0);
  const std::string junk[] = {
      std::string(platform::SHOW_REQUEST_MAX * 64, 'A'),
      std::string("\0\xff\xfe\n", 4),
      "XDG_ACTIVATION_TOKEN=a b\n",
      "DESKTOP_STARTUP_ID=" + std::string(platform::LAUNCH_TOKEN_MAX + 1, 'x') + "\n",
      "XDG_ACTIVATION_TOKEN=abc",
      "FILE=relative.pro\n",
      "FILE=/a/../b.pro\n",
      "FILE=/" + std::string(platform::HANDED_FILE_MAX, 'p') + "\n",
      "FILE=/a%00.pro\n",
  };
  for (const std::string& bytes : junk) {
    const int fd = SendRaw(Place(".socket"), bytes);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
  }
  ExpectNotBroughtForward(*first, "state visible=1 iconic=1");

  const auto second = Start();
  ExpectEndsWithoutStarting(*second);
  EXPECT_EQ(first->LineStartingWith("front"), kInFront);
  // The one left hanging is refused once its time is up, and when it ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(platform::SINGLE_INSTANCE_ASK_MS));
  close(hanging);
  ExpectNotBroughtForward(*first, "state visible=1 iconic=0");
  EXPECT_TRUE(first->Running());
}

// ---- Started as root with a user's environment (su, sudo -E) --------------------

// What a folder holds: each entry's name, inode and owner.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    struct stat st {};
    lstat(entry.path().c_str(), &st);
    entries.push_back(entry.path().filename().string() + " inode " + std::to_string(st.st_ino) + " uid " +
                      std::to_string(st.st_uid));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// The user here is `usertest::kNobody`, whose runtime folder root's test
// makes; root's start with that folder as $XDG_RUNTIME_DIR keeps to its own.
// Both start a copy of the probe, with its libraries and its resource file,
// in a place the user may enter: the build's folder may be shut to others.
class SingleKorvaneUnderSu : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root: only root makes a folder of another user's and starts as both";
    if (!place_.WhyNot().empty()) GTEST_SKIP() << place_.WhyNot();
    probe_ = place_.CopyOf(KORVANE_INSTANCE_PROBE, {"Korvane RES.res"});
    if (probe_.empty()) GTEST_SKIP() << place_.WhyNot();
    folder_ = place_.FolderOfTheirs("run");
    ASSERT_FALSE(folder_.empty());
  }

  // A probe of the user's (`asUser`) or of root's, with the user's folder
  // as its runtime folder.
  std::unique_ptr<Process> Start(bool asUser, std::vector<std::string> arguments = {}) {
    auto probe = StartProbe(probe_, arguments, {{"XDG_RUNTIME_DIR", folder_}, {"QT_QPA_PLATFORM", "offscreen"}},
                            asUser ? &place_ : nullptr);
    EXPECT_TRUE(probe) << "could not start the probe";
    return probe ? std::move(probe) : std::make_unique<Process>();
  }

  std::string Place(const char* ending) const { return folder_ + "/" + KORVANE_INSTANCE_NAME + ending; }

  usertest::NobodysPlace place_;
  std::string probe_;
  std::string folder_;
};

TEST_F(SingleKorvaneUnderSu, RootLeavesTheUsersFolderAsItWasAndTheUsersProgramInItsPlace) {
  enum class Before { Nothing, AKilledProgramsFiles, TheUsersProgram, RootsLockFile };
  const struct {
    const char* name;
    Before before;
  } cases[] = {
      {"nothing there", Before::Nothing},
      {"a killed program's files", Before::AKilledProgramsFiles},
      {"the user's program running", Before::TheUsersProgram},
      // Left by a korvane that still took any $XDG_RUNTIME_DIR.
      {"a lock file of root's", Before::RootsLockFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
    std::unique_ptr<Process> users;
    if (c.before == Before::RootsLockFile) {
      const int lock = open(Place(".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      ASSERT_GE(lock, 0);
      close(lock);
    } else if (c.before != Before::Nothing) {
      users = Start(true, {"minimise"});
      ASSERT_TRUE(users->LineStartingWith("hidden")) << "the user's program did not start";
      if (c.before == Before::AKilledProgramsFiles) users->Kill(SIGKILL);
    }
    const std::vector<std::string> before = Entries(folder_);

    // Root's program may run or may find another of root's: whichever, once
    // it has decided, the user's folder is as it was.
    const auto roots = Start(false);
    (void)roots->LineStartingWith("started");
    EXPECT_EQ(Entries(folder_), before);

    if (c.before == Before::TheUsersProgram) {
      users->Write("state\n");
      for (auto line = users->LineStartingWith(""); line && !line->starts_with("state");
           line = users->LineStartingWith("")) {
        EXPECT_FALSE(line->starts_with("front")) << "root's start brought the user's window to the front";
      }
    } else {
      users = Start(true, {"minimise"});
      ASSERT_TRUE(users->LineStartingWith("started")) << "the user's program did not start";
      ASSERT_TRUE(users->LineStartingWith("hidden"));
    }
    const auto usersLater = Start(true);
    EXPECT_EQ(usersLater->Status(), 0);
    EXPECT_EQ(usersLater->RestOfOutput().find("started"), std::string::npos) << "the user's second program started";
    EXPECT_EQ(users->LineStartingWith("front"), kInFront);
  }
}

// ---- The runtime folder ---------------------------------------------------------

// A folder of another user's with mode 0700: made by root, or, for an
// ordinary user, root's own home where it is such a folder; empty when
// neither can be had.
std::string AnotherUsersPrivateFolder(const std::string& scratch) {
  const std::string made = scratch + "/others";
  if (geteuid() == 0) {
    return mkdir(made.c_str(), 0700) == 0 && chown(made.c_str(), usertest::kNobody, usertest::kNoGroup) == 0
               ? made
               : std::string();
  }
  struct stat st {};
  const bool found = lstat("/root", &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid != geteuid() &&
                     (st.st_mode & 0777) == 0700;
  return found ? "/root" : std::string();
}

TEST(UserRuntimeDir, TakesXdgRuntimeDirOnlyWhenPrivateElseAPrivateFolderOfItsOwn) {
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.Path().empty());
  const std::string fallback = scratch.Path() + "/korvane-" + std::to_string(geteuid());
  const std::string xdg = scratch.Path() + "/run";
  const std::string link = scratch.Path() + "/run-link";
  const std::string others = AnotherUsersPrivateFolder(scratch.Path());
  fs::create_directory(xdg);
  fs::create_directory_symlink(xdg, link);
  struct Case {
    const char* name;
    std::string xdgRuntimeDir;  // "-": unset
    std::function<void()> before;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"set", xdg, [] {}, xdg},
      {"unset", "-", [] {}, fallback},
      {"relative", "run", [] {}, fallback},
      {"missing folder", xdg + "/gone", [] {}, fallback},
      {"set, open to others", xdg, [&] { chmod(xdg.c_str(), 0755); }, fallback},
      {"set, shut to its owner", xdg, [&] { chmod(xdg.c_str(), 0500); }, fallback},
      {"set, a link to a private folder", link, [] {}, fallback},
      {"set, another user's", others, [] {}, fallback},
      {"fallback too open", "-", [&] { fs::create_directory(fallback); chmod(fallback.c_str(), 0755); }, fallback},
      {"fallback a link", "-", [&] { fs::create_directory_symlink(xdg, fallback); }, ""},
      {"fallback a file", "-", [&] { FILE* f = fopen(fallback.c_str(), "w"); if (f) fclose(f); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.xdgRuntimeDir.empty()) {
      std::cout << "left out: \"" << c.name << "\" (no folder of another user's with mode 0700 here; root makes one)\n";
      continue;
    }
    fs::remove_all(fallback);
    chmod(xdg.c_str(), 0700);
    c.before();
    struct stat xdgBefore {};
    lstat(xdg.c_str(), &xdgBefore);
    EXPECT_EQ(platform::UserRuntimeDir(c.xdgRuntimeDir == "-" ? nullptr : c.xdgRuntimeDir.c_str(), scratch.Path(),
                                       "korvane"),
              c.expected);
    struct stat xdgAfter {};
    lstat(xdg.c_str(), &xdgAfter);
    EXPECT_EQ(xdgAfter.st_mode, xdgBefore.st_mode) << "the runtime folder's mode is its owner's to set";
    if (c.expected == fallback) {
      struct stat st {};
      EXPECT_EQ(lstat(fallback.c_str(), &st), 0);
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
  }
}

// ---- --help and --version -----------------------------------------------------

TEST(InfoArguments, AnsweredWithoutADisplayOrAKeyboard) {
  ScratchFolder runtime;
  const std::string version = KORVANE_VERSION;
  struct Case {
    const char* program;
    const char* argument;
    std::string expected;  // what stdout begins with
  };
  const Case cases[] = {
      {KORVANE_PROGRAM, "--help", "Usage: korvane [--help | --version | FILE]\n"},
      {KORVANE_PROGRAM, "--version", "korvane " + version + "\n"},
      {KORVANE_DEMO_PROGRAM, "--help", "Usage: korvane-demo [device type] [FILE]\n"},
      {KORVANE_DEMO_PROGRAM, "--version", "korvane-demo " + version + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.argument);
    Process process;
    ASSERT_TRUE(process.Start({c.program, c.argument}, {{"DISPLAY", ""},
                                                       {"WAYLAND_DISPLAY", ""},
                                                       {"QT_QPA_PLATFORM", ""},
                                                       {"XDG_RUNTIME_DIR", runtime.Path()}}));
    const std::string out = process.RestOfOutput();
    EXPECT_EQ(process.Status(), 0);
    EXPECT_TRUE(out.starts_with(c.expected)) << out;
    if (std::string_view(c.argument) == "--help") {
      EXPECT_NE(out.find("--version"), std::string::npos) << out;
      // The manual's folder, the one beside the build's bin/, holding each
      // language's page.
      const std::size_t said = out.find("\nManual: ");
      ASSERT_NE(said, std::string::npos) << out;
      const std::size_t from = said + std::string_view("\nManual: ").size();
      const std::string folder = out.substr(from, out.find('\n', from) - from);
      EXPECT_TRUE(folder.ends_with("/share/doc/korvane/manual/")) << folder;
      for (const ManualEdition& edition : kManualEditions) {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + edition.page)) << folder << edition.page;
      }
    }
  }
}

// Options come anywhere before "--"; the first of --help, --version and an
// unknown option decides; "--" ends them.
TEST(CommandLine, ReadAsGnuProgramsReadTheirs) {
  const ProgramInfo info{"korvane", "Usage: korvane [--help | --version | FILE]\nMore.\n"};
  const std::string unknown = "korvane: unknown option '--verbose'\nUsage: korvane [--help | --version | FILE]\n";
  struct Case {
    std::vector<std::string> arguments;
    std::optional<int> status;
    std::vector<std::string> operands;
    std::string out, err;
  };
  const Case cases[] = {
      {{}, std::nullopt, {}, "", ""},
      {{"a.pro"}, std::nullopt, {"a.pro"}, "", ""},
      {{"--verbose"}, 2, {}, "", unknown},
      {{"a.pro", "--verbose"}, 2, {"a.pro"}, "", unknown},
      {{"--verbose", "--help"}, 2, {}, "", unknown},
      {{"-x"}, 2, {}, "", "korvane: unknown option '-x'\nUsage: korvane [--help | --version | FILE]\n"},
      {{"--help", "--verbose"}, 0, {}, info.help, ""},
      {{"-h"}, 0, {}, info.help, ""},
      {{"--version"}, 0, {}, std::string("korvane ") + KORVANE_VERSION + "\n", ""},
      {{"--", "-x.pro"}, std::nullopt, {"-x.pro"}, "", ""},
      {{"--", "--help", "--"}, std::nullopt, {"--help", "--"}, "", ""},
      {{"-", ""}, std::nullopt, {"-", ""}, "", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = c.arguments;
    words.insert(words.begin(), "korvane");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    const CommandLine read = ReadCommandLine(static_cast<int>(words.size()), argv.data(), info, out, err);
    const auto text = [](std::FILE* f) {
      std::string all(static_cast<std::size_t>(std::ftell(f)), '\0');
      std::rewind(f);
      all.resize(std::fread(all.data(), 1, all.size(), f));
      std::fclose(f);
      return all;
    };
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.operands, c.operands);
    EXPECT_EQ(text(out), c.out);
    EXPECT_EQ(text(err), c.err);
  }
}

// Run whole: an unknown option ends the program with 2 before the toolkit
// (no display needed); with no display to show on, both end with 1 and a
// line of their own that names both variables, neither aborting nor
// giving the toolkit's advice.
TEST(CommandLine, AnUnknownOptionOrNoDisplayEndsTheProgramWithALineSayingSo) {
  ScratchFolder runtime;
  ASSERT_FALSE(runtime.Path().empty());
  const programtest::Env noDisplay = {{"DISPLAY", ""},         {"WAYLAND_DISPLAY", ""},
                                      {"WAYLAND_SOCKET", ""},  {"QT_QPA_PLATFORM", ""},
                                      {"XDG_SESSION_TYPE", ""}, {"XDG_RUNTIME_DIR", runtime.Path()}};
  // A display number and a compositor's name nobody listens at.
  programtest::Env refused = noDisplay;
  refused[0].second = ":4711";
  refused[1].second = "korvane-test-nobody";
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    const programtest::Env* env;
    int status;
    std::vector<std::string> said;  // in the one line on stderr
  };
  const std::string demo = KORVANE_DEMO_PROGRAM;
  const Case cases[] = {
      {KORVANE_PROGRAM, {"--verbose"}, &noDisplay, 2,
       {"korvane: unknown option '--verbose'", "Usage: korvane [--help | --version | FILE]"}},
      {KORVANE_DEMO_PROGRAM, {"--bogus"}, &noDisplay, 2,
       {"korvane-demo: unknown option '--bogus'", "Usage: korvane-demo [device type] [FILE]"}},
      {KORVANE_PROGRAM, {}, &noDisplay, 1, {"korvane: ", "DISPLAY is not set", "WAYLAND_DISPLAY is not set", "korvane-cli"}},
      {KORVANE_PROGRAM, {"--", "--help"}, &noDisplay, 1, {"korvane: ", "DISPLAY", "WAYLAND_DISPLAY", "korvane-cli"}},
      {KORVANE_DEMO_PROGRAM, {}, &noDisplay, 1, {"korvane-demo: ", "DISPLAY is not set", "WAYLAND_DISPLAY is not set", "korvane-cli"}},
      {KORVANE_PROGRAM, {"x.pro"}, &refused, 1,
       {"korvane: ", "DISPLAY=:4711 refused", "WAYLAND_DISPLAY=korvane-test-nobody refused", "korvane-cli"}},
      {KORVANE_DEMO_PROGRAM, {}, &refused, 1,
       {"korvane-demo: ", "DISPLAY=:4711 refused", "WAYLAND_DISPLAY=korvane-test-nobody refused", "korvane-cli"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + testing::PrintToString(c.arguments) + " DISPLAY=" + (*c.env)[0].second);
    std::vector<std::string> argv = c.arguments;
    argv.insert(argv.begin(), c.program);
    Process process;
    ASSERT_TRUE(process.Start(argv, *c.env, programtest::Errors::Captured));
    const programtest::Result ended = process.Finish();
    EXPECT_EQ(ended.status, c.status) << ended.err;
    EXPECT_EQ(ended.out, "");
    const std::size_t lines = static_cast<std::size_t>(std::count(ended.err.begin(), ended.err.end(), '\n'));
    EXPECT_EQ(lines, c.status == 2 ? 2u : 1u) << ended.err;
    for (const std::string& part : c.said) EXPECT_NE(ended.err.find(part), std::string::npos) << part << " in " << ended.err;
    EXPECT_EQ(ended.err.find("Reinstall"), std::string::npos) << ended.err;
  }
}

// ---- Without /proc ------------------------------------------------------------------

// The argument list that runs `argv` as where /proc is not mounted (a
// chroot, some sandboxes), as far as the program's socket goes: in a mount
// namespace of its own (root's; a user namespace's where not root) an empty
// folder hides its descriptors' folder, /proc/<its pid>/fd (the shell's
// pid, which exec keeps). The rest of /proc stays: the sanitizers read
// their options and the program its own path there.
std::vector<std::string> WithoutProc(const std::vector<std::string>& argv) {
  std::vector<std::string> unshare = {programtest::SystemProgram("unshare"), "--mount", "--propagation", "private"};
  if (::geteuid() != 0) unshare.insert(unshare.begin() + 1, {"--user", "--map-root-user"});
  unshare.insert(unshare.end(), {"sh", "-c", "mount -t tmpfs none \"/proc/$$/fd\" && exec \"$0\" \"$@\""});
  unshare.insert(unshare.end(), argv.begin(), argv.end());
  return unshare;
}

// Empty where a program can be run so, else why not.
std::string WhyNotWithoutProc() {
  if (programtest::SystemProgram("unshare").empty()) return "no unshare here (util-linux)";
  Process probe;
  if (!probe.Start(WithoutProc({"/bin/sh", "-c", "test ! -e /proc/self/fd/0"}))) return "could not start unshare";
  return probe.Status() == 0 ? std::string()
                             : "no mount namespace in which /proc/<pid>/fd can be hidden here (unshare --mount)";
}

// What a probe still running wrote on its standard error (captured); it is
// ended to have it all.
std::string ErrorsOf(Process& probe) {
  probe.Signal(SIGKILL);
  return probe.Finish().err;
}

// Where /proc is not mounted, the socket's address is the runtime folder's
// own path: a later start reaches the first, with /proc or without it,
// either way round. Where that path is too long for a socket address as
// well, the first says on stderr that no later start can reach it, and a
// later start says it could not reach the first, at once.
TEST_F(SingleKorvane, WithoutProcTheFoldersPathIsTheSocketsAddress) {
  if (const std::string why = WhyNotWithoutProc(); !why.empty()) GTEST_SKIP() << why;
  const auto start = [&](const std::string& folder, bool withoutProc, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), KORVANE_INSTANCE_PROBE);
    auto probe = std::make_unique<Process>();
    EXPECT_TRUE(probe->Start(withoutProc ? WithoutProc(arguments) : arguments,
                             {{"XDG_RUNTIME_DIR", folder}, {"QT_QPA_PLATFORM", "offscreen"}},
                             programtest::Errors::Captured));
    return probe;
  };
  const struct {
    const char* name;
    bool firstWithoutProc, laterWithoutProc;
  } cases[] = {
      {"the first without /proc", true, false},
      {"the later start without /proc", false, true},
      {"both without /proc", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto first = start(runtime_.Path(), c.firstWithoutProc, {"minimise"});
    ASSERT_TRUE(first->LineStartingWith("hidden"));
    const auto later = start(runtime_.Path(), c.laterWithoutProc, {});
    const programtest::Result ended = later->Finish();
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.out.find("started"), std::string::npos);
    EXPECT_EQ(ended.err.find("korvane:"), std::string::npos) << ended.err;
    EXPECT_EQ(first->LineStartingWith("front"), kInFront);
    const std::string errors = ErrorsOf(*first);
    EXPECT_EQ(errors.find("korvane:"), std::string::npos) << errors;
  }

  // A folder whose path leaves no room for the socket's name.
  const std::string deep = runtime_.Path() + "/" + std::string(sizeof(sockaddr_un::sun_path), 'd');
  ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  const auto first = start(deep, true, {"minimise"});
  ASSERT_TRUE(first->LineStartingWith("hidden"));
  const programtest::Result later = start(deep, true, {})->Finish();
  EXPECT_EQ(later.status, 0);
  EXPECT_EQ(later.out.find("started"), std::string::npos);
  EXPECT_NE(later.err.find("korvane: another korvane runs but could not be reached; it was not shown\n"),
            std::string::npos)
      << later.err;
  // (The toolkit's offscreen screen says what it cannot do there, too.)
  const std::string errors = ErrorsOf(*first);
  EXPECT_NE(errors.find("korvane: no socket could be made in the runtime folder; a later start cannot reach this one\n"),
            std::string::npos)
      << errors;
}

}  // namespace

// ---- Idle ---------------------------------------------------------------------------

namespace {

using programtest::Call;

class IdleDemo : public programtest::IdleDemo {
 protected:
  void SetUp() override { StartDemo({{"QT_QPA_PLATFORM", "offscreen"}}); }
};

TEST_F(IdleDemo, MakesAtMostTenSystemCallsInTenSeconds) { ExpectAtMostTenCallsInTenSeconds(); }

// Without a udev daemon the kernel makes the node in /dev, which the demo
// watches there: a node the test makes in the demo's own /dev stands for
// the plug.
TEST_F(IdleDemo, SeesAPlugAndAnUnplugOfAHidrawNode) {
  if (access("/run/udev/control", F_OK) == 0) GTEST_SKIP() << "a udev daemon runs: the demo listens to it instead";
  if (!ownDev_) GTEST_SKIP() << "no mount namespace for a /dev of the demo's own (root only)";
  // (Past the kernel's 64 hidraw devices.)
  const std::string node = "/proc/" + std::to_string(demo_) + "/root/dev/hidraw999";
  struct Step {
    const char* what;
    std::function<bool()> make;
  };
  const Step steps[] = {
      {"plug", [&] { return std::ofstream(node).good(); }},
      {"unplug", [&] { return std::remove(node.c_str()) == 0; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const double from = Now();
    ASSERT_TRUE(step.make()) << node;
    // The notice is posted to the window: the program's own thread wakes.
    std::vector<Call> woken;
    for (int i = 0; i < 50 && woken.empty(); ++i) {
      usleep(100'000);
      for (Call& call : CallsBetween(from, Now())) {
        if (call.thread == demo_) woken.push_back(std::move(call));
      }
    }
    EXPECT_FALSE(woken.empty()) << Listed(CallsBetween(from, Now()));
    WaitUntilQuiet();
  }
}

}  // namespace
