// The writer thread on the simulated keyboard: what reaches the wire, the
// progress the device library posts and the one result the worker posts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/firmware/firmware_image.h"
#include "app/firmware/firmware_writer.h"
#include "platform/core/thread.h"
#include "platform/testing/recording_sink.h"
#include "sim/SimFirmwareImage.h"
#include "tests/app/app_fixture.h"
#include "tests/platform/special_files.h"

namespace {

// A made-up window handle, only compared with the targets of recorded posts and never used as a
// window.
HWND Screen() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5151)); }

class FirmwareWriter : public apptest::AppDataTest {
 protected:
  FirmwareWriter() {
    // One simulated keyboard per test, with the made-up handle as the window the worker notifies.
    kb = Open(1);
    theAppData.m_hWndNotify = Screen();
  }
  ~FirmwareWriter() override {
    theAppData.m_hWndNotify = nullptr;
    theAppData.m_strFirmwarePath.clear();
    std::remove(path_.c_str());
  }

  // Writes `bytes` to a file of this test and names it to the worker.
  void UseFile(const std::string& bytes) {
    // A name no other run has: test runs of other checkouts or users may
    // run at the same time.
    std::string pattern = ::testing::TempDir() + "korvane-firmware-XXXXXX.bin";
    // mkstemps keeps the 4-character ".bin" suffix and replaces the X's, so the name is both
    // unique and an image name.
    const int fd = ::mkstemps(pattern.data(), 4);
    ASSERT_GE(fd, 0);
    ::close(fd);
    path_ = pattern;
    std::ofstream(path_, std::ios::binary) << bytes;
    theAppData.m_strFirmwarePath = std::u16string(path_.begin(), path_.end());
  }
  // Runs the worker on its own thread, as the screen does.
  void Run() {
    platform::Thread worker;
    // The worker reads its file path and target window from theAppData.
    ASSERT_TRUE(worker.Start(WriteFirmwareThread, &theAppData));
    worker.Join();
    // The thread exits with 0 whatever the outcome; the result arrives only as a WM_HWI_DONE post.
    EXPECT_EQ(worker.ExitCode(), 0u);
  }
  // The recorded values of WM_HWI_DONE posts, in order.
  std::vector<WPARAM> Results() const { return sink.Values(WM_HWI_DONE); }

  std::shared_ptr<sim::SimKeyboard> kb;
  platform::testing::RecordingSink sink;
  std::string path_;
};

TEST_F(FirmwareWriter, TwoLineExample) {
  UseFile(":020000040800F2\r\n:00000001FF\r\n");
  Run();
  const auto out = kb->OutReports();
  ASSERT_EQ(out.size(), 2u);
  // Each line goes out decoded: a leading 0x00, then ':' and the line's bytes, zero-padded to the
  // 64-byte payload.
  const std::uint8_t first[] = {0x00, 0x3A, 0x02, 0x00, 0x00, 0x04, 0x08, 0x00, 0xF2};
  const std::uint8_t second[] = {0x00, 0x3A, 0x00, 0x00, 0x00, 0x01, 0xFF};
  std::array<std::uint8_t, 64> p1{}, p2{};
  std::copy(std::begin(first), std::end(first), p1.begin());
  std::copy(std::begin(second), std::end(second), p2.begin());
  EXPECT_EQ(out[0].payload(), p1);
  EXPECT_EQ(out[1].payload(), p2);
  // The report is one byte longer than its 64-byte payload.
  EXPECT_EQ(out[0].bytes.size(), 65u);
  // Progress is scaled to 150 over the line count: with two lines, 75 and then 150.
  EXPECT_EQ(sink.Values(WM_HWI_PROGRESS), (std::vector<WPARAM>{75, 150}));
  EXPECT_EQ(Results(), std::vector<WPARAM>{FIRMWARE_RESULT_WRITTEN});
  // The progress goes to the screen, before the result.
  const auto posts = sink.Posts();
  ASSERT_EQ(posts.size(), 3u);
  for (const auto& p : posts) EXPECT_EQ(p.hwnd, Screen());
  EXPECT_EQ(posts.back().msg, WM_HWI_DONE);
}

TEST_F(FirmwareWriter, AGoodImageArrivesWholeInOrderAndSetsTheVersion) {
  for (sim::LineEnd end : {sim::LineEnd::CrLf, sim::LineEnd::Lf}) {
    kb->ClearLog();
    kb->ClearFirmwareLines();
    sim::SampleImage sample;
    sample.dataBytes = 4096;
    sample.major = 2;
    // The minor differs between passes, so each pass changes the version and both count as
    // updates.
    sample.minor = end == sim::LineEnd::Lf ? 8 : 7;
    sample.lineEnd = end;
    const std::string image = sim::MakeFirmwareImage(sample);
    UseFile(image);
    Run();
    // Every line of the file, decoded, in order: 256 data records, address and end.
    const auto lines = kb->FirmwareLines();
    // 4096 data bytes make 256 records of 16, plus the address and end records, for 258 lines.
    ASSERT_EQ(lines.size(), 258u);
    std::size_t pos = 0;
    for (const auto& line : lines) {
      const std::size_t colon = image.find(':', pos);
      const int count = std::stoi(image.substr(colon + 1, 2), nullptr, 16);
      // Each decoded line holds count + 5 bytes: the count, two address bytes, the type, the data
      // and the checksum. Each is compared with the hex pair at the same place in the file text.
      for (int i = 0; i < count + 5; ++i) {
        ASSERT_EQ(line[static_cast<std::size_t>(i)],
                  std::stoi(image.substr(colon + 1 + 2 * static_cast<std::size_t>(i), 2), nullptr, 16));
      }
      pos = colon + 1;
    }
    EXPECT_EQ(Results().back(), static_cast<WPARAM>(FIRMWARE_RESULT_WRITTEN));
    EXPECT_EQ(sink.Values(WM_HWI_PROGRESS).back(), 150u);
    EXPECT_EQ(kb->VersionText(), "KVVF1-MT;V2.0" + std::to_string(sample.minor) + ".");
  }
  EXPECT_EQ(kb->FirmwareUpdates(), 2);
}

TEST_F(FirmwareWriter, AnUnplugMidwayFailsAndKeepsTheOldVersion) {
  const std::string before = kb->VersionText();
  sim::SampleImage sample;
  sample.major = 3;
  UseFile(sim::MakeFirmwareImage(sample));
  // Only five lines get through before the unplug. The write fails, the keyboard is not updated,
  // and its version stays as it was.
  kb->UnplugAfterReports(5);
  Run();
  EXPECT_EQ(Results(), std::vector<WPARAM>{FIRMWARE_RESULT_FAILED});
  EXPECT_EQ(kb->FirmwareLines().size(), 5u);
  EXPECT_EQ(kb->FirmwareUpdates(), 0);
  EXPECT_EQ(kb->VersionText(), before);
}

TEST_F(FirmwareWriter, RefusedFilesSendNothing) {
  sim::SampleImage damaged;
  damaged.damage = sim::ImageDamage::Checksum;
  struct Case {
    const char* name;
    std::string bytes;
    WPARAM result;
  } const cases[] = {
      {"empty file", "", FIRMWARE_RESULT_FAILED},
      {"byte-order mark", "\xEF\xBB\xBF:00000001FF\r\n", FIRMWARE_RESULT_FAILED},
      {"damaged checksum", sim::MakeFirmwareImage(damaged), FIRMWARE_RESULT_FAILED},
  };
  for (const Case& c : cases) {
    UseFile(c.bytes);
    Run();
    EXPECT_EQ(Results().back(), c.result) << c.name;
  }
  EXPECT_TRUE(sink.Values(WM_HWI_PROGRESS).empty());
  EXPECT_TRUE(kb->Log().empty());
}

TEST_F(FirmwareWriter, FilesThatCannotBeReadOrAreTooLarge) {
  // Missing, empty path, a folder, a device, a FIFO without a writer: not
  // opened, and none of them holds the worker up.
  UseFile("");
  // Creates a unique name, then turns it into a FIFO with no writer.
  const std::string fifo = path_;
  ASSERT_TRUE(filetest::MakeFifo(fifo));
  for (const std::string& path : {std::string("/nonexistent/korvane.bin"), std::string(), std::string("/tmp"),
                                  std::string("/dev/zero"), fifo}) {
    filetest::FifoWatchdog watchdog(fifo);
    theAppData.m_strFirmwarePath = std::u16string(path.begin(), path.end());
    Run();
    EXPECT_FALSE(watchdog.Fired()) << path;
    // Each of the five paths that cannot be read posts the not-opened result, not the failed one.
    EXPECT_EQ(Results().back(), static_cast<WPARAM>(FIRMWARE_RESULT_NOT_OPENED)) << path;
  }
  std::remove(fifo.c_str());
  // One byte over 16 MiB: refused before it is read (a sparse file).
  UseFile("");
  // Extends an empty file to one byte over FIRMWARE_IMAGE_MAX_BYTES without writing any data; the
  // size alone must make the worker fail.
  const int fd = ::open(path_.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(FIRMWARE_IMAGE_MAX_BYTES + 1)), 0);
  ::close(fd);
  Run();
  EXPECT_EQ(Results().back(), static_cast<WPARAM>(FIRMWARE_RESULT_FAILED));
  // Five not-opened results plus this failure make six posts, and none of them sent a report.
  EXPECT_EQ(Results().size(), 6u);
  EXPECT_TRUE(kb->Log().empty());
}

TEST_F(FirmwareWriter, WithoutAWindowNothingIsPosted) {
  UseFile(":020000040800F2\r\n:00000001FF\r\n");
  // With no window to notify, the worker still sends both lines but posts nothing.
  theAppData.m_hWndNotify = nullptr;
  Run();
  EXPECT_TRUE(sink.Posts().empty());
  EXPECT_EQ(kb->OutReports().size(), 2u);
  // Called directly, WriteFirmware returns its result instead of posting it.
  EXPECT_EQ(WriteFirmware(theAppData), FIRMWARE_RESULT_WRITTEN);
}

}  // namespace

namespace {

TEST_F(FirmwareWriter, ABadLineOnTheWireLeavesTheVersion) {
  // Straight to the library, past the validation: the keyboard's own check.
  const std::string before = kb->VersionText();
  // A 16-byte record of zeros sums to 0x10, so its checksum should be 0xF0; F1 is off by one. The
  // library sends all three lines anyway and reports success.
  const std::string bad = ":020000040800F2\r\n:10000000" + std::string(32, '0') + "F1\r\n:00000001FF\r\n";
  ASSERT_TRUE(theAppData.m_hwi.WriteFirmwareToKeyboard(bad.c_str(), static_cast<int>(bad.size()), nullptr));
  EXPECT_EQ(kb->FirmwareLines().size(), 3u);
  // The keyboard's own check rejects the bad line, so no update is counted and the version is
  // unchanged.
  EXPECT_EQ(kb->FirmwareUpdates(), 0);
  EXPECT_EQ(kb->VersionText(), before);
}

TEST_F(FirmwareWriter, TheKeyboardLeavesTheBusWhenAsked) {
  std::vector<bool> notices;
  system.SetChangeCallback([&](bool arrived) { notices.push_back(arrived); });
  // Makes the simulated keyboard leave the bus once its firmware is written.
  kb->SetFirmwareRestart(sim::FirmwareRestart::LeavesBus);
  sim::SampleImage sample;
  sample.major = 4;
  UseFile(sim::MakeFirmwareImage(sample));
  Run();
  // The end record still counts as written; then the keyboard is gone.
  EXPECT_EQ(Results(), std::vector<WPARAM>{FIRMWARE_RESULT_WRITTEN});
  // One departure notice, false, and the device is no longer detected.
  EXPECT_EQ(notices, std::vector<bool>{false});
  EXPECT_FALSE(kb->Plugged());
  EXPECT_FALSE(theAppData.m_hwi.DetectDevice());
  system.Plug(kb);
  // Plugging the keyboard back gives an arrival notice, and it is detected again.
  EXPECT_EQ(notices, (std::vector<bool>{false, true}));
  EXPECT_TRUE(theAppData.m_hwi.DetectDevice());
  char16_t version[64] = {};
  EXPECT_FALSE(theAppData.m_hwi.ReadKeyboardVersion(version));  // the old handle is dead
  // The version still changed to that of the sample, major 4.
  EXPECT_EQ(kb->VersionText(), "KVVF1-MT;V4.06.");
  system.SetChangeCallback(nullptr);
}

TEST_F(FirmwareWriter, AHoldStopsTheStreamUntilReleased) {
  sim::SampleImage sample;
  UseFile(sim::MakeFirmwareImage(sample));
  // The stream stops after the third report. The test waits up to about five seconds for the hold
  // to start.
  kb->HoldAfterReports(3);
  platform::Thread worker;
  ASSERT_TRUE(worker.Start(WriteFirmwareThread, &theAppData));
  for (int i = 0; i < 5000 && !kb->Holding(); ++i) ::usleep(1000);
  ASSERT_TRUE(kb->Holding());
  ::usleep(20000);
  // After a further 20 ms no more lines have arrived and no result has been posted.
  EXPECT_EQ(kb->FirmwareLines().size(), 3u);
  EXPECT_TRUE(Results().empty());
  kb->ReleaseHold();
  worker.Join();
  EXPECT_EQ(Results(), std::vector<WPARAM>{FIRMWARE_RESULT_WRITTEN});
  // Once released, the worker sends all 18 lines and posts a single written result.
  EXPECT_EQ(kb->FirmwareLines().size(), 18u);
}

}  // namespace
