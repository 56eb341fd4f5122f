#include "hwi/KeyboardUtil.h"
#include "tests/hwi/hwi_fixture.h"

namespace hwitest {
namespace {

using Queries = HwiTest;

TEST_F(Queries, VersionRequestAndAnswer) {
  auto kb = Open(1);
  char16_t text[64];
  std::fill(std::begin(text), std::end(text), u'#');
  ASSERT_TRUE(hwi.ReadKeyboardVersion(text));
  EXPECT_EQ(OutPayloads(*kb), std::vector<Payload>{P({0x00, 0xF9})});
  EXPECT_EQ(std::u16string(text), u"KVVF1-MT;V1.05.");
  EXPECT_EQ(std::u16string(text, 2), korvane::kVersionPrefixW);
  EXPECT_EQ(text[61], 0);    // the 62 characters are all written
  EXPECT_EQ(text[62], u'#');  // and nothing after them
}

TEST_F(Queries, VersionOf62CharactersHasNoTerminatorAndHighBytesWidenAsLatin1) {
  auto kb = Open(1);
  std::string answer(61, 'A');
  answer.push_back(static_cast<char>(0xE9));
  kb->SetVersionText(answer);
  char16_t text[64];
  std::fill(std::begin(text), std::end(text), u'#');
  ASSERT_TRUE(hwi.ReadKeyboardVersion(text));
  EXPECT_EQ(text[60], u'A');
  EXPECT_EQ(text[61], u'\u00E9');
  EXPECT_EQ(text[62], u'#');
}

TEST_F(Queries, HardwareVersionIsEmptyUntilRead) {
  auto kb = Open(12);
  kb->SetFirmwareVersion(2, 10);
  EXPECT_EQ(std::u16string(hwi.getHardwareVersion()), u"KVQM20B PRO;V2.10.");
  kb->SetFault(sim::Fault::NoAnswer);
  // A failed read keeps the last text.
  EXPECT_EQ(std::u16string(hwi.getHardwareVersion()), u"KVQM20B PRO;V2.10.");
}

TEST_F(Queries, KeyTravelEchoesTheKeyAndMoves) {
  auto kb = Open(1);
  KeyTrackReply first{}, second{};
  ASSERT_TRUE(hwi.ReadKeyTrack(first, 5));
  ASSERT_TRUE(hwi.ReadKeyTrack(second, 108));
  EXPECT_EQ(OutPayloads(*kb), (std::vector<Payload>{P({0x00, 0xCF, 5}), P({0x00, 0xCF, 108})}));
  EXPECT_EQ(first[0], 5);
  EXPECT_EQ(second[0], 108);
  EXPECT_NE(first[1], second[1]);
}

TEST_F(Queries, KeyTravelOutsideTheKeysSendsNothing) {
  auto kb = Open(1);
  KeyTrackReply reply{};
  EXPECT_FALSE(hwi.ReadKeyTrack(reply, 0));
  EXPECT_FALSE(hwi.ReadKeyTrack(reply, 109));
  EXPECT_FALSE(hwi.ReadKeyTrack(reply, -1));
  EXPECT_TRUE(kb->Log().empty());
}

// An answer that arrived after its query gave up must not be taken as the
// answer to the next query.
TEST_F(Queries, StaleAnswersAreDroppedBeforeEachRequest) {
  auto kb = Open(1);
  kb->QueueAnswer({0x00, korvane::protocol::kKeyTravel, 7, 12});
  char16_t text[64] = {};
  ASSERT_TRUE(hwi.ReadKeyboardVersion(text));
  EXPECT_EQ(std::u16string(text), u"KVVF1-MT;V1.05.");
  EXPECT_EQ(kb->PendingAnswers(), 0u);

  kb->QueueAnswer({0x00, korvane::protocol::kVersion, 'K', 'V'});
  KeyTrackReply reply{};
  ASSERT_TRUE(hwi.ReadKeyTrack(reply, 5));
  EXPECT_EQ(reply[0], 5);
  EXPECT_EQ(kb->PendingAnswers(), 0u);
}

// A device that always has a report ready cannot hold a query: after the
// bounded drain the next report is taken as it comes, also one for another
// key (the travel monitor ignores those).
TEST_F(Queries, TheDrainIsBoundedAndTheAnswerIsTakenAsItCame) {
  auto kb = Open(1);
  kb->SetFault(sim::Fault::NoAnswer);  // the request itself gets no answer
  for (int i = 0; i < kMaxStaleReports; ++i) kb->QueueAnswer({0x00, korvane::protocol::kVersion});
  kb->QueueAnswer({0x00, korvane::protocol::kKeyTravel, 9, 17});
  KeyTrackReply reply{};
  ASSERT_TRUE(hwi.ReadKeyTrack(reply, 5));
  EXPECT_EQ(reply[0], 9);
  EXPECT_EQ(reply[1], 17);

  // Endlessly repeating its last report, the keyboard still gets the
  // request, and its answer is queued behind the repeats.
  kb->SetFault(sim::Fault::EndlessAnswer);
  ASSERT_TRUE(hwi.ReadKeyTrack(reply, 6));
  EXPECT_EQ(reply[0], 6);
  EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(Queries, NoAnswerFailsAfterABoundedWaitAndKeepsTheBuffer) {
  auto kb = Open(1);
  kb->SetFault(sim::Fault::NoAnswer);
  char16_t text[64];
  std::fill(std::begin(text), std::end(text), u'#');
  EXPECT_FALSE(hwi.ReadKeyboardVersion(text));
  EXPECT_EQ(text[0], u'#');
  EXPECT_EQ(clock.Sleeps(), std::vector<std::uint32_t>{1000});
}

TEST_F(Queries, AShortAnswerHandsOverOnlyWhatArrived) {
  auto kb = Open(1);
  // A full answer first, so that stale bytes would show.
  char16_t text[64] = {};
  ASSERT_TRUE(hwi.ReadKeyboardVersion(text));
  kb->SetFault(sim::Fault::ShortAnswer);
  kb->SetShortAnswerLength(5);
  ASSERT_TRUE(hwi.ReadKeyboardVersion(text));
  EXPECT_EQ(std::u16string(text), u"KVV");
  for (int i = 3; i < 62; ++i) EXPECT_EQ(text[i], 0) << i;
}

TEST_F(Queries, AGarbledAnswerIsStillJust62Characters) {
  auto kb = Open(1);
  kb->SetFault(sim::Fault::GarbledAnswer);
  char16_t text[64];
  std::fill(std::begin(text), std::end(text), u'#');
  ASSERT_TRUE(hwi.ReadKeyboardVersion(text));
  for (int i = 0; i < 62; ++i) EXPECT_LE(text[i], 0xFF);
  EXPECT_EQ(text[62], u'#');
}

TEST_F(Queries, AnUnpluggedKeyboardFailsAtOnce) {
  auto kb = Open(1);
  system.Unplug(kb);
  char16_t text[64] = {};
  EXPECT_FALSE(hwi.ReadKeyboardVersion(text));
  EXPECT_TRUE(clock.Sleeps().empty());
}

}  // namespace
}  // namespace hwitest
