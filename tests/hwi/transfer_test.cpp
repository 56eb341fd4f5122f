#include <algorithm>
#include <string>
#include <utility>

#include "hwi/Vell.h"
#include "platform/core/thread.h"
#include "tests/app/spoilt_answers.h"
#include "tests/hwi/hwi_fixture.h"

namespace hwitest {
namespace {

class Transfers : public HwiTest {
 protected:
  void SetUp() override { kb = Open(1); }
  std::shared_ptr<sim::SimKeyboard> kb;
};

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
  ASSERT_EQ(out.size(), 166u);
  EXPECT_EQ(out.front(), P({0x00, 0xF1}));
  EXPECT_EQ(out.back(), Filled(0x00, 0xF6));
  std::vector<WPARAM> expected;
  std::size_t i = 1;
  for (int layer = 1; layer <= 2; ++layer) {
    for (int key = 1; key <= 82; ++key, ++i) {
      EXPECT_EQ(out[i], P({0x00, 0xF0, layer, key, 0x00, 0x00}));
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
  EXPECT_EQ(sink.ProgressValues(), std::vector<WPARAM>{112});
  int a[4] = {};
  ASSERT_TRUE(hwi.getKeyConfiguration(1, 5, a, 4));
  EXPECT_EQ(std::vector<int>(a, a + 3), (std::vector<int>{0, 1, 0x2A}));
  ASSERT_TRUE(hwi.getKeyConfiguration(0, 1, a, 4));
  EXPECT_EQ(std::vector<int>(a, a + 3), (std::vector<int>{0, 1, 4}));
}

// Reports that are no record of the keyboard's table are skipped, nothing is
// stored for them, and the read that met them is not whole.
TEST_F(Transfers, KeyReadEndsOnTheFirstByteAndSkipsOtherReports) {
  kb->SetFault(sim::Fault::NoAnswer);  // only what is scripted below arrives
  ASSERT_TRUE(hwi.setKeyConfiguration(0, 1, {0, 1, 4}));
  struct Case {
    const char* name;
    std::vector<std::uint8_t> report;
  };
  const Case others[] = {
      {"the write's end form", {0x00, 0xF6, 0xF6, 0xF6}},
      {"layer 3", {0x00, 0xF0, 3, 1, 0, 1, 9}},
      {"key 0", {0x00, 0xF0, 1, 0, 0, 1, 9}},
      {"key 109", {0x00, 0xF0, 1, 109, 0, 1, 9}},
      {"type 5", {0x00, 0xF0, 1, 1, 5, 1, 9}},
      {"another table's chunk", {0x00, 0xE0, 1, 1, 0, 1, 9}},
  };
  for (const Case& c : others) {
    kb->AnswerNextRequest(c.report);
    kb->AnswerNextRequest({0x00, 0xF0, 1, 2, 0, 1, 9});  // a good record after it: not taken
    kb->AnswerNextRequest({0xF6});
    EXPECT_FALSE(hwi.readKeyDefinationFromDev(TestWindow())) << c.name;
    EXPECT_EQ(kb->PendingAnswers(), 0u) << c.name << ": read up to the end report";
  }
  kb->AnswerNextRequest({0xF6, 0xF0, 1, 2, 0, 1, 9});  // the end, whatever follows
  EXPECT_TRUE(hwi.readKeyDefinationFromDev(TestWindow()));
  EXPECT_TRUE(sink.Posts().empty());
  int a[4] = {};
  ASSERT_TRUE(hwi.getKeyConfiguration(0, 1, a, 4));
  EXPECT_EQ(std::vector<int>(a, a + 3), (std::vector<int>{0, 1, 4}));
  ASSERT_TRUE(hwi.getKeyConfiguration(0, 2, a, 4));
  EXPECT_EQ(std::vector<int>(a, a + 2), (std::vector<int>{0, 0}));
  EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(Transfers, AMacroRecordReadsItsContinuationReports) {
  // 80 data bytes: two packets; the second is taken whatever its tag.
  Payload first = P({0x00, 0xF0, 1, 3, 2, 1, 0, 0, 10, 0, 80});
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
  EXPECT_EQ(a[6 + 53], 99);
}

TEST_F(Transfers, AMissingContinuationFailsAndEmptiesTheSlot) {
  ASSERT_TRUE(hwi.setKeyConfiguration(0, 3, {0, 1, 4}));
  kb->SetFault(sim::Fault::NoAnswer);
  Payload first = P({0x00, 0xF0, 1, 3, 2, 1, 0, 0, 10, 0, 80});
  kb->AnswerNextRequest(std::vector<std::uint8_t>(first.begin(), first.end()));
  EXPECT_FALSE(hwi.readKeyDefinationFromDev(nullptr));
  int a[4] = {};
  ASSERT_TRUE(hwi.getKeyConfiguration(0, 3, a, 4));
  EXPECT_EQ(std::vector<int>(a, a + 2), (std::vector<int>{0, 0}));
  EXPECT_EQ(clock.Sleeps(), std::vector<std::uint32_t>{1000});
}

TEST_F(Transfers, ColourWriteReportsAndReadBack) {
  LightAreaArray light{};
  for (int i = 0; i < 324; ++i) light[static_cast<std::size_t>(i)] = 0x100 + i;  // only the low byte goes
  ASSERT_TRUE(hwi.setKeyboardLightArea(light));
  const auto out = OutPayloads(*kb);
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0], P({0x00, 0xE1}));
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
  EXPECT_TRUE(sink.Posts().empty());
}

TEST_F(Transfers, TriggerWriteSendsTheFamilysKeysOnly) {
  TriggerValueArray trigger{};
  for (int i = 0; i < 324; ++i) trigger[static_cast<std::size_t>(i)] = i % 40;
  ASSERT_TRUE(hwi.writeKeyTriggerToDev(trigger, 68));
  const auto out = OutPayloads(*kb);
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0], P({0x00, 0xD2}));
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
  EXPECT_EQ(out[0], 0x01020304);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[107], 0x7FFFFFFF);
  // A failed read still hands out what was held before.
  kb->SetFault(sim::Fault::NoAnswer);
  PressCounterArray again{};
  EXPECT_FALSE(hwi.getPressCounterFromDev(again));
  EXPECT_EQ(again, out);
}

// The keyboard cuts a table as the host does: 61 bytes a chunk, the last one
// the rest. A chunk of another length fails the read; nothing from it or
// after it is stored, and the chunks before it stay as they came.
TEST_F(Transfers, ChunksAreBoundedByTheReportAndTheTable) {
  kb->SetFault(sim::Fault::NoAnswer);  // only what is scripted arrives
  const std::vector<int> whole = {61, 61, 61, 61, 61, 61, 61, 5};
  auto answer = [&](const std::vector<int>& sizes, int value) {
    for (int n : sizes) {
      std::vector<std::uint8_t> p(64, static_cast<std::uint8_t>(value));
      p[0] = 0x00;
      p[1] = 0xE3;
      p[2] = static_cast<std::uint8_t>(n);
      kb->AnswerNextRequest(p);
    }
    kb->AnswerNextRequest({0x00, 0xE6});
  };
  struct Case {
    const char* name;
    std::vector<int> sizes;
    int stored;  // the bytes of the good chunks ahead of the bad one
  };
  const Case cases[] = {
      {"claims more than a report carries", {255, 255, 255, 255, 255, 255, 255, 255, 255}, 0},
      {"fewer bytes", {4}, 0},
      {"shorter chunks", {60, 60, 60, 60, 60, 60, 60, 12}, 0},
      {"the last chunk cut", {61, 61, 61, 61, 61, 61, 61, 4}, 427},
      {"whole table, then more", {61, 61, 61, 61, 61, 61, 61, 5, 1}, 432},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PressCounterArray out{};
    answer(whole, 5);
    ASSERT_TRUE(hwi.getPressCounterFromDev(out));
    answer(c.sizes, 9);
    EXPECT_FALSE(hwi.getPressCounterFromDev(out));
    for (int i = 0; i < 432; ++i) {
      const auto byte = static_cast<std::uint32_t>(out[static_cast<std::size_t>(i / 4)]) >> (8 * (i % 4)) & 0xFF;
      ASSERT_EQ(byte, i < c.stored ? 9u : 5u) << i;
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

// The tables a read brings whole, each with what the library hands out
// after it; the keyboard is given one byte value for the whole table.
struct TableRead {
  const char* name;
  std::uint8_t end;
  void (*hold)(sim::SimKeyboard&, std::uint8_t);
  bool (*read)(CVellHWI&, std::vector<int>&);
};

template <typename Array>
std::vector<int> Ints(const Array& a) {
  return std::vector<int>(a.begin(), a.end());
}

const TableRead kTableReads[] = {
    {"colours", korvane::protocol::kLightEnd,
     [](sim::SimKeyboard& k, std::uint8_t v) {
       std::array<std::uint8_t, 324> t;
       t.fill(v);
       k.SetLight(t);
     },
     [](CVellHWI& h, std::vector<int>& out) {
       const bool ok = h.readKeyLightFromDev();
       LightAreaArray a{};
       h.getKeyboardLightArea(a);
       out = Ints(a);
       return ok;
     }},
    {"triggers", korvane::protocol::kTriggerEnd,
     [](sim::SimKeyboard& k, std::uint8_t v) {
       std::array<std::uint8_t, 324> t;
       t.fill(v);
       k.SetTrigger(t);
     },
     [](CVellHWI& h, std::vector<int>& out) {
       const bool ok = h.readKeyTriggerFromDev();
       TriggerValueArray a{};
       h.getKeyTriggerValue(a);
       out = Ints(a);
       return ok;
     }},
    {"press counters", korvane::protocol::kCounterEnd,
     [](sim::SimKeyboard& k, std::uint8_t v) {
       std::array<std::uint32_t, 108> t;
       t.fill(v * 0x01010101u);
       k.SetPressCounters(t);
     },
     [](CVellHWI& h, std::vector<int>& out) {
       PressCounterArray a{};
       const bool ok = h.getPressCounterFromDev(a);
       out = Ints(a);
       return ok;
     }},
};

TEST_F(Transfers, ATableReadIsGoodOnlyWhenTheWholeTableArrived) {
  for (const TableRead& t : kTableReads) {
    for (const apptest::SpoiltAnswer& s : apptest::kSpoiltAnswers) {
      SCOPED_TRACE(std::string(t.name) + ", " + s.name);
      kb->SetFault(sim::Fault::None);
      kb->ClearAnswers();
      t.hold(*kb, 5);
      std::vector<int> before;
      ASSERT_TRUE(t.read(hwi, before));
      t.hold(*kb, 9);
      s.apply(*kb, t.end);
      std::vector<int> out;
      for (int i = 0; i < s.reads; ++i) EXPECT_EQ(t.read(hwi, out), s.whole) << i;
      kb->SetFault(sim::Fault::None);
      kb->ClearAnswers();
      std::vector<int> held;
      ASSERT_TRUE(t.read(hwi, held));
      ASSERT_NE(held, before);
      // Whole: the keyboard's table; otherwise what the library held before.
      EXPECT_EQ(out, s.whole ? held : before);
    }
  }
}

TEST_F(Transfers, AKeyReadIsGoodOnlyWhenEveryReportWasAWholeRecord) {
  kb->SetKeyRecord(1, 5, {P({0x00, 0xF0, 1, 5, 0x00, 0x01, 0x2A})});
  kb->SetKeyRecord(2, 7, {P({0x00, 0xF0, 2, 7, 0x00, 0x01, 0x2B})});
  ASSERT_TRUE(hwi.setKeyConfiguration(0, 1, {0, 1, 4}));  // no record on the keyboard
  for (const apptest::SpoiltAnswer& s : apptest::kSpoiltAnswers) {
    SCOPED_TRACE(s.name);
    kb->SetFault(sim::Fault::None);
    kb->ClearAnswers();
    ASSERT_TRUE(hwi.setKeyConfiguration(0, 5, {0, 1, 0x10}));
    ASSERT_TRUE(hwi.setKeyConfiguration(1, 7, {0, 1, 0x11}));
    s.apply(*kb, korvane::protocol::kKeyEnd);
    for (int i = 0; i < s.reads; ++i) {
      const bool whole = hwi.readKeyDefinationFromDev(nullptr);
      if (s.keyReadTellsIt) {
        EXPECT_EQ(whole, s.whole) << i;
      }
    }
    // A spoilt answer stores nothing, whatever the read says; a whole one
    // brings the keyboard's records.
    int a[4] = {};
    ASSERT_TRUE(hwi.getKeyConfiguration(0, 5, a, 4));
    EXPECT_EQ(a[2], s.whole ? 0x2A : 0x10);
    ASSERT_TRUE(hwi.getKeyConfiguration(1, 7, a, 4));
    EXPECT_EQ(a[2], s.whole ? 0x2B : 0x11);
    ASSERT_TRUE(hwi.getKeyConfiguration(0, 1, a, 4));
    EXPECT_EQ(a[2], 4);
  }
}

TEST_F(Transfers, UnpluggingMidTransferFailsWithoutTheEndReport) {
  LightAreaArray light{};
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
  EXPECT_EQ(sink.ProgressValues().size(), 216u + 216u);
  EXPECT_EQ(kb->OutReports().size(), 219u);
}

}  // namespace
}  // namespace hwitest
