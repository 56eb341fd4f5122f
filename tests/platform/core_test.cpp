#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/allocator.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/core/environment.h"
#include "platform/core/file.h"
#include "platform/core/post.h"
#include "platform/core/thread.h"
#include "platform/core/types.h"
#include "platform/line_breaks.h"
#include "tests/platform/special_files.h"
#include "tests/platform/scratch_folder.h"

TEST(Types, ColorrefIsBgr) {
  EXPECT_EQ(RGB(0, 0, 255), 0x00FF0000u);
  EXPECT_EQ(RGB(200, 200, 200), 0x00C8C8C8u);
  EXPECT_EQ(GetRValue(0x00123456u), 0x56);
  EXPECT_EQ(GetGValue(0x00123456u), 0x34);
  EXPECT_EQ(GetBValue(0x00123456u), 0x12);
}

TEST(Types, RectContainsLeftTopButNotRightBottom) {
  RECT r{10, 10, 21, 31};
  EXPECT_TRUE(PtInRect(r, {10, 10}));
  EXPECT_TRUE(PtInRect(r, {20, 30}));
  EXPECT_FALSE(PtInRect(r, {21, 10}));
  EXPECT_FALSE(PtInRect(r, {10, 31}));
}

TEST(Clock, FakeClockDrivesSleepsWithoutWaiting) {
  platform::FakeClock fake(5000);
  platform::ScopedClock use(fake);
  std::uint32_t before = platform::GetTickCount();
  for (int i = 0; i < 11; ++i) platform::Sleep(1000);
  EXPECT_EQ(platform::GetTickCount() - before, 11000u);
  EXPECT_EQ(fake.SleepCount(), 11u);
}

TEST(Post, WithoutSinkFails) {
  platform::SetMessageSink(nullptr);
  EXPECT_FALSE(platform::PostMessage(reinterpret_cast<HWND>(1), WM_USER, 0, 0));
}

TEST(Thread, PassesParameterAndJoins) {
  int value = 0;
  platform::Thread t;
  ASSERT_TRUE(t.Start([](void* p) -> unsigned { *static_cast<int*>(p) = 42; return 7; }, &value));
  t.Join();
  EXPECT_EQ(value, 42);
  EXPECT_EQ(t.ExitCode(), 7u);
}

// Where the system makes no thread, Start says so instead of throwing and
// leaves nothing to wait for.
TEST(Thread, AStartTheSystemRefusesFailsWithoutThrowing) {
  int value = 0;
  platform::Thread t;
  const platform::ScopedFailedThreadStarts noThreads;
  bool started = true;
  EXPECT_NO_THROW(started = t.Start([](void* p) -> unsigned { *static_cast<int*>(p) = 42; return 7; }, &value));
  EXPECT_FALSE(started);
  EXPECT_FALSE(t.Joinable());
  t.Join();
  EXPECT_EQ(value, 0);
}

// One refusal inside another: the inner one's end leaves starts refused
// until the outer one ends too.
TEST(Thread, AnInnerRefusalEndsIntoTheOuterOne) {
  const auto starts = [] {
    platform::Thread t;
    const bool started = t.Start([](void*) -> unsigned { return 0; }, nullptr);
    t.Join();
    return started;
  };
  {
    const platform::ScopedFailedThreadStarts outer;
    { const platform::ScopedFailedThreadStarts inner; }
    EXPECT_FALSE(starts());
  }
  EXPECT_TRUE(starts());
}

// Runs of ASCII go through in blocks and a small buffer: another character
// after any number of ASCII units converts as it does alone, both ways, and
// the bytes are those the code points take.
TEST(Codepage, Utf8ConvertsAcrossAsciiBlocks) {
  struct Case {
    const char* name;
    std::u16string other;
    std::size_t bytes;  // of `other` in UTF-8
  };
  const Case cases[] = {
      {"two bytes", u"\u00e9", 2}, {"three bytes", u"\ud55c", 3}, {"a pair", u"\U0001F600", 4}};
  for (const Case& c : cases) {
    std::vector<std::size_t> places;
    for (std::size_t k = 0; k <= 40; ++k) places.push_back(k);
    for (std::size_t k = 4080; k <= 4100; ++k) places.push_back(k);  // where a buffer of 4,096 fills
    for (std::size_t before : places) {
      const std::u16string text = std::u16string(before, u'a') + c.other + std::u16string(40, u'b');
      const std::string bytes = platform::WideToUtf8(text);
      EXPECT_EQ(bytes.size(), before + c.bytes + 40) << c.name << " after " << before;
      EXPECT_EQ(bytes.substr(0, before), std::string(before, 'a')) << c.name << " after " << before;
      EXPECT_TRUE(platform::Utf8ToWide(bytes) == text) << c.name << " after " << before;
    }
  }
}

// A path's bytes come back as they were, whatever they are; what is no
// UTF-8 never reads as the name its replacement characters spell, and UTF-8
// converts as text does.
TEST(Codepage, APathsBytesGoThroughUtf16AndBackAsTheyWere) {
  const std::string cases[] = {
      "/home/u/My Keys.pro",
      "/home/u/\xea\xb2\x8c\xec\x9e\x84.pro",     // UTF-8
      "/home/u/\xef\xbf\xbd.pro",                     // U+FFFD itself
      "/home/u/\xf0\x9f\x98\x80.pro",                // a pair
      "/home/u/\xff.pro",                               // a byte no UTF-8 has
      "/home/u/caf\xe9.pro",                            // Latin-1
      "/home/u/\xe9",                                    // a lead at the end
      "/home/u/\xea\xb2.pro",                          // a sequence cut short
      "/home/u/\xed\xb2\x80.pro",                     // a surrogate encoded (U+DC80)
      "/home/u/\x80\xbf\xc0\xc1\xf5.pro",           // continuations and leads alone
      "/home/u/\xf0\x9f\x98\x80\xff\xea\xb2\x8c", // a pair, a byte, a character
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    const std::u16string wide = platform::PathToWide(bytes);
    EXPECT_EQ(platform::WideToPath(wide), bytes);
    const std::u16string text = platform::Utf8ToWide(bytes);
    if (platform::WideToUtf8(text) == bytes) {
      EXPECT_TRUE(wide == text) << "UTF-8 converts as text does";
    } else {
      EXPECT_NE(platform::WideToPath(wide), platform::WideToUtf8(text)) << "the name its replacements spell";
    }
  }
}

// A folder of the program's name is no program: the search goes on.
TEST(Environment, ProgramOnPathSkipsFoldersAndFilesNotExecutable) {
  testscratch::ScratchFolder scratch;
  ASSERT_FALSE(scratch.Path().empty());
  const std::string folder = scratch.Path() + "/a";
  const std::string plain = scratch.Path() + "/b";
  const std::string program = scratch.Path() + "/c";
  std::filesystem::create_directories(folder + "/tool");
  std::filesystem::create_directories(plain);
  std::filesystem::create_directories(program);
  std::ofstream(plain + "/tool") << "#!/bin/sh\n";
  std::ofstream(program + "/tool") << "#!/bin/sh\n";
  std::filesystem::permissions(program + "/tool", std::filesystem::perms::owner_all);
  EXPECT_EQ(platform::ProgramOnPath("tool", {"PATH=" + folder + ":" + plain + ":" + program}), program + "/tool");
  EXPECT_EQ(platform::ProgramOnPath("tool", {"PATH=" + folder + ":" + plain}), "");
}

namespace {

long long ResidentBytes() {
  long long size = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

// Blocks of the heap, made resident; freeing every other one leaves holes
// that glibc keeps inside the heap, the blocks still held keeping them from
// its top. Blocks of 64 KB stay below its mmap threshold, held or not.
class HeapHoles {
 public:
  static constexpr std::size_t kBlockBytes = 64 << 10;

  // Bytes of holes that `bytes` of blocks leave.
  explicit HeapHoles(std::size_t bytes) {
    for (std::size_t i = 0; i < bytes / kBlockBytes; ++i) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
      std::memset(blocks_.back().get(), 1, kBlockBytes);  // resident
    }
    Punch();
  }

  // Fills the holes again (their pages resident), then frees them again.
  void Refill() {
    for (std::size_t i = 0; i < blocks_.size(); i += 2) {
      blocks_[i] = std::make_unique_for_overwrite<char[]>(kBlockBytes);
      std::memset(blocks_[i].get(), 1, kBlockBytes);
    }
  }
  void Punch() {
    for (std::size_t i = 0; i < blocks_.size(); i += 2) blocks_[i].reset();
  }
  long long HoleBytes() const { return static_cast<long long>((blocks_.size() + 1) / 2 * kBlockBytes); }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
};

}  // namespace

// Memory freed inside the heap, which glibc keeps, goes back to the system.
TEST(Allocator, FreeMemoryInsideTheHeapGoesBack) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "glibc's heap only";
#endif
  const HeapHoles holes(32 << 20);
  const long long before = ResidentBytes();
  EXPECT_TRUE(platform::GiveBackFreeMemory());
  // Each hole keeps the pages its block headers share with neighbours.
  EXPECT_GT(before - ResidentBytes(), holes.HoleBytes() * 3 / 4);
}

// Free memory goes back only once more than may stay has come free since
// the first call or the last give-back: what went back once counts no more,
// though glibc still counts it free, and what is taken up and freed again
// counts afresh.
TEST(Allocator, OnlyMemoryFreedBeyondWhatMayStayGoesBack) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "glibc's heap only";
#endif
  constexpr std::size_t kMayStay = 8 << 20;
  EXPECT_FALSE(platform::GiveBackFreeMemoryOver(kMayStay)) << "nothing came free yet";

  const HeapHoles few(4 << 20);
  long long before = ResidentBytes();
  EXPECT_FALSE(platform::GiveBackFreeMemoryOver(kMayStay)) << "2 MB of holes";
  EXPECT_LT(before - ResidentBytes(), few.HoleBytes() / 2) << "2 MB of holes stay resident";

  HeapHoles many(32 << 20);
  before = ResidentBytes();
  EXPECT_TRUE(platform::GiveBackFreeMemoryOver(kMayStay)) << "16 MB more of holes";
  EXPECT_GT(before - ResidentBytes(), many.HoleBytes() * 3 / 4) << "16 MB more of holes";
  EXPECT_FALSE(platform::GiveBackFreeMemoryOver(kMayStay)) << "nothing came free since";

  // As a large job's end finds the holes taken up, and the next one's end
  // finds them freed again.
  many.Refill();
  EXPECT_FALSE(platform::GiveBackFreeMemoryOver(kMayStay)) << "holes taken up";
  many.Punch();
  EXPECT_TRUE(platform::GiveBackFreeMemoryOver(kMayStay)) << "16 MB freed again";
}

// The pages of a mapped file that the process reads (libraries, fonts, the
// pictures) are no free memory of its own: reading many of them after a job
// that left only a little free gives nothing back.
TEST(Allocator, ReadingAMappedFileGivesNothingBack) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "glibc's heap only";
#endif
  constexpr std::size_t kMayStay = 8 << 20;
  constexpr std::size_t kFileBytes = 32 << 20;
  const testscratch::ScratchFolder scratch("korvane-mapped");
  ASSERT_FALSE(scratch.Path().empty());
  const std::string path = scratch.Path() + "/mapped";
  {
    std::ofstream out(path, std::ios::binary);
    const std::string chunk(1 << 20, 'm');
    for (std::size_t i = 0; i < kFileBytes / chunk.size(); ++i) out << chunk;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  void* const mapped = ::mmap(nullptr, kFileBytes, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  std::filesystem::remove(path);
  ASSERT_NE(mapped, MAP_FAILED);

  platform::GiveBackFreeMemoryOver(kMayStay);  // marks where free memory stands
  const HeapHoles few(4 << 20);
  const long long before = ResidentBytes();
  long long sum = 0;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  for (std::size_t at = 0; at < kFileBytes; at += page) sum += static_cast<const char*>(mapped)[at];
  EXPECT_GT(ResidentBytes() - before, static_cast<long long>(kFileBytes) / 2) << "the file's pages read " << sum;
  EXPECT_FALSE(platform::GiveBackFreeMemoryOver(kMayStay)) << "2 MB of holes, then a file's pages";
  ::munmap(mapped, kFileBytes);
}

// Only a regular file opens, and no open waits: a FIFO without a writer, a
// device and a folder are refused at once with an error that tells them apart.
TEST(File, OnlyRegularFilesOpenAndNothingWaits) {
  namespace fs = std::filesystem;
  const testscratch::ScratchFolder scratch("korvane-file");
  ASSERT_FALSE(scratch.Path().empty());
  const fs::path dir = scratch.Path();
  const std::string regular = (dir / "image.bin").string();
  const std::string fifo = (dir / "fifo.bin").string();
  std::ofstream(regular, std::ios::binary) << "0123456789";
  ASSERT_TRUE(filetest::MakeFifo(fifo));

  long long size = -1;
  const int fd = platform::OpenRegularFile(regular, &size);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(size, 10);
  char bytes[16] = {};
  EXPECT_EQ(platform::ReadUpTo(fd, bytes, sizeof bytes), 10);  // the end stops it
  EXPECT_EQ(std::string(bytes), "0123456789");
  ::close(fd);

  struct Case {
    const char* name;
    std::string path;
    int error;
  } const cases[] = {
      {"missing", (dir / "missing.bin").string(), ENOENT},
      {"folder", dir.string(), EISDIR},
      {"FIFO without a writer", fifo, EINVAL},
      {"device", "/dev/zero", EINVAL},
  };
  for (const Case& c : cases) {
    filetest::FifoWatchdog watchdog(fifo);
    errno = 0;
    size = -1;
    EXPECT_EQ(platform::OpenRegularFile(c.path, &size), -1) << c.name;
    EXPECT_EQ(errno, c.error) << c.name;
    EXPECT_EQ(size, -1) << c.name;
    EXPECT_FALSE(watchdog.Fired()) << c.name;
  }
  if (::geteuid() != 0) {
    fs::permissions(regular, fs::perms::none);
    errno = 0;
    EXPECT_EQ(platform::OpenRegularFile(regular, &size), -1);
    EXPECT_EQ(errno, EACCES);
  }
}

// Missing folders are made one by one for the user alone; folders already
// there (made by someone else) pass; a file in the way fails, naming the
// part that is no folder.
TEST(File, MissingFoldersAreMadeForTheUserAlone) {
  namespace fs = std::filesystem;
  const testscratch::ScratchFolder scratch("korvane-folders");
  ASSERT_FALSE(scratch.Path().empty());
  const fs::path dir = scratch.Path();
  fs::create_directories(dir / "there");
  std::ofstream((dir / "a file").string()) << "x";
  struct Case {
    const char* name;
    fs::path folder;
    bool made;
    fs::path failed;  // when not made
    int error;
  } const cases[] = {
      {"two missing", dir / "new" / "deeper", true, {}, 0},
      {"all there", dir / "there", true, {}, 0},
      {"a trailing slash", dir / "slash" / "", true, {}, 0},
      {"a file in the way", dir / "a file" / "below", false, dir / "a file", ENOTDIR},
      {"a file at the end", dir / "a file", false, dir / "a file", ENOTDIR},
  };
  for (const Case& c : cases) {
    std::string failed;
    errno = 0;
    EXPECT_EQ(platform::MakeFolders(c.folder.string(), &failed), c.made) << c.name;
    if (c.made) {
      EXPECT_TRUE(fs::is_directory(c.folder)) << c.name;
    } else {
      EXPECT_EQ(errno, c.error) << c.name;
      EXPECT_EQ(failed, c.failed.string()) << c.name;
    }
  }
  for (const fs::path& made : {dir / "new", dir / "new" / "deeper"}) {
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }
}

// A terminal given as a file is refused like any device, and the open does
// not make it the controlling terminal of a program that has none: that
// program, a session leader, would otherwise get the terminal's signals.
TEST(File, ATerminalGivenAsAFileIsRefusedAndNotTaken) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A new session, without a controlling terminal, and a fresh terminal.
    // Codes 10 and up: none could be made here.
    if (::setsid() < 0) ::_exit(10);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) ::_exit(11);
    const char* terminal = ::ptsname(master);
    if (!terminal) ::_exit(12);
    errno = 0;
    long long size = -1;
    if (platform::OpenRegularFile(terminal, &size) != -1 || errno != EINVAL) ::_exit(1);
    // /dev/tty opens only for a process with a controlling terminal.
    const int controlling = ::open("/dev/tty", O_RDONLY | O_NOCTTY);
    ::_exit(controlling < 0 ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  const int code = WEXITSTATUS(status);
  if (code >= 10) GTEST_SKIP() << "no terminal to try (" << code << ")";
  EXPECT_NE(code, 1) << "the terminal opened as a file";
  EXPECT_NE(code, 2) << "the terminal became the controlling one";
  EXPECT_EQ(code, 0);
}

namespace {

// The pieces a text breaks into by platform::MayBreakBefore, without the
// spaces between them.
std::vector<std::u16string> Pieces(std::u16string_view text) {
  std::vector<std::u16string> pieces;
  std::u16string piece;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (platform::MayBreakBefore(text, i) && !piece.empty()) pieces.push_back(std::exchange(piece, u""));
    if (text[i] != u' ') piece += text[i];
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

}  // namespace

// Latin text breaks at spaces, between a small letter and a capital, before
// a capital that starts a run of small letters and after "-", "/" and ",";
// nowhere else, and Hangul and CJK not at all by this rule.
TEST(LineBreaks, LatinTextBreaksOnlyBetweenItsPieces) {
  const struct {
    std::u16string_view text;
    std::vector<std::u16string> pieces;
  } kCases[] = {
      {u"PreviousTrack", {u"Previous", u"Track"}},
      {u"KPEnter", {u"KP", u"Enter"}},
      {u"Program", {u"Program"}},
      {u"Caps Lock", {u"Caps", u"Lock"}},
      {u"PgDn", {u"Pg", u"Dn"}},
      {u"USB", {u"USB"}},
      {u"F12", {u"F12"}},
      {u"KP/", {u"KP/"}},
      {u"KP-", {u"KP-"}},
      {u"Win/Mac System", {u"Win/", u"Mac", u"System"}},
      {u"FN key,Key's 2 level", {u"FN", u"key,", u"Key's", u"2", u"level"}},
      {u"Wire-less", {u"Wire-", u"less"}},
      {u"Bluetooth device1", {u"Bluetooth", u"device1"}},
      {u"Fu\u00DFBall", {u"Fu\u00DF", u"Ball"}},
      {u"\uD0A4\uC124\uC815", {u"\uD0A4\uC124\uC815"}},
      {u"\u952E\u76D8\u8BBE\u7F6E", {u"\u952E\u76D8\u8BBE\u7F6E"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Pieces(c.text), c.pieces) << platform::WideToUtf8(c.text);
  }
}
