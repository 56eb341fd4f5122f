// Image validation: sample images with one fault each are refused and never
// reach the keyboard; sound ones come out with every line ended by CR LF.
#include <gtest/gtest.h>

#include <string>

#include "app/firmware/firmware_image.h"
#include "hwi/VellHWI.h"
#include "platform/hid/hid.h"
#include "sim/SimFirmwareImage.h"
#include "sim/SimKeyboard.h"

namespace {

using sim::ImageDamage;
using sim::LineEnd;

// Builds the sample image every case here uses: 64 data bytes with one chosen fault and line end.
// The expected fault lines below are positions in this sample, so they hold only for this size.
std::string Sample(ImageDamage damage, LineEnd end = LineEnd::CrLf) {
  sim::SampleImage s;
  s.dataBytes = 64;
  s.damage = damage;
  s.lineEnd = end;
  return sim::MakeFirmwareImage(s);
}

TEST(FirmwareImage, EachFaultIsRefusedAndNothingReachesTheKeyboard) {
  struct Case {
    const char* name;
    std::string bytes;
    ImageFault fault;
    // The 1-based line the fault is reported on. Faults of the whole file report 0, as the empty
    // and oversized inputs show.
    std::size_t line;
  } const cases[] = {
      {"checksum", Sample(ImageDamage::Checksum), ImageFault::Checksum, 3},
      {"count byte", Sample(ImageDamage::CountByte), ImageFault::CountMismatch, 3},
      {"type 06", Sample(ImageDamage::UnknownType), ImageFault::BadType, 3},
      {"address record of 3 bytes", Sample(ImageDamage::TypeLength), ImageFault::TypeLength, 1},
      {"odd digits", Sample(ImageDamage::OddDigits), ImageFault::OddDigits, 3},
      {"63 bytes", Sample(ImageDamage::LongLine), ImageFault::LineLength, 3},
      {"4 bytes", Sample(ImageDamage::ShortLine), ImageFault::LineLength, 3},
      {"not a hex digit", Sample(ImageDamage::NotHexDigit), ImageFault::BadCharacter, 3},
      {"no colon", Sample(ImageDamage::NoColon), ImageFault::NoColon, 3},
      {"byte-order mark", Sample(ImageDamage::ByteOrderMark), ImageFault::BadCharacter, 1},
      {"blank line", Sample(ImageDamage::BlankLine), ImageFault::EmptyLine, 4},
      {"blank line of a CR alone", Sample(ImageDamage::BlankLine, LineEnd::Cr), ImageFault::EmptyLine, 4},
      {"zero byte", Sample(ImageDamage::ZeroByte), ImageFault::BadCharacter, 3},
      {"space", Sample(ImageDamage::Space), ImageFault::BadCharacter, 3},
      {"no end record", Sample(ImageDamage::NoEndRecord), ImageFault::NoEndRecord, 5},
      {"end record twice", Sample(ImageDamage::EndRecordTwice), ImageFault::AfterEnd, 7},
      {"data after the end", Sample(ImageDamage::DataAfterEnd), ImageFault::AfterEnd, 7},
      {"empty file", "", ImageFault::NoEndRecord, 0},
      {"line ends alone", "\r\n\r\n", ImageFault::EmptyLine, 1},
      {"a line after LF and CR ends", ":00000001FF\n\r:00", ImageFault::AfterEnd, 2},
      {"end record with data", ":0100000100FE\r\n", ImageFault::TypeLength, 1},
      {"too large", std::string(FIRMWARE_IMAGE_MAX_BYTES + 1, '0'), ImageFault::TooLarge, 0},
  };
  // Points the HID platform at a simulated system with one keyboard, so any send the loop makes
  // would land in that keyboard's log.
  sim::SimHidSystem system;
  platform::hid::ScopedBackend backend(system);
  auto kb = system.Plug(1);
  CVellHWI hwi;
  ASSERT_TRUE(hwi.__createDev());
  // Clears what opening the device wrote, so the final check sees only sends made inside the loop.
  kb->ClearLog();
  for (const Case& c : cases) {
    const ImageCheck check = ValidateFirmwareImage(c.bytes);
    EXPECT_EQ(check.fault, c.fault) << c.name;
    EXPECT_EQ(check.line, c.line) << c.name;
    // Every refusal carries empty text, and ok() is false for each case, so the send below never
    // runs.
    EXPECT_TRUE(check.text.empty()) << c.name;
    // What a caller does with a refusal: send nothing.
    if (check.ok()) hwi.WriteFirmwareToKeyboard(check.text.c_str(), static_cast<int>(check.text.size()), nullptr);
  }
  // Proves the guarded send stayed silent for all of the cases.
  EXPECT_TRUE(kb->Log().empty());
}

TEST(FirmwareImage, SoundImagesComeOutWithCrLfEnds) {
  const std::string expected = Sample(ImageDamage::None, LineEnd::CrLf);
  // The same sample with CR, LF or CR LF endings must come out byte for byte equal to the CR LF
  // one.
  for (LineEnd end : {LineEnd::CrLf, LineEnd::Cr, LineEnd::Lf}) {
    const ImageCheck check = ValidateFirmwareImage(Sample(ImageDamage::None, end));
    ASSERT_TRUE(check.ok()) << static_cast<int>(end);
    EXPECT_EQ(check.text, expected) << static_cast<int>(end);
  }
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  } const cases[] = {
      {"two lines, LF", ":020000040800F2\n:00000001FF\n", ":020000040800F2\r\n:00000001FF\r\n"},
      {"no end after the last line", ":00000001FF", ":00000001FF\r\n"},
      {"line ends after the end record", ":00000001FF\r\n\r\n\n\r", ":00000001FF\r\n"},
      {"lower-case digits", ":020000040800f2\r:00000001ff\r", ":020000040800f2\r\n:00000001ff\r\n"},
      {"start address record", ":0400000508000131BD\r\n:00000001FF\r\n", ":0400000508000131BD\r\n:00000001FF\r\n"},
  };
  // These cases show that only the line ends are rewritten: blank lines after the end record
  // vanish, a missing last end is added, and lower-case digits stay lower case.
  for (const Case& c : cases) {
    const ImageCheck check = ValidateFirmwareImage(c.bytes);
    ASSERT_TRUE(check.ok()) << c.name << " fault " << static_cast<int>(check.fault);
    EXPECT_EQ(check.text, c.text) << c.name;
  }
  // The longest line a report carries: 57 data bytes, 62 in all.
  std::string longest = ":39000000" + std::string(114, '0');
  longest += "C7";  // 0x39 = 57; checksum 0x100 - 0x39
  // Count 1, address 2, type 1, 57 data bytes and checksum 1 make 62 bytes, or 125 characters with
  // the colon. That is the largest line allowed, so it must still pass.
  EXPECT_TRUE(ValidateFirmwareImage(longest + "\r\n:00000001FF\r\n").ok());
}

}  // namespace
