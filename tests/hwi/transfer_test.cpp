/*
 * Drives whole-table transfers between CVellHWI and a simulated 82-key keyboard: key definitions
 * written and read slot by slot, colour and trigger tables sent in chunks, press counters read,
 * and progress posts captured by the recording sink. A write opens with a start report, sends data
 * reports and closes with a report filled with an end byte. A read sends one request and collects
 * answers until the end report. Faults scripted on the keyboard (no answer, short, garbled or
 * endless reports, unplugging) check that reads stay bounded in reports taken and in clock sleeps,
 * and that a failed read leaves the library's tables as they were. getTableBytesRead tells how
 * many bytes the last table read stored.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "hwi/Vell.h"
#include "platform/core/thread.h"
#include "tests/app/table_answers.h"
#include "tests/hwi/hwi_fixture.h"

namespace hwitest {
namespace {

class Transfers : public HwiTest {
 protected:
  // Device type 1, the 82-key model that EveryTableReadTakesWhatTheProtocolAllows asserts.
  void SetUp() override { kb = Open(1); }
  std::shared_ptr<sim::SimKeyboard> kb;
};

// A report whose first byte differs from the other 63; used for the end report, which repeats its
// end byte.
Payload Filled(int first, int rest) {
  Payload p;
  p.fill(static_cast<std::uint8_t>(rest));
  p[0] = static_cast<std::uint8_t>(first);
  return p;
}

TEST_F(Transfers, KeyWriteOfTheSmallFamilySendsEverySlot) {
  ASSERT_TRUE(hwi.prepare());
  ASSERT_TRUE(hwi.writeKeyConfigurationToDev(TestWindow(), 82, 2));
  const auto out = OutPayloads(*kb);
  // 82 keys × 2 layers = 164 records, plus a start report and an end report, makes 166.
  ASSERT_EQ(out.size(), 166u);
  EXPECT_EQ(out.front(), P({0x00, 0xF1}));
  EXPECT_EQ(out.back(), Filled(0x00, 0xF6));
  std::vector<WPARAM> expected;
  std::size_t i = 1;
  for (int layer = 1; layer <= 2; ++layer) {
    for (int key = 1; key <= 82; ++key, ++i) {
      EXPECT_EQ(out[i], P({0x00, 0xF0, layer, key, 0x00, 0x00}));
      // Progress is the slot number with 108 slots per layer, even on the 82-key model. Layer 2,
      // key 1 posts 108, not 82.
      expected.push_back(static_cast<WPARAM>((layer - 1) * 108 + key - 1));
    }
  }
  EXPECT_EQ(sink.ProgressValues(), expected);
  for (const auto& post : sink.Posts()) {
    EXPECT_EQ(post.hwnd, TestWindow());
    EXPECT_EQ(post.lParam, 0);
  }
}

TEST_F(Transfers, KeyWriteClampsCountsAndPostsNothingWithoutAWindow) {
  // Keys are clamped to 108 and layers to 2, giving 216 records. Negative counts clamp to none,
  // leaving only the start and end reports. With a null window, nothing is posted.
  ASSERT_TRUE(hwi.writeKeyConfigurationToDev(nullptr, 500, 9));
  EXPECT_EQ(OutPayloads(*kb).size(), 2u + 216u);
  kb->ClearLog();
  ASSERT_TRUE(hwi.writeKeyConfigurationToDev(nullptr, -3, -1));
  EXPECT_EQ(OutPayloads(*kb).size(), 2u);
  EXPECT_TRUE(sink.Posts().empty());
}

TEST_F(Transfers, AnEmptyMacroSendsNoReportButStillPostsProgress) {
  ASSERT_TRUE(hwi.setKeyConfiguration(0, 2, {2, 0, 1, 0, 0, 0}));
  ASSERT_TRUE(hwi.writeKeyConfigurationToDev(TestWindow(), 3, 1));
  const auto out = OutPayloads(*kb);
  // Start, key 1, key 3 and end: the empty macro on key 2 sends no record, yet progress still
  // names all three slots, 0, 1 and 2.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[1], P({0x00, 0xF0, 1, 1}));
  EXPECT_EQ(out[2], P({0x00, 0xF0, 1, 3}));
  EXPECT_EQ(sink.ProgressValues(), (std::vector<WPARAM>{0, 1, 2}));
}

TEST_F(Transfers, KeyReadStoresWhatArrivesAndLeavesTheRest) {
  ASSERT_TRUE(hwi.setKeyConfiguration(0, 1, {0, 1, 4}));
  kb->SetKeyRecord(2, 5, {P({0x00, 0xF0, 2, 5, 0x00, 0x01, 0x2A})});
  ASSERT_TRUE(hwi.readKeyDefinationFromDev(TestWindow()));
  EXPECT_EQ(OutPayloads(*kb), std::vector<Payload>{P({0x00, 0xF2})});
  // The one record, layer 2 key 5, posts (2-1) × 108 + 5 - 1 = 112. It lands in library layer 1,
  // and slot (0,1), which had no record, keeps its value.
  EXPECT_EQ(sink.ProgressValues(), std::vector<WPARAM>{112});
  int a[4] = {};
  ASSERT_TRUE(hwi.getKeyConfiguration(1, 5, a, 4));
  EXPECT_EQ(std::vector<int>(a, a + 3), (std::vector<int>{0, 1, 0x2A}));
  ASSERT_TRUE(hwi.getKeyConfiguration(0, 1, a, 4));
  EXPECT_EQ(std::vector<int>(a, a + 3), (std::vector<int>{0, 1, 4}));
}

// Reports that are no record the library keeps are skipped: nothing is
// stored for them, and the records after them are taken.
TEST_F(Transfers, KeyReadEndsOnTheFirstByteAndSkipsOtherReports) {
  kb->SetFault(sim::Fault::NoAnswer);  // only what is scripted below arrives
  ASSERT_TRUE(hwi.setKeyConfiguration(0, 1, {0, 1, 4}));
  struct Case {
    const char* name;
    std::vector<std::uint8_t> report;
  };
  // Each report below is skipped with nothing stored: a layer or key out of range, an unknown
  // type, a chunk of another table, and F6 in the second byte rather than the first.
  const Case others[] = {
      {"the write's end form", {0x00, 0xF6, 0xF6, 0xF6}},
      {"layer 3", {0x00, 0xF0, 3, 1, 0, 1, 9}},
      {"key 0", {0x00, 0xF0, 1, 0, 0, 1, 9}},
      {"key 109", {0x00, 0xF0, 1, 109, 0, 1, 9}},
      {"type 5", {0x00, 0xF0, 1, 1, 5, 1, 9}},
      {"another table's chunk", {0x00, 0xE0, 1, 1, 0, 1, 9}},
  };
  int code = 10;
  for (const Case& c : others) {
    kb->AnswerNextRequest(c.report);
    kb->AnswerNextRequest({0x00, 0xF0, 1, 2, 0, 1, static_cast<std::uint8_t>(++code)});  // a good record after it
    kb->AnswerNextRequest({0xF6});
    EXPECT_TRUE(hwi.readKeyDefinationFromDev(TestWindow())) << c.name;
    EXPECT_EQ(kb->PendingAnswers(), 0u) << c.name << ": read up to the end report";
    int a[4] = {};
    ASSERT_TRUE(hwi.getKeyConfiguration(0, 2, a, 4));
    EXPECT_EQ(std::vector<int>(a, a + 3), (std::vector<int>{0, 1, code})) << c.name;
    ASSERT_TRUE(hwi.getKeyConfiguration(0, 1, a, 4));
    EXPECT_EQ(std::vector<int>(a, a + 3), (std::vector<int>{0, 1, 4})) << c.name;
  }
  // One progress post per read, for the good key-2 record only.
  EXPECT_EQ(sink.ProgressValues(), std::vector<WPARAM>(std::size(others), 1));
  // F6 in the first byte ends the read, so the record bytes after it are ignored and slot 3 stays
  // {0,0}.
  kb->AnswerNextRequest({0xF6, 0xF0, 1, 3, 0, 1, 9});  // the end, whatever follows
  EXPECT_TRUE(hwi.readKeyDefinationFromDev(TestWindow()));
  EXPECT_EQ(sink.ProgressValues().size(), std::size(others));
  int a[4] = {};
  ASSERT_TRUE(hwi.getKeyConfiguration(0, 3, a, 4));
  EXPECT_EQ(std::vector<int>(a, a + 2), (std::vector<int>{0, 0}));
  EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(Transfers, AMacroRecordReadsItsContinuationReports) {
  // 80 data bytes: two packets; the second is taken whatever its tag.
  Payload first = P({0x00, 0xF0, 1, 3, 2, 1, 0, 0, 10, 0, 80});
  // Bytes 11..63 carry 53 of the 80 data bytes; the remaining 27 come from byte 11 onward of the
  // next report.
  for (int i = 11; i < 64; ++i) first[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  Payload second = P({0x55, 0x55});
  second[11] = 99;
  kb->SetFault(sim::Fault::NoAnswer);
  kb->AnswerNextRequest(std::vector<std::uint8_t>(first.begin(), first.end()));
  kb->AnswerNextRequest(std::vector<std::uint8_t>(second.begin(), second.end()));
  kb->AnswerNextRequest({0xF6});
  ASSERT_TRUE(hwi.readKeyDefinationFromDev(nullptr));
  std::vector<int> a(100);
  ASSERT_TRUE(hwi.getKeyConfiguration(0, 3, a.data(), 100));
  EXPECT_EQ(a[5], 80);
  EXPECT_EQ(a[6], 11);
  EXPECT_EQ(a[6 + 52], 63);
  // a[6] is the first data byte (11), a[58] the last one from packet one (63), and a[59] the first
  // from the continuation (99).
  EXPECT_EQ(a[6 + 53], 99);
}

// A key read that fails changes no slot: neither the slot of the record
// that went wrong nor those of the whole records before it.
TEST_F(Transfers, AFailedKeyReadChangesNoSlot) {
  kb->SetFault(sim::Fault::NoAnswer);  // only what is scripted arrives
  const Payload record = P({0x00, 0xF0, 1, 2, 0, 1, 9});
  const Payload macro = P({0x00, 0xF0, 1, 3, 2, 1, 0, 0, 10, 0, 80});  // two packets
  struct Report {
    Payload payload;
    std::size_t length;  // the bytes that arrive
  };
  // The macro declares 80 data bytes, so it needs one continuation report to be whole.
  const Report first{macro, 64};
  const Report end{P({0xF6}), 64};
  struct Case {
    const char* name;
    std::vector<Report> answer;  // after a whole record for key 2
    std::vector<std::uint32_t> sleeps;  // the time-outs waited
  };
  // Answers running out cost one 1000 wait. A report that arrives cut fails at once without
  // waiting, and records are stored only once the end report arrives.
  const Case cases[] = {
      {"no end report", {}, {1000}},
      {"a missing continuation", {first}, {1000}},
      {"a cut continuation", {first, {P({0x55, 0x55}), 40}, end}, {}},
      {"a cut record", {{macro, 20}, {P({0x55, 0x55}), 64}, end}, {}},
      {"a record cut before its type", {{macro, 3}, end}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(hwi.setKeyConfiguration(0, 2, {0, 1, 5}));
    ASSERT_TRUE(hwi.setKeyConfiguration(0, 3, {0, 1, 4}));
    // The baseline lets each case compare only the sleeps it caused itself.
    const std::size_t slept = clock.Sleeps().size();
    kb->AnswerNextRequest(std::vector<std::uint8_t>(record.begin(), record.end()));
    for (const Report& r : c.answer) {
      kb->AnswerNextRequest(std::vector<std::uint8_t>(r.payload.begin(), r.payload.end()), r.length);
    }
    EXPECT_FALSE(hwi.readKeyDefinationFromDev(nullptr));
    EXPECT_EQ(kb->PendingAnswers(), 0u);
    for (int key : {2, 3}) {
      int a[4] = {};
      ASSERT_TRUE(hwi.getKeyConfiguration(0, key, a, 4)) << key;
      EXPECT_EQ(std::vector<int>(a, a + 3), (std::vector<int>{0, 1, key == 2 ? 5 : 4})) << key;
    }
    const auto sleeps = clock.Sleeps();
    EXPECT_EQ(std::vector<std::uint32_t>(sleeps.begin() + static_cast<std::ptrdiff_t>(slept), sleeps.end()), c.sleeps);
  }
}

TEST_F(Transfers, ColourWriteReportsAndReadBack) {
  LightAreaArray light{};
  for (int i = 0; i < 324; ++i) light[static_cast<std::size_t>(i)] = 0x100 + i;  // only the low byte goes
  ASSERT_TRUE(hwi.setKeyboardLightArea(light));
  const auto out = OutPayloads(*kb);
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0], P({0x00, 0xE1}));
  // 324 bytes go as five chunks of 61 and one of 19 (305 + 19). Byte 3 holds the offset's low
  // byte, so chunk 5 shows 305 & 0xFF = 49. The byte after each chunk is 0.
  for (int c = 0; c < 6; ++c) {
    const int n = c < 5 ? 61 : 19;
    EXPECT_EQ(out[static_cast<std::size_t>(1 + c)][1], 0xE0);
    EXPECT_EQ(out[static_cast<std::size_t>(1 + c)][2], n);
    EXPECT_EQ(out[static_cast<std::size_t>(1 + c)][3], (61 * c) & 0xFF);
    EXPECT_EQ(out[static_cast<std::size_t>(1 + c)][static_cast<std::size_t>(3 + n)], 0);
  }
  Payload end;
  end.fill(0xE6);
  EXPECT_EQ(out[7], end);
  const auto stored = kb->Light();
  // Only low bytes were sent, so entry i holds i & 0xFF.
  for (int i = 0; i < 324; ++i) EXPECT_EQ(stored[static_cast<std::size_t>(i)], i & 0xFF);

  std::array<std::uint8_t, 324> other{};
  other[0] = 7;
  other[323] = 200;
  kb->SetLight(other);
  kb->ClearLog();
  ASSERT_TRUE(hwi.readKeyLightFromDev());
  EXPECT_EQ(OutPayloads(*kb), std::vector<Payload>{P({0x00, 0xE2})});
  LightAreaArray back{};
  ASSERT_TRUE(hwi.getKeyboardLightArea(back));
  EXPECT_EQ(back[0], 7);
  EXPECT_EQ(back[1], 0);
  EXPECT_EQ(back[323], 200);
  // Colour writes and reads post no progress.
  EXPECT_TRUE(sink.Posts().empty());
}

TEST_F(Transfers, TriggerWriteSendsTheFamilysKeysOnly) {
  TriggerValueArray trigger{};
  for (int i = 0; i < 324; ++i) trigger[static_cast<std::size_t>(i)] = i % 40;
  ASSERT_TRUE(hwi.writeKeyTriggerToDev(trigger, 68));
  const auto out = OutPayloads(*kb);
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0], P({0x00, 0xD2}));
  // 68 keys × 3 bytes = 204 = 61 + 61 + 61 + 21.
  const int sizes[] = {61, 61, 61, 21};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(out[static_cast<std::size_t>(1 + c)][1], 0xD4);
    EXPECT_EQ(out[static_cast<std::size_t>(1 + c)][2], sizes[c]);
  }
  Payload end;
  end.fill(0xD1);
  EXPECT_EQ(out[5], end);
  // All 324 are kept in the library, whatever was sent.
  TriggerValueArray back{};
  ASSERT_TRUE(hwi.getKeyTriggerValue(back));
  EXPECT_EQ(back, trigger);

  kb->ClearLog();
  ASSERT_TRUE(hwi.writeKeyTriggerToDev(trigger, 0));
  EXPECT_EQ(OutPayloads(*kb).size(), 2u);
  kb->ClearLog();
  // 0 keys sends only start and end. 1000 is cut to 324 bytes, which takes six chunks; with start
  // and end that makes 8.
  ASSERT_TRUE(hwi.writeKeyTriggerToDev(trigger, 1000));
  EXPECT_EQ(OutPayloads(*kb).size(), 8u);

  std::array<std::uint8_t, 324> values{};
  values[5] = 33;
  kb->SetTrigger(values);
  ASSERT_TRUE(hwi.readKeyTriggerFromDev());
  ASSERT_TRUE(hwi.getKeyTriggerValue(back));
  EXPECT_EQ(back[5], 33);
  EXPECT_EQ(back[6], 0);
}

TEST_F(Transfers, PressCountersAreLittleEndian) {
  std::array<std::uint32_t, 108> counters{};
  counters[0] = 0x01020304;
  counters[107] = 0x7FFFFFFF;
  kb->SetPressCounters(counters);
  PressCounterArray out{};
  ASSERT_TRUE(hwi.getPressCounterFromDev(out));
  EXPECT_EQ(OutPayloads(*kb), std::vector<Payload>{P({0x00, 0xE3})});
  // 0x01020304 comes back intact from four little-endian bytes.
  EXPECT_EQ(out[0], 0x01020304);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[107], 0x7FFFFFFF);
  // A failed read still hands out what was held before.
  kb->SetFault(sim::Fault::NoAnswer);
  PressCounterArray again{};
  EXPECT_FALSE(hwi.getPressCounterFromDev(again));
  // The failed read still fills `again` with the held counters.
  EXPECT_EQ(again, out);
}

// Chunks of every count from 1 to 61 are appended where the last one ended,
// and bytes past the table's end are not stored; the library tells how many
// it took. A count outside 1..61, or a report that did not carry all of its
// chunk's bytes, fails the read, and nothing of that answer is stored.
TEST_F(Transfers, ChunksOfEveryCountTheProtocolAllowsAreTaken) {
  // The counter table is 108 × 4 = 432 bytes. A chunk report is a 3-byte header followed by n
  // bytes.
  kb->SetFault(sim::Fault::NoAnswer);  // only what is scripted arrives
  struct Chunk {
    int n;
    std::size_t length = 64;  // the report's bytes that arrive
  };
  auto answer = [&](const std::vector<Chunk>& chunks, int value) {
    for (const Chunk& c : chunks) {
      std::vector<std::uint8_t> p(64, static_cast<std::uint8_t>(value));
      p[0] = 0x00;
      p[1] = korvane::protocol::kCounterRead;
      p[2] = static_cast<std::uint8_t>(c.n);
      kb->AnswerNextRequest(p, c.length);
    }
    kb->AnswerNextRequest({0x00, korvane::protocol::kCounterEnd});
  };
  auto repeat = [](int n, int times) { return std::vector<Chunk>(static_cast<std::size_t>(times), Chunk{n}); };
  auto join = [](std::vector<Chunk> a, const std::vector<Chunk>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    std::vector<Chunk> chunks;
    bool ok;
    int taken;  // bytes stored from the answer
  };
  const Case cases[] = {
      {"chunks of 61", join(repeat(61, 7), {{5}}), true, 432},
      {"chunks of 60", join(repeat(60, 7), {{12}}), true, 432},
      {"a byte a chunk", repeat(1, 432), true, 432},
      {"fewer bytes", {{4}}, true, 4},
      {"no chunk", {}, true, 0},
      {"one byte short of the table", join(repeat(61, 7), {{4}}), true, 431},
      {"the whole table, then more", join(repeat(61, 7), {{5}, {61}}), true, 432},
      {"a report that carries its chunk exactly", {{61}, {5, 8}}, true, 66},
      {"a count of 0", {{61}, {0}, {61}}, false, 0},
      {"a count of 62", {{61}, {62}}, false, 0},
      {"a count of 255", {{255}}, false, 0},
      {"a cut report", {{61}, {61, 63}, {61}}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PressCounterArray out{};
    // Every case starts from a full table of 5s, so the bytes taken from the answer show as 9.
    answer(join(repeat(61, 7), {{5}}), 5);
    ASSERT_TRUE(hwi.getPressCounterFromDev(out));
    answer(c.chunks, 9);
    EXPECT_EQ(hwi.getPressCounterFromDev(out), c.ok);
    EXPECT_EQ(kb->PendingAnswers(), 0u);
    EXPECT_EQ(hwi.getTableBytesRead(), c.taken);
    for (int i = 0; i < 432; ++i) {
      // Byte i is byte i % 4 of counter i / 4, little-endian: i = 5 is bits 8..15 of counter 1.
      const auto byte = static_cast<std::uint32_t>(out[static_cast<std::size_t>(i / 4)]) >> (8 * (i % 4)) & 0xFF;
      ASSERT_EQ(byte, i < c.taken ? 9u : 5u) << i;
    }
  }
}

// A chunk that arrived short is missing bytes: the read fails, and no byte
// lands at the place of another key.
TEST_F(Transfers, AShortChunkFailsTheReadAndStoresNothingShifted) {
  std::array<std::uint8_t, 324> light{};
  light.fill(5);
  kb->SetLight(light);
  ASSERT_TRUE(hwi.readKeyLightFromDev());
  kb->SetFault(sim::Fault::ShortAnswer);
  // The header announces 61 bytes but only three arrive. The read fails, and every stored byte
  // stays 5.
  kb->SetShortAnswerLength(6);  // 00 E0 3D and three colour bytes
  light.fill(9);
  kb->SetLight(light);
  EXPECT_FALSE(hwi.readKeyLightFromDev());
  LightAreaArray back{};
  ASSERT_TRUE(hwi.getKeyboardLightArea(back));
  LightAreaArray before{};
  before.fill(5);
  EXPECT_EQ(back, before);
}

TEST_F(Transfers, AKeyboardThatNeverEndsCannotHoldAReadForever) {
  // The keyboard keeps repeating its last report. Each read must fail on a report count rather
  // than a wait, so no sleep occurs.
  kb->SetFault(sim::Fault::EndlessAnswer);
  kb->QueueAnswer({0x00, 0xE0, 61, 1});
  EXPECT_FALSE(hwi.readKeyLightFromDev());
  kb->QueueAnswer({0x00, 0xF0, 1, 1, 0, 1, 4});
  EXPECT_FALSE(hwi.readKeyDefinationFromDev(nullptr));
  EXPECT_FALSE(hwi.readKeyTriggerFromDev());
  PressCounterArray out{};
  EXPECT_FALSE(hwi.getPressCounterFromDev(out));
  EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(Transfers, NoAnswerFailsEveryReadAfterOneBoundedWait) {
  kb->SetFault(sim::Fault::NoAnswer);
  EXPECT_FALSE(hwi.readKeyDefinationFromDev(nullptr));
  EXPECT_FALSE(hwi.readKeyLightFromDev());
  EXPECT_FALSE(hwi.readKeyTriggerFromDev());
  // Each read gives up after a single 1000 wait.
  EXPECT_EQ(clock.Sleeps(), (std::vector<std::uint32_t>{1000, 1000, 1000}));
}

// Reports the host took from the keyboard since the log was last cleared.
std::size_t InReports(const sim::SimKeyboard& kb) {
  const auto log = kb.Log();
  return static_cast<std::size_t>(
      std::count_if(log.begin(), log.end(), [](const sim::LoggedReport& r) { return r.direction == sim::Direction::In; }));
}

// A keyboard that talks without records or an end report is given up on as
// the table reads give up, not after the bound of the longest records.
TEST_F(Transfers, AKeyReadWithoutRecordsGivesUpAfterTheTableBound) {
  kb->SetFault(sim::Fault::EndlessAnswer);
  kb->AnswerNextRequest({0x00, korvane::protocol::kLightChunk, 3, 1, 2, 3});
  EXPECT_FALSE(hwi.readKeyDefinationFromDev(nullptr));
  // The drain before the request meets the endless repeats too.
  EXPECT_LE(InReports(*kb), static_cast<std::size_t>(kMaxStaleReports + kMaxTableReadReports));
  EXPECT_GT(InReports(*kb), 0u);
}

TEST_F(Transfers, GarbledAnswersEndEveryReadWithoutHarm) {
  kb->SetFault(sim::Fault::GarbledAnswer);
  kb->SetKeyRecord(1, 1, {P({0x00, 0xF0, 1, 1, 0, 1, 4})});
  char16_t text[64];
  std::fill(std::begin(text), std::end(text), u'#');
  ASSERT_TRUE(hwi.ReadKeyboardVersion(text));
  KeyTrackReply reply{};
  ASSERT_TRUE(hwi.ReadKeyTrack(reply, 5));
  for (int i = 0; i < korvane::kAnswerChars; ++i) {
    EXPECT_LE(text[i], 0xFF) << i;
    EXPECT_LE(reply[static_cast<std::size_t>(i)], 0xFF) << i;
  }

  kb->ClearLog();
  hwi.readKeyDefinationFromDev(TestWindow());
  EXPECT_LE(InReports(*kb), static_cast<std::size_t>(kMaxKeyReadReports));
  // Garbled answers may still post progress, but only for slots below kKeySlotCount.
  for (WPARAM slot : sink.ProgressValues()) EXPECT_LT(slot, static_cast<WPARAM>(korvane::kKeySlotCount));
  // Every table read ends within its bound.
  const std::pair<const char*, bool (*)(CVellHWI&)> reads[] = {
      {"light", [](CVellHWI& h) { return h.readKeyLightFromDev(); }},
      {"trigger", [](CVellHWI& h) { return h.readKeyTriggerFromDev(); }},
      {"counters", [](CVellHWI& h) { PressCounterArray out{}; return h.getPressCounterFromDev(out); }},
  };
  for (const auto& [name, read] : reads) {
    kb->ClearLog();
    read(hwi);
    EXPECT_LE(InReports(*kb), static_cast<std::size_t>(kMaxTableReadReports)) << name;
  }
}

// The table reads, each with the table bytes the library hands out after
// it; the keyboard is given one byte value for the whole table.
struct TableRead {
  const char* name;
  std::uint8_t end;
  int bytesPerKey;
  void (*hold)(sim::SimKeyboard&, std::uint8_t);
  bool (*read)(CVellHWI&, std::vector<std::uint8_t>&);
};

template <typename Array>
std::vector<std::uint8_t> Bytes(const Array& a) {
  return std::vector<std::uint8_t>(a.begin(), a.end());
}

const TableRead kTableReads[] = {
    {"colours", korvane::protocol::kLightEnd, korvane::protocol::kTripleBytes,
     [](sim::SimKeyboard& k, std::uint8_t v) {
       std::array<std::uint8_t, 324> t;
       t.fill(v);
       k.SetLight(t);
     },
     [](CVellHWI& h, std::vector<std::uint8_t>& out) {
       const bool ok = h.readKeyLightFromDev();
       LightAreaArray a{};
       h.getKeyboardLightArea(a);
       out = Bytes(a);
       return ok;
     }},
    {"triggers", korvane::protocol::kTriggerEnd, korvane::protocol::kTripleBytes,
     [](sim::SimKeyboard& k, std::uint8_t v) {
       std::array<std::uint8_t, 324> t;
       t.fill(v);
       k.SetTrigger(t);
     },
     [](CVellHWI& h, std::vector<std::uint8_t>& out) {
       const bool ok = h.readKeyTriggerFromDev();
       TriggerValueArray a{};
       h.getKeyTriggerValue(a);
       out = Bytes(a);
       return ok;
     }},
    {"press counters", korvane::protocol::kCounterEnd, korvane::protocol::kCounterBytesPerKey,
     [](sim::SimKeyboard& k, std::uint8_t v) {
       std::array<std::uint32_t, 108> t;
       // Multiplying by 0x01010101 copies v into all four bytes, so every flattened counter byte
       // equals v.
       t.fill(v * 0x01010101u);
       k.SetPressCounters(t);
     },
     [](CVellHWI& h, std::vector<std::uint8_t>& out) {
       PressCounterArray a{};
       const bool ok = h.getPressCounterFromDev(a);
       out.clear();
       for (int counter : a) {
         const auto value = static_cast<std::uint32_t>(counter);
         // Counters are flattened little-endian, matching the order they arrive in.
         for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
       }
       return ok;
     }},
};

// Every read takes what the protocol allows and tells how many bytes came:
// the whole table, or the model's own keys (3 x 82 and 4 x 82 bytes for the
// 82-key model here), in chunks of any allowed length. A spoilt answer
// fails the read and leaves the library's table as it was.
TEST_F(Transfers, EveryTableReadTakesWhatTheProtocolAllows) {
  const int modelKeys = apptest::ModelKeys(*kb);
  ASSERT_EQ(modelKeys, 82);
  for (const TableRead& t : kTableReads) {
    for (const apptest::TableAnswer& a : apptest::kTableAnswers) {
      SCOPED_TRACE(std::string(t.name) + ", " + a.name);
      kb->SetFault(sim::Fault::None);
      kb->SetTableAnswer({});
      kb->ClearAnswers();
      // A full read of 5s sets the library's state before the scripted answer offers 9s.
      t.hold(*kb, 5);
      std::vector<std::uint8_t> before;
      ASSERT_TRUE(t.read(hwi, before));
      t.hold(*kb, 9);
      a.apply(*kb, t.end);
      const int size = static_cast<int>(before.size());
      // The model's own keys: 3 × 82 = 246 bytes for colours and triggers, 4 × 82 = 328 for
      // counters.
      const int wanted = t.bytesPerKey * modelKeys;
      for (int i = 0; i < a.reads; ++i) {
        std::vector<std::uint8_t> out;
        const bool ok = t.read(hwi, out);
        const int taken = hwi.getTableBytesRead();
        if (a.table == apptest::TableRead::Noise) {
          EXPECT_LT(taken, wanted) << i;
        } else {
          EXPECT_EQ(ok, a.table != apptest::TableRead::Fails) << i;
          EXPECT_EQ(taken, apptest::BytesTaken(a.table, t.bytesPerKey, size, modelKeys)) << i;
          EXPECT_EQ(taken >= wanted, apptest::Accepted(a.table)) << i;
        }
        if (!ok) {
          EXPECT_EQ(taken, 0) << i;
        }
        // The bytes taken are the keyboard's; the rest is as it was.
        std::vector<std::uint8_t> want = before;
        if (a.table == apptest::TableRead::Noise) {
          std::copy_n(out.begin(), taken, want.begin());
        } else {
          std::fill_n(want.begin(), taken, 9);
        }
        EXPECT_EQ(out, want) << i;
        // The next read in the same answer is compared against the state this one left.
        before = out;
      }
    }
  }
}

// A key read takes every whole record up to its end report, skipping what
// is no record; a spoilt answer stores nothing.
TEST_F(Transfers, AKeyReadTakesItsRecordsOnlyWithItsEndReport) {
  kb->SetKeyRecord(1, 5, {P({0x00, 0xF0, 1, 5, 0x00, 0x01, 0x2A})});
  kb->SetKeyRecord(2, 7, {P({0x00, 0xF0, 2, 7, 0x00, 0x01, 0x2B})});
  // Slot (0,1) has no record on the keyboard, so it must keep 4 whatever the answer.
  ASSERT_TRUE(hwi.setKeyConfiguration(0, 1, {0, 1, 4}));  // no record on the keyboard
  for (const apptest::TableAnswer& s : apptest::kTableAnswers) {
    SCOPED_TRACE(s.name);
    kb->SetFault(sim::Fault::None);
    kb->SetTableAnswer({});
    kb->ClearAnswers();
    ASSERT_TRUE(hwi.setKeyConfiguration(0, 5, {0, 1, 0x10}));
    ASSERT_TRUE(hwi.setKeyConfiguration(1, 7, {0, 1, 0x11}));
    s.apply(*kb, korvane::protocol::kKeyEnd);
    for (int i = 0; i < s.reads; ++i) {
      const bool ok = hwi.readKeyDefinationFromDev(nullptr);
      if (s.keys != apptest::KeyRead::Noise) {
        EXPECT_EQ(ok, s.keys != apptest::KeyRead::Fails) << i;
      }
    }
    const bool records = s.keys == apptest::KeyRead::Records;
    int a[4] = {};
    ASSERT_TRUE(hwi.getKeyConfiguration(0, 5, a, 4));
    // Records are stored only for answers that deliver them with their end report; otherwise the
    // values set before each answer remain.
    EXPECT_EQ(a[2], records ? 0x2A : 0x10);
    ASSERT_TRUE(hwi.getKeyConfiguration(1, 7, a, 4));
    EXPECT_EQ(a[2], records ? 0x2B : 0x11);
    ASSERT_TRUE(hwi.getKeyConfiguration(0, 1, a, 4));
    EXPECT_EQ(a[2], 4);
  }
}

TEST_F(Transfers, UnpluggingMidTransferFailsWithoutTheEndReport) {
  LightAreaArray light{};
  // Only start and two chunks get out. The third report is a colour chunk, and no end report
  // follows.
  kb->UnplugAfterReports(3);
  EXPECT_FALSE(hwi.setKeyboardLightArea(light));
  auto out = OutPayloads(*kb);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2][1], 0xE0);

  system.Unplug(kb);
  system.Plug(kb);
  ASSERT_TRUE(hwi.__closeDev());
  ASSERT_TRUE(hwi.__createDev());
  kb->ClearLog();
  kb->UnplugAfterReports(10);
  EXPECT_FALSE(hwi.writeKeyConfigurationToDev(TestWindow(), 82, 2));
  EXPECT_EQ(OutPayloads(*kb).size(), 10u);
  // Start plus nine records; each record sent posts once.
  EXPECT_EQ(sink.ProgressValues().size(), 9u);  // the tenth report was the ninth slot
  EXPECT_FALSE(hwi.readKeyDefinationFromDev(nullptr));
}

TEST_F(Transfers, AWorkerThreadTransfersWhileTheTestWaits) {
  struct Job {
    CVellHWI* hwi;
    bool result = false;
  } job{&hwi};
  platform::Thread worker;
  ASSERT_TRUE(worker.Start(
      [](void* p) -> unsigned {
        auto* j = static_cast<Job*>(p);
        j->result = j->hwi->writeKeyConfigurationToDev(TestWindow(), 108, 2) && j->hwi->readKeyDefinationFromDev(TestWindow());
        return 0;
      },
      &job));
  worker.Join();
  EXPECT_TRUE(job.result);
  // Both the write and the read post one progress value per slot: 216 each.
  EXPECT_EQ(sink.ProgressValues().size(), 216u + 216u);
  // 1 start + 216 records + 1 end for the write, plus 1 read request.
  EXPECT_EQ(kb->OutReports().size(), 219u);
}

}  // namespace
}  // namespace hwitest
