/*
 * Checks how WriteFirmwareToKeyboard streams firmware text to an opened keyboard. Each ':' line
 * becomes one report whose payload is 0x00, then the ':' byte 0x3A, then one byte per pair of hex
 * digits. Progress goes to the test window as 150 × lines sent / lines counted, and is posted only
 * when that value changes. Some faults refuse the whole text before any report is sent; others
 * stop after the lines already sent.
 */
#include <string>

#include "tests/hwi/hwi_fixture.h"

namespace hwitest {
namespace {

// Opens a type-1 keyboard before each test. Send passes the text's length and the test window,
// whose posts `sink` records.
class Firmware : public HwiTest {
 protected:
  void SetUp() override { kb = Open(1); }
  bool Send(const std::string& text) {
    return hwi.WriteFirmwareToKeyboard(text.c_str(), static_cast<int>(text.size()), TestWindow());
  }
  std::shared_ptr<sim::SimKeyboard> kb;
};

TEST_F(Firmware, TwoLinesWithEitherLineEnd) {
  for (const std::string end : {"\r\n", "\r"}) {
    kb->ClearLog();
    sink.ProgressValues();
    // Posts from the first pass stay recorded, so the second pass compares only the values after
    // `before`.
    const std::size_t before = sink.Posts().size();
    ASSERT_TRUE(Send(":020000040800F2" + end + ":00000001FF" + end));
    EXPECT_EQ(OutPayloads(*kb), (std::vector<Payload>{P({0x00, 0x3A, 0x02, 0x00, 0x00, 0x04, 0x08, 0x00, 0xF2}),
                                                      P({0x00, 0x3A, 0x00, 0x00, 0x00, 0x01, 0xFF})}));
    const auto values = sink.ProgressValues();
    EXPECT_EQ(std::vector<WPARAM>(values.begin() + static_cast<std::ptrdiff_t>(before), values.end()),
              (std::vector<WPARAM>{75, 150}));
  }
  // ClearLog does not clear the keyboard's firmware lines, so each pass adds two.
  EXPECT_EQ(kb->FirmwareLines().size(), 4u);
}

TEST_F(Firmware, RefusedAtOnce) {
  // A text whose first byte is not ':' is refused, as are empty, null and zero-length text, with
  // no report sent and no progress posted.
  EXPECT_FALSE(Send(" :00000001FF\r\n"));
  EXPECT_FALSE(Send("\xEF\xBB\xBF:00000001FF\r\n"));
  EXPECT_FALSE(Send(""));
  EXPECT_FALSE(hwi.WriteFirmwareToKeyboard(nullptr, 10, TestWindow()));
  EXPECT_FALSE(hwi.WriteFirmwareToKeyboard(":00000001FF\r", 0, TestWindow()));
  EXPECT_TRUE(kb->Log().empty());
  EXPECT_TRUE(sink.Posts().empty());
}

TEST_F(Firmware, AnEmptyLineEndsTheTransfer) {
  // The transfer stops at the empty line yet still succeeds, so :02 is never sent. One line sent
  // of three counted gives 150 × 1 / 3 = 50.
  ASSERT_TRUE(Send(":01\r\n\r\n:02\r\n"));
  EXPECT_EQ(OutPayloads(*kb), std::vector<Payload>{P({0x00, 0x3A, 0x01})});
  EXPECT_EQ(sink.ProgressValues(), std::vector<WPARAM>{50});  // 3 line ends counted
}

TEST_F(Firmware, ALineWithoutColonStopsAfterTheLinesBefore) {
  // The lines before the bad one have already been sent when it fails.
  EXPECT_FALSE(Send(":01\r\n :02\r\n:03\r\n"));
  EXPECT_EQ(OutPayloads(*kb), std::vector<Payload>{P({0x00, 0x3A, 0x01})});
}

TEST_F(Firmware, DigitsOfEitherCaseAndNonDigitsAsZero) {
  ASSERT_TRUE(Send(":abCDeF\r:zz1g\r:123\r"));
  // An odd last digit gets 0 as its low half, so :123 gives 0x12 0x30. Non-hex characters count as
  // 0, so zz1g gives 0x00 0x10.
  EXPECT_EQ(OutPayloads(*kb), (std::vector<Payload>{P({0x00, 0x3A, 0xAB, 0xCD, 0xEF}), P({0x00, 0x3A, 0x00, 0x10}),
                                                    P({0x00, 0x3A, 0x12, 0x30})}));
}

TEST_F(Firmware, ALastLineWithoutLineEndIsSentAndCounted) {
  ASSERT_TRUE(Send(":01\r\n:02"));
  EXPECT_EQ(OutPayloads(*kb).size(), 2u);
  EXPECT_EQ(sink.ProgressValues(), (std::vector<WPARAM>{75, 150}));
  kb->ClearLog();
  ASSERT_TRUE(Send(":0102"));  // no line end at all
  EXPECT_EQ(OutPayloads(*kb), std::vector<Payload>{P({0x00, 0x3A, 0x01, 0x02})});
}

TEST_F(Firmware, TheTextEndsAtItsLengthOrItsZeroByte) {
  const char text[] = ":01\r:02\r:03\r";
  // Six bytes cut the second line to :0, which is sent as a single 0x00.
  ASSERT_TRUE(hwi.WriteFirmwareToKeyboard(text, 6, nullptr));  // ":01\r:0"
  EXPECT_EQ(OutPayloads(*kb), (std::vector<Payload>{P({0x00, 0x3A, 0x01}), P({0x00, 0x3A, 0x00})}));
  kb->ClearLog();
  const char zero[] = ":01\r\0:02\r";
  // The zero byte ends the text before the length does, so only the first line is sent.
  ASSERT_TRUE(hwi.WriteFirmwareToKeyboard(zero, sizeof zero - 1, nullptr));
  EXPECT_EQ(OutPayloads(*kb).size(), 1u);
}

TEST_F(Firmware, ALineLongerThanAReportIsRefusedBeforeAnythingIsSent) {
  // 124 digits make 62 bytes, which with the 0x00 and 0x3A fill a 64-byte report exactly; 125
  // digits would not fit.
  const std::string longest = ":" + std::string(124, 'A');
  ASSERT_TRUE(Send(longest + "\r\n"));
  auto out = OutPayloads(*kb);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0][63], 0xAA);
  kb->ClearLog();
  // A too-long second line refuses the whole text before the valid first line is sent.
  EXPECT_FALSE(Send(":00\r\n:" + std::string(130, '1') + "\r\n"));
  EXPECT_FALSE(Send(":" + std::string(125, '1') + "\r\n"));
  EXPECT_FALSE(Send(":" + std::string(5000, '1')));
  EXPECT_TRUE(kb->Log().empty());
}

TEST_F(Firmware, LinesEndedByLineFeedAloneAreRefusedBeforeAnythingIsSent) {
  // Line ends of LF alone are refused up front, so nothing is sent.
  EXPECT_FALSE(Send(":020000040800F2\n:00000001FF\n"));
  EXPECT_TRUE(kb->Log().empty());
  // A lone trailing LF after the last line is harmless.
  EXPECT_TRUE(Send(":00000001FF\n"));
  EXPECT_EQ(OutPayloads(*kb), std::vector<Payload>{P({0x00, 0x3A, 0x00, 0x00, 0x00, 0x01, 0xFF})});
}

TEST_F(Firmware, ProgressGrowsToExactly150AtMostOncePerValue) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += ":00000001FF\r\n";
  ASSERT_TRUE(Send(text));
  const auto values = sink.ProgressValues();
  // Progress for line n is 150 × n / 1000, and posting only on a change gives 150 posts in rising
  // order.
  EXPECT_EQ(values.size(), 150u);
  EXPECT_EQ(values.back(), 150u);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST_F(Firmware, AKeyboardGoneMidwayFails) {
  // The keyboard removes itself after two reports, so the third line fails and the call returns
  // false.
  kb->UnplugAfterReports(2);
  EXPECT_FALSE(Send(":01\r\n:02\r\n:03\r\n"));
  EXPECT_EQ(kb->FirmwareLines().size(), 2u);
}

}  // namespace
}  // namespace hwitest
