// The simulated keyboard's memory in its state file: kept whole, refused
// whole when the file is bad, replaced durably, and held by one run at a
// time. This binary answers fsync itself (tests/platform/sync_log.h) to see
// what a save syncs when.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hwi/Protocol.h"
#include "platform/hid/hid.h"
#include "sim/SimKeyboard.h"
#include "sim/SimState.h"
#include "tests/platform/file_locks.h"
#include "tests/platform/sync_log.h"
#include "tests/platform/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using filelocks::SomeoneWaitsOn;
using synclog::Contents;
using Packet = std::array<std::uint8_t, 64>;
// Device type every simulated keyboard here is built with; the saved text carries it in a "type
// 11" line, and a file naming another type is refused (see the bad-file cases).
constexpr int kType = 11;

// Writes the bytes exactly as given, truncating any file already there; binary mode keeps newlines
// untranslated, and the temporary stream closes at the end of the statement, so the file is
// complete before the next line opens it.
void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Everything the file keeps, as one text to compare.
std::string Kept(const sim::SimKeyboard& k) {
  // The formatted text stands for the whole kept state, so two keyboards compare equal exactly
  // when their texts do; a failed format records a test failure but still returns whatever was
  // written.
  std::string text, error;
  EXPECT_TRUE(sim::FormatKeyboardState(k, &text, &error)) << error;
  return text;
}

// Builds a 64-byte record packet: byte 0 stays zero, byte 1 is the key-record command, bytes 2 and
// 3 the layer and key, and the rest a pattern from `seed`, wrapping at 256. For seed 1, byte 4 is
// 31 + 28 = 59 and byte 63 is 472 mod 256 = 216, so records with different seeds differ and a
// swapped record shows.
Packet RecordPacket(int layer, int key, int seed) {
  Packet p{};
  p[1] = korvane::protocol::kKeyRecord;
  p[2] = static_cast<std::uint8_t>(layer);
  p[3] = static_cast<std::uint8_t>(key);
  for (std::size_t i = 4; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(seed * 31 + i * 7);
  return p;
}

// A keyboard whose every kept part differs from the factory's.
void Fill(sim::SimKeyboard& k) {
  // Version 3.27 is what the version answer falls back to once the version text is cleared (see
  // the end of the first test).
  k.SetFirmwareVersion(3, 27);
  k.SetVersionText("KVcustom;V9.99.");
  k.SetReportsReceived(4242);
  // Both tables are 324 bytes with wrapping patterns: light[i] = 5i+1 mod 256, trigger[i] = 255-i
  // mod 256, so trigger[300] is 211.
  std::array<std::uint8_t, 324> light{}, trigger{};
  for (std::size_t i = 0; i < light.size(); ++i) {
    light[i] = static_cast<std::uint8_t>(i * 5 + 1);
    trigger[i] = static_cast<std::uint8_t>(255 - i);
  }
  k.SetLight(light);
  k.SetTrigger(trigger);
  std::array<std::uint32_t, 108> counters{};
  // i * 0x01020305 wraps in 32 bits; the last counter is set to the largest value to check the top
  // of the range survives a save.
  for (std::size_t i = 0; i < counters.size(); ++i) counters[i] = static_cast<std::uint32_t>(i * 0x01020305u);
  counters[107] = 0xFFFFFFFFu;
  k.SetPressCounters(counters);
  // The first and last key of each layer, one of them a three-packet macro.
  k.SetKeyRecord(1, 1, {RecordPacket(1, 1, 1)});
  // Key 108 is the last key: the counters hold 108 entries, and key 0 and key 109 are refused on
  // load.
  k.SetKeyRecord(1, 108, {RecordPacket(1, 108, 2), RecordPacket(1, 108, 3), RecordPacket(1, 108, 4)});
  k.SetKeyRecord(2, 1, {RecordPacket(2, 1, 5)});
  k.SetKeyRecord(2, 108, {RecordPacket(2, 108, 6)});
}

// The plugged keyboard's vendor interface, which takes its requests.
std::unique_ptr<platform::hid::Device> OpenVendorInterface(sim::SimHidSystem& system) {
  platform::hid::OpenError error{};
  // Takes the second enumerated interface and drops the open error; callers check the returned
  // pointer for null with ASSERT_TRUE.
  return system.Open(system.Enumerate()[1].path, error);
}

// The smallest request the keyboard takes; the write's result.
int WriteVersionRequest(platform::hid::Device& device) {
  // One byte longer than a Packet, so the command sits at index 2 rather than 1 as in
  // RecordPacket; all other bytes zero. A taken write returns 65, the full length.
  std::array<std::uint8_t, 65> report{};
  report[2] = korvane::protocol::kVersion;
  return device.Write(report.data(), report.size());
}

class StateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty path means the scratch folder could not be made; asserting here stops the test
    // before it writes anywhere else.
    ASSERT_FALSE(scratch_.Path().empty());
    dir_ = scratch_.Path();
  }
  // Declared before dir_, so it is built first and SetUp can read its path into dir_.
  testscratch::ScratchFolder scratch_{"korvane-simstate"};
  fs::path dir_;
};

TEST_F(StateFileTest, EverythingKeptComesBackInAnotherRun) {
  const fs::path path = dir_ / "keyboard.state";
  sim::SimKeyboard before(kType);
  Fill(before);
  {
    sim::KeyboardStateFile file(path.string());
    ASSERT_TRUE(file.IsOpen()) << file.Error();
    ASSERT_TRUE(file.SaveFrom(before)) << file.Error();
  }
  sim::KeyboardStateFile file(path.string());
  sim::SimKeyboard after(kType);
  ASSERT_TRUE(file.LoadInto(after)) << file.Error();

  EXPECT_EQ(after.FirmwareVersion(), std::make_pair(3, 27));
  EXPECT_EQ(after.VersionText(), "KVcustom;V9.99.");
  EXPECT_EQ(after.ReportsReceived(), 4242);
  EXPECT_EQ(after.Light(), before.Light());
  EXPECT_EQ(after.Trigger(), before.Trigger());
  EXPECT_EQ(after.PressCounters(), before.PressCounters());
  // Records come back in order of layer, then key.
  EXPECT_EQ(after.KeysWithRecords(), (std::vector<std::pair<int, int>>{{1, 1}, {1, 108}, {2, 1}, {2, 108}}));
  for (const auto& [layer, key] : before.KeysWithRecords()) {
    EXPECT_EQ(after.KeyRecord(layer, key), before.KeyRecord(layer, key)) << layer << "/" << key;
  }

  // Without a version text the version answer follows the kept version.
  after.SetVersionText("");
  // One holder can save and load again and again without reopening.
  ASSERT_TRUE(file.SaveFrom(after)) << file.Error();
  sim::SimKeyboard again(kType);
  ASSERT_TRUE(file.LoadInto(again)) << file.Error();
  EXPECT_EQ(again.VersionTextOverride(), "");
  // With no override kept, the answer is built from the kept firmware version 3.27.
  EXPECT_EQ(again.VersionText(), "KVVF2-MT;V3.27.");
}

TEST_F(StateFileTest, NoFileOrAnEmptyOneIsTheFactoryState) {
  // A path whose folders do not yet exist, and a file present but zero bytes long; both must load
  // as the factory state.
  const struct {
    const char* name;
    fs::path path;
    bool empty;  // an empty file is there already
  } cases[] = {
      {"missing, in folders not there yet", dir_ / "state" / "korvane" / "keyboard.state", false},
      {"empty", dir_ / "keyboard.state", true},
  };
  // The factory state is what a freshly built keyboard formats to.
  const std::string factory = Kept(sim::SimKeyboard(kType));
  for (const auto& c : cases) {
    if (c.empty) Put(c.path, "");
    sim::KeyboardStateFile file(c.path.string());
    ASSERT_TRUE(file.IsOpen()) << c.name << ": " << file.Error();
    sim::SimKeyboard k(kType);
    // Filled first, so a load that merged rather than replaced would leave these values and fail
    // the comparison below.
    Fill(k);
    EXPECT_TRUE(file.LoadInto(k)) << c.name << ": " << file.Error();
    EXPECT_EQ(Kept(k), factory) << c.name;
    // Opening creates the file when it was missing, folders and all.
    EXPECT_TRUE(fs::is_regular_file(c.path)) << c.name;
  }
  // The folders made on the way are the user's alone.
  for (const fs::path& folder : {dir_ / "state", dir_ / "state" / "korvane"}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // Only the permission bits are compared: owner read, write and search, nothing for group or
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
}

// Replaces the first `from` in `text` with `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The EXPECT makes a case whose pattern is absent fail, rather than quietly test the unchanged
  // good text.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The line of `text` that starts with `head`.
std::string LineOf(const std::string& text, const std::string& head) {
  // Searching for "\n" + head matches only at the start of a line, never the first line. For
  // "format 1\nlight 00ff\nend\n" and head "light ", at = 8, end = 19, and substr(9, 10) is "light
  // 00ff".
  const std::size_t at = text.find("\n" + head);
  const std::size_t end = text.find('\n', at + 1);
  return text.substr(at + 1, end - at - 1);
}

TEST_F(StateFileTest, ABadFileIsRefusedAndChangesNothing) {
  sim::SimKeyboard source(kType);
  Fill(source);
  const std::string good = Kept(source);
  const std::string light = LineOf(good, "light ");
  const std::string firstKey = LineOf(good, "key 1 1 ");
  // The 128 characters after the first key's line are its single packet: 64 bytes at two
  // characters each, which is why the short-packet case cuts it to 126.
  const std::string packet = good.substr(good.find(firstKey) + firstKey.size() + 1, 128);
  // One packet more than the longest macro takes, all there.
  std::string overlong = "key 1 1 1238\n";
  for (int i = 0; i < 1238; ++i) overlong += packet + "\n";
  // 512 characters encode 256 bytes, one more than the 255-byte text the largest-state test saves.
  const std::string tooLong = "version-text " + std::string(2 * 256, 'a') + "\n";
  // Each case changes one thing in an otherwise good text, or is not a state file at all.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"a newline only", "\n"},
      {"another file's text", "<?xml version=\"1.0\"?>\n<profile/>\n"},
      {"no magic line", good.substr(good.find('\n') + 1)},
      {"a newer format", Replaced(good, "format 1\n", "format 2\n")},
      {"another device type", Replaced(good, "type 11\n", "type 1\n")},
      {"cut in the middle", good.substr(0, good.size() / 2)},
      {"cut before its end line", good.substr(0, good.size() - 4)},
      {"the end line without its newline", good.substr(0, good.size() - 1)},
      {"text after the end line", good + "key 1 2 1\n"},
      {"a garbled light table", Replaced(good, light, light.substr(0, 10) + "zz" + light.substr(12))},
      {"a light table one byte short", Replaced(good, light, light.substr(0, light.size() - 2))},
      {"carriage returns", Replaced(good, light + "\n", light + "\r\n")},
      {"a NUL in a line", Replaced(good, "reports 4242", std::string("reports 42\0" "2", 12))},
      {"a negative report count", Replaced(good, "reports 4242", "reports -4242")},
      {"a report count past every bound", Replaced(good, "reports 4242", "reports 99999999999999999999999")},
      {"a firmware version of seven digits", Replaced(good, "firmware 3 27", "firmware 3 1000000")},
      {"a firmware line with one number", Replaced(good, "firmware 3 27", "firmware 3")},
      {"a version text too long", Replaced(good, LineOf(good, "version-text ") + "\n", tooLong)},
      {"a version text of odd length", Replaced(good, "version-text 4b", "version-text 4")},
      {"a third layer", Replaced(good, firstKey, "key 3 1 1")},
      {"key 0", Replaced(good, firstKey, "key 1 0 1")},
      {"key 109", Replaced(good, firstKey, "key 1 109 1")},
      {"a record of no packets", Replaced(good, firstKey + "\n" + packet + "\n", "key 1 1 0\n")},
      {"a record longer than the longest macro", Replaced(good, firstKey + "\n" + packet + "\n", overlong)},
      {"a record claiming more packets than follow", Replaced(good, firstKey, "key 1 1 2")},
      {"a key twice", Replaced(good, "end\n", firstKey + "\n" + packet + "\nend\n")},
      {"a packet one byte short", Replaced(good, packet, packet.substr(0, 126))},
      {"a line past any good one", Replaced(good, light, "light " + std::string(5000, '0'))},
  };
  // One path is rewritten for each case, and a new holder opens it each time.
  const fs::path path = dir_ / "keyboard.state";
  for (const auto& c : cases) {
    Put(path, c.text);
    sim::KeyboardStateFile file(path.string());
    ASSERT_TRUE(file.IsOpen()) << c.name << ": " << file.Error();
    sim::SimKeyboard k(kType);
    // A state unlike both the factory's and Fill's, so any partial load would show in the
    // comparison below.
    k.SetFirmwareVersion(8, 1);
    k.SetKeyRecord(2, 50, {RecordPacket(2, 50, 9)});
    const std::string held = Kept(k);
    EXPECT_FALSE(file.LoadInto(k)) << c.name;
    EXPECT_EQ(Kept(k), held) << c.name;
    // A refused load leaves the file byte for byte as it was.
    EXPECT_EQ(Contents(path), c.text) << c.name;
    // One line that names the file.
    EXPECT_EQ(file.Error().find(path.string()), 0u) << c.name << ": " << file.Error();
    EXPECT_EQ(file.Error().find('\n'), std::string::npos) << c.name;
  }
}

TEST_F(StateFileTest, AFileTooLargeIsRefusedUnread) {
  const fs::path path = dir_ / "keyboard.state";
  Put(path, "");
  // 64 MiB of holes: the size alone must get it refused, with "too large" in the message.
  fs::resize_file(path, 64ull << 20);  // sparse: takes no room
  sim::KeyboardStateFile file(path.string());
  sim::SimKeyboard k(kType);
  EXPECT_FALSE(file.LoadInto(k));
  EXPECT_NE(file.Error().find("too large"), std::string::npos) << file.Error();
}

TEST_F(StateFileTest, WhatCannotBeAStateFileIsNotOpened) {
  const fs::path fifo = dir_ / "fifo.state";
  // A FIFO nothing writes to; the case passes only if the holder refuses it instead of opening and
  // reading it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder.state");
  Put(dir_ / "file", "x");
  const struct {
    const char* name;
    fs::path path;
  } cases[] = {
      {"a FIFO", fifo},
      {"a folder", dir_ / "folder.state"},
      {"below a file", dir_ / "file" / "keyboard.state"},
      {"no path", ""},
  };
  for (const auto& c : cases) {
    sim::KeyboardStateFile file(c.path.string());
    // A holder that did not open reports why, and both load and save fail on it.
    EXPECT_FALSE(file.IsOpen()) << c.name;
    EXPECT_FALSE(file.Error().empty()) << c.name;
    sim::SimKeyboard k(kType);
    EXPECT_FALSE(file.LoadInto(k)) << c.name;
    EXPECT_FALSE(file.SaveFrom(k)) << c.name;
  }
}

TEST_F(StateFileTest, ASaveSyncsTheNewFileBeforeTheRenameAndTheFolderAfter) {
  const fs::path target = dir_ / "keyboard.state";
  sim::KeyboardStateFile file(target.string());
  sim::SimKeyboard k(kType);
  // A first save gives the file contents, so the recorded syncs can show whether the rename had
  // happened yet.
  ASSERT_TRUE(file.SaveFrom(k)) << file.Error();
  const std::string previous = Contents(target);
  Fill(k);
  std::vector<synclog::Sync> syncs;
  bool saved = false;
  {
    const synclog::Recording recording(syncs, target);
    saved = file.SaveFrom(k);
  }
  ASSERT_TRUE(saved) << file.Error();
  // Exactly two syncs. The first is of a new file in the same folder under another name, while the
  // state file still holds the old text; the second is of the folder, once the state file holds
  // the new text.
  ASSERT_EQ(syncs.size(), 2u);
  // Synced paths are compared to the resolved folder path, so dir_ is resolved too.
  EXPECT_EQ(fs::path(syncs[0].path).parent_path(), fs::canonical(dir_));
  EXPECT_NE(fs::path(syncs[0].path).filename(), "keyboard.state");
  EXPECT_EQ(syncs[0].target, previous);
  EXPECT_EQ(fs::path(syncs[1].path), fs::canonical(dir_));
  EXPECT_EQ(syncs[1].target, Kept(k));
  // Nothing left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(StateFileTest, AStateItCannotKeepIsNotSavedAndTheFileStays) {
  const fs::path path = dir_ / "keyboard.state";
  sim::KeyboardStateFile file(path.string());
  sim::SimKeyboard k(kType);
  Fill(k);
  ASSERT_TRUE(file.SaveFrom(k)) << file.Error();
  const std::string saved = Contents(path);
  // Each case spoils one part of a filled keyboard so it cannot be written; the save must fail
  // with "not saved", and the file must stay byte for byte.
  const struct {
    const char* name;
    void (*spoil)(sim::SimKeyboard&);
  } cases[] = {
      {"a key on a third layer", [](sim::SimKeyboard& kb) { kb.SetKeyRecord(3, 1, {Packet{}}); }},
      {"key 0", [](sim::SimKeyboard& kb) { kb.SetKeyRecord(1, 0, {Packet{}}); }},
      {"a negative version", [](sim::SimKeyboard& kb) { kb.SetFirmwareVersion(-1, 0); }},
      {"a version text too long", [](sim::SimKeyboard& kb) { kb.SetVersionText(std::string(256, 'v')); }},
  };
  for (const auto& c : cases) {
    sim::SimKeyboard spoilt(kType);
    Fill(spoilt);
    c.spoil(spoilt);
    EXPECT_FALSE(file.SaveFrom(spoilt)) << c.name;
    EXPECT_NE(file.Error().find("not saved"), std::string::npos) << c.name << ": " << file.Error();
    EXPECT_EQ(Contents(path), saved) << c.name;
  }
  // A refused save leaves no new file in the folder either.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// What a save may write, a load takes back: every number at its bound, the
// longest version text, and every key of both layers with the longest
// macro, the largest file there can be.
TEST_F(StateFileTest, TheLargestStateASaveWritesLoadsBack) {
  // Every key of both layers gets this many packets, the most one macro can take.
  constexpr int kLongestMacro = korvane::protocol::MacroPackets(korvane::protocol::kMacroMaxData);
  sim::SimKeyboard largest(kType);
  Fill(largest);
  // Six digits per part; the bad-file cases refuse a seven-digit part.
  largest.SetFirmwareVersion(999999, 999999);
  largest.SetVersionText(std::string(255, 'v'));
  largest.SetReportsReceived(1'000'000'000'000'000'000LL);
  for (int layer = 1; layer <= 2; ++layer) {
    for (int key = 1; key <= korvane::protocol::kTableKeys; ++key) {
      largest.SetKeyRecord(layer, key, std::vector<Packet>(kLongestMacro, RecordPacket(layer, key, key)));
    }
  }
  const fs::path path = dir_ / "keyboard.state";
  {
    sim::KeyboardStateFile file(path.string());
    ASSERT_TRUE(file.SaveFrom(largest)) << file.Error();
  }
  sim::KeyboardStateFile file(path.string());
  sim::SimKeyboard loaded(kType);
  ASSERT_TRUE(file.LoadInto(loaded)) << file.Error();
  EXPECT_EQ(Kept(loaded), Kept(largest));
}

// A save killed after it made its new file and before the rename (here at
// the sync between them, in a child process) leaves the state file as it
// was; what it left beside it goes with the next save.
TEST_F(StateFileTest, WhatAKilledSaveLeftGoesWithTheNextSave) {
  const fs::path path = dir_ / "keyboard.state";
  sim::SimKeyboard k(kType);
  {
    sim::KeyboardStateFile file(path.string());
    ASSERT_TRUE(file.SaveFrom(k)) << file.Error();
  }
  const std::string before = Contents(path);
  Fill(k);
  for (int run = 0; run < 2; ++run) {
    // The save runs in a child, so ending it at a sync ends only the child and the parent sees
    // what was left on disk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      sim::KeyboardStateFile file(path.string());
      // The child's first sync in a save is the new file's, before the rename (see the sync-order
      // test), so it ends with the old file still in place.
      synclog::EndAtNextSync();
      file.SaveFrom(k);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == synclog::kEndedAtSync) << status;
    // Two killed runs, each leaving the state file unchanged.
    EXPECT_EQ(Contents(path), before) << run;
  }
  // Anything beyond the state file itself is what the killed saves left.
  EXPECT_GT(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no save was cut short";

  sim::KeyboardStateFile file(path.string());
  ASSERT_TRUE(file.SaveFrom(k)) << file.Error();
  EXPECT_EQ(Contents(path), Kept(k));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  // A full save removes the leftovers: only the state file remains.
  EXPECT_EQ(names, std::vector<std::string>{"keyboard.state"});
}

// A file another holder has is waited for, and the wait is said once, in a
// line naming the file; a free one is taken without a word.
TEST_F(StateFileTest, AHeldFileIsWaitedForWithAMessage) {
  const std::string path = (dir_ / "keyboard.state").string();
  std::vector<std::string> said;
  const auto note = [&said](const std::string& text) { said.push_back(text); };
  // This holder gets a note callback too; it must never be called, since the file was free.
  auto first = std::make_unique<sim::KeyboardStateFile>(path, note);
  ASSERT_TRUE(first->IsOpen()) << first->Error();
  EXPECT_TRUE(said.empty());

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> secondSaid;
  bool secondIn = false;
  std::thread second([&] {
    // The constructor blocks while the first holder has the file; the callback records the wait
    // message under the mutex and wakes the main thread.
    sim::KeyboardStateFile file(path, [&](const std::string& text) {
      std::lock_guard<std::mutex> lock(mutex);
      secondSaid.push_back(text);
      changed.notify_all();
    });
    std::lock_guard<std::mutex> lock(mutex);
    secondIn = file.IsOpen();
    changed.notify_all();
  });
  {
    // The holder lets go whatever happens, so that the second ends.
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate guards against spurious wakeups; 30 s bounds the test if the second holder
    // never speaks or never gets in.
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return !secondSaid.empty() || secondIn; }))
        << "the second holder neither said it waits nor got in";
    EXPECT_FALSE(secondIn) << "the second holder did not wait";
  }
  // Letting the first holder go lets the blocked constructor in the second thread return, so the
  // join can finish.
  first.reset();
  second.join();
  EXPECT_TRUE(secondIn);
  // The wait is reported once, beginning with the path and a colon, and on one line.
  ASSERT_EQ(secondSaid.size(), 1u);
  EXPECT_EQ(secondSaid[0].find(path + ": "), 0u) << secondSaid[0];
  EXPECT_NE(secondSaid[0].find("waiting"), std::string::npos) << secondSaid[0];
  EXPECT_EQ(secondSaid[0].find('\n'), std::string::npos) << secondSaid[0];
  EXPECT_TRUE(said.empty());
}

TEST_F(StateFileTest, TwoHoldersTakeTurnsAcrossSaves) {
  const std::string path = (dir_ / "keyboard.state").string();
  auto first = std::make_unique<sim::KeyboardStateFile>(path);
  ASSERT_TRUE(first->IsOpen()) << first->Error();
  sim::SimKeyboard k(kType);
  k.SetFirmwareVersion(3, 3);
  // The first holder keeps its turn through a save that puts a new file in place.
  ASSERT_TRUE(first->SaveFrom(k)) << first->Error();

  std::mutex mutex;
  std::condition_variable changed;
  bool starting = false;
  // Atomic because the main thread polls it while the second thread sets it; secondSaw and
  // secondError are read only after the join.
  std::atomic<bool> secondIn{false};
  std::pair<int, int> secondSaw{};
  std::string secondError;
  std::thread second([&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      starting = true;
    }
    changed.notify_all();
    sim::KeyboardStateFile file(path);
    secondIn = true;
    sim::SimKeyboard seen(kType);
    if (!file.LoadInto(seen)) secondError = file.Error();
    secondSaw = seen.FirmwareVersion();
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    // Waits only until the thread has begun; whether it is blocked is seen below through the
    // file's lock.
    changed.wait(lock, [&] { return starting; });
  }
  // The second holder is seen waiting in the lock of the file now in place.
  struct stat info {};
  // The inode looked up after the first save is the file now in place.
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Spins until someone waits on that inode's lock, the second holder gets in, or 30 s pass.
  while (!SomeoneWaitsOn(info.st_ino) && !secondIn && std::chrono::steady_clock::now() < limit) {
    std::this_thread::yield();
  }
  EXPECT_FALSE(secondIn) << "the second holder did not wait";
  EXPECT_TRUE(SomeoneWaitsOn(info.st_ino));

  // Another save while it waits: it must see this one, not the file it waited on.
  k.SetFirmwareVersion(7, 7);
  // This save puts yet another file in place while the second holder still waits.
  ASSERT_TRUE(first->SaveFrom(k)) << first->Error();
  EXPECT_FALSE(secondIn) << "the second holder got in while the first still held the file";
  first.reset();
  second.join();
  EXPECT_EQ(secondError, "");
  // Once in, the second holder loads the latest save, 7.7, not the 3.3 of the file it began
  // waiting on.
  EXPECT_EQ(secondSaw, std::make_pair(7, 7));
}

TEST(DemoStatePath, FollowsTheBaseDirectoryRules) {
  // XDG_STATE_HOME is used only when absolute; otherwise HOME + "/.local/state" when HOME is
  // absolute; with neither, the path is empty. The device type goes into the file name, e.g. 11
  // gives keyboard-11.state under a "korvane" folder.
  const struct {
    const char* name;
    const char* xdgStateHome;
    const char* home;
    const char* path;
  } cases[] = {
      {"XDG_STATE_HOME absolute", "/x/state", "/home/u", "/x/state/korvane/keyboard-11.state"},
      {"XDG_STATE_HOME absolute, HOME unset", "/x/state", nullptr, "/x/state/korvane/keyboard-11.state"},
      {"XDG_STATE_HOME relative", "state", "/home/u", "/home/u/.local/state/korvane/keyboard-11.state"},
      {"XDG_STATE_HOME empty", "", "/home/u", "/home/u/.local/state/korvane/keyboard-11.state"},
      {"XDG_STATE_HOME unset", nullptr, "/home/u", "/home/u/.local/state/korvane/keyboard-11.state"},
      {"both unset", nullptr, nullptr, ""},
      {"HOME unset, XDG_STATE_HOME relative", "state", nullptr, ""},
      {"HOME relative", nullptr, "home/u", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(sim::DemoStatePath(11, c.xdgStateHome, c.home), c.path) << c.name;
  // Type 1 with an absolute base and no HOME gives keyboard-1.state.
  EXPECT_EQ(sim::DemoStatePath(1, "/s", nullptr), "/s/korvane/keyboard-1.state");
}

TEST(DemoStatePath, ReadsTheEnvironment) {
  const char* saved = std::getenv("XDG_STATE_HOME");
  // Copied because setenv may invalidate the pointer getenv returned; the variable is restored or
  // removed afterwards so other tests see the environment unchanged.
  const std::string keep = saved ? saved : "";
  ::setenv("XDG_STATE_HOME", "/somewhere/state", 1);
  EXPECT_EQ(sim::DemoStatePath(14), "/somewhere/state/korvane/keyboard-14.state");
  if (saved) {
    ::setenv("XDG_STATE_HOME", keep.c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
}

TEST(ReportsReceived, CountsEveryOutputReportTakenWhilePlugged) {
  sim::SimHidSystem system;
  auto k = system.Plug(kType);
  k->SetLogging(false);  // the count does not hang on the log
  auto device = OpenVendorInterface(system);
  ASSERT_TRUE(device);
  // Each taken write counts once: three writes, a count of 3.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WriteVersionRequest(*device), 65);
  EXPECT_EQ(k->ReportsReceived(), 3);
  system.Unplug(k);
  // After unplugging, the write fails and the count, kept on the keyboard object still held in k,
  // stays at 3.
  EXPECT_LT(WriteVersionRequest(*device), 0);
  EXPECT_EQ(k->ReportsReceived(), 3);
}

// The count stops at the bound the file keeps: a keyboard loaded at it
// goes on taking reports, and its save keeps everything else it learned.
TEST_F(StateFileTest, AReportCountAtItsBoundStaysThereAndNeverStopsASave) {
  constexpr std::int64_t kBound = sim::SimKeyboard::kMaxReportsReceived;
  const fs::path path = dir_ / "keyboard.state";
  {
    sim::SimKeyboard atBound(kType);
    atBound.SetReportsReceived(kBound);
    sim::KeyboardStateFile file(path.string());
    ASSERT_TRUE(file.SaveFrom(atBound)) << file.Error();
  }
  ASSERT_NE(Contents(path).find("\nreports 1000000000000000000\n"), std::string::npos) << Contents(path);
  sim::SimHidSystem system;
  auto k = system.Plug(kType);
  sim::KeyboardStateFile file(path.string());
  // The loaded count goes into the plugged keyboard, which then takes live reports.
  ASSERT_TRUE(file.LoadInto(*k)) << file.Error();
  auto device = OpenVendorInterface(system);
  ASSERT_TRUE(device);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(WriteVersionRequest(*device), 65);
  // Two more taken reports leave the count at the bound instead of carrying it past.
  EXPECT_EQ(k->ReportsReceived(), kBound);
  k->SetKeyRecord(1, 5, {RecordPacket(1, 5, 9)});
  // A save with the count at its bound still succeeds and keeps the record added at key 5.
  ASSERT_TRUE(file.SaveFrom(*k)) << file.Error();
  sim::SimKeyboard loaded(kType);
  ASSERT_TRUE(file.LoadInto(loaded)) << file.Error();
  EXPECT_EQ(loaded.ReportsReceived(), kBound);
  EXPECT_EQ(loaded.KeyRecord(1, 5), k->KeyRecord(1, 5));

  // A count set past either end is taken as that end.
  for (const std::int64_t outside : {kBound + 1, std::numeric_limits<std::int64_t>::max()}) {
    // Setting above the bound, up to the largest int64, stores the bound.
    loaded.SetReportsReceived(outside);
    EXPECT_EQ(loaded.ReportsReceived(), kBound) << outside;
  }
  // A negative count is stored as 0.
  loaded.SetReportsReceived(-1);
  EXPECT_EQ(loaded.ReportsReceived(), 0);
}

}  // namespace
