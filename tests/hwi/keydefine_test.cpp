/*
 * Tests how CVellHWI turns a key's definition array into the packets a type-11 keyboard receives,
 * and how it reads them back. Arrays start with a type: 0 is a normal key {0, count, codes}, 1 is
 * continuous {1, parameter, count, codes}, and 2 is a macro {2, play mode, play count, delay flag,
 * value, count, events}. setKeyConfiguration stores into the library's table,
 * writeKeyConfigurationToDev sends every slot, the simulated keyboard keeps the packets per layer
 * and key, and readKeyDefinationFromDev followed by getKeyConfiguration brings them back. The
 * codec tests at the end use the record classes directly, with no device.
 */
#include "hwi/KeyDefine.h"
#include "tests/hwi/hwi_fixture.h"

namespace hwitest {
namespace {

class KeyRecords : public HwiTest {
 protected:
  // Plugs and opens a keyboard of device type 11 before each test.
  void SetUp() override { kb = Open(11); }

  // Stores the array for (layer, key), writes the table and returns the
  // packets the keyboard got for that key.
  std::vector<Payload> Sent(int layer, int key, const std::vector<int>& array) {
    // Layers are 0-based in the library and 1-based on the keyboard, hence layer + 1 below.
    // Clearing the records first leaves only this write's packets; 108 keys on 2 layers cover
    // every slot.
    EXPECT_TRUE(hwi.setKeyConfiguration(layer, key, array));
    kb->ClearKeyRecords();
    EXPECT_TRUE(hwi.writeKeyConfigurationToDev(nullptr, 108, 2));
    return kb->KeyRecord(layer + 1, key);
  }

  std::vector<int> Get(int layer, int key, int capacity = korvane::kKeyConfigArraySize) {
    // Four guard cells of -7 past the capacity catch any write beyond it.
    std::vector<int> out(static_cast<std::size_t>(capacity) + 4, -7);
    hwi.getKeyConfiguration(layer, key, out.data(), capacity);
    // Nothing past the capacity.
    for (std::size_t i = static_cast<std::size_t>(capacity); i < out.size(); ++i) EXPECT_EQ(out[i], -7);
    std::size_t n = static_cast<std::size_t>(capacity);
    while (n > 0 && out[n - 1] == -7) --n;
    out.resize(n);
    return out;
  }

  // Writes, clears the library's table, reads back and returns the array.
  std::vector<int> RoundTrip(int layer, int key, const std::vector<int>& array) {
    Sent(layer, key, array);
    // prepare() clears the library's table, as AnEmptySlotReadsAsEmptyNormal shows, so the array
    // Get returns can only have come from the device.
    EXPECT_TRUE(hwi.prepare());
    EXPECT_TRUE(hwi.readKeyDefinationFromDev(nullptr));
    return Get(layer, key);
  }

  std::shared_ptr<sim::SimKeyboard> kb;
};

TEST_F(KeyRecords, NormalAndContinuousPackets) {
  // Each packet is 00 F0, then layer+1, key, type, then count and codes. {0,1,4} on layer 1, key 2
  // becomes 00 F0 02 02 00 01 04. The continuous parameter 300 travels as the two bytes 01 2C.
  EXPECT_EQ(Sent(0, 1, {0, 0}), std::vector<Payload>{P({0x00, 0xF0, 1, 1, 0x00, 0x00})});
  EXPECT_EQ(Sent(1, 2, {0, 1, 4}), std::vector<Payload>{P({0x00, 0xF0, 2, 2, 0x00, 0x01, 0x04})});
  EXPECT_EQ(Sent(0, 3, {1, 300, 2, 4, 5}),
            std::vector<Payload>{P({0x00, 0xF0, 1, 3, 0x01, 0x01, 0x2C, 0x02, 0x04, 0x05})});
  // Without codes its parameter is not written.
  EXPECT_EQ(Sent(0, 4, {1, 300, 0}), std::vector<Payload>{P({0x00, 0xF0, 1, 4, 0x01})});
  // Codes travel as their low byte.
  EXPECT_EQ(Sent(0, 5, {0, 2, 0x104, 0x1FF}), std::vector<Payload>{P({0x00, 0xF0, 1, 5, 0x00, 0x02, 0x04, 0xFF})});
}

TEST_F(KeyRecords, MacroWithoutDelaysSplitsAt53Bytes) {
  // The macro header in bytes 4..10 is: type 2 + play mode, play count, delay flag, value 0x1234
  // as 12 34, and the data length 00 35 (53). Data starts at byte 11, so 53 one-byte events
  // exactly fill bytes 11..63.
  std::vector<int> a = {2, 0, 3, 0, 0x1234, 53};
  for (int i = 0; i < 53; ++i) a.push_back(i + 1);
  auto one = Sent(0, 7, a);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(std::vector<int>(one[0].begin(), one[0].begin() + 11),
            (std::vector<int>{0x00, 0xF0, 1, 7, 2, 3, 0, 0x12, 0x34, 0x00, 53}));
  EXPECT_EQ(one[0][11], 1);
  EXPECT_EQ(one[0][63], 53);

  // With 54 events, the second packet repeats the 11-byte header and carries event 54 at byte 11,
  // followed by zeros.
  a[5] = 54;
  a.push_back(54);
  auto two = Sent(0, 7, a);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(std::vector<int>(two[1].begin(), two[1].begin() + 11),
            (std::vector<int>{0x00, 0xF0, 1, 7, 2, 3, 0, 0x12, 0x34, 0x00, 54}));
  EXPECT_EQ(two[1][11], 54);
  EXPECT_EQ(two[1][12], 0);
}

TEST_F(KeyRecords, MacroWithDelaysCarriesFourBytesPerEvent) {
  // With delays each event takes 4 bytes (code, C8, delay high, delay low), so the 14 events give
  // length 56 (0x38). Bytes 11..63 hold 53 of those, and the last event's remaining three bytes
  // open packet two. Only the low 16 bits of 70000 are sent.
  std::vector<int> a = {2, 1, 300, 1, 0, 14};
  for (int j = 0; j < 14; ++j) {
    a.push_back(10 + j);
    a.push_back(j == 13 ? 70000 : 100 * (j + 1));
  }
  auto packets = Sent(1, 9, a);
  ASSERT_EQ(packets.size(), 2u);
  const Payload& p = packets[0];
  // Play mode 1 is type 3; play count 300 goes as its low byte.
  EXPECT_EQ(std::vector<int>(p.begin(), p.begin() + 11),
            (std::vector<int>{0x00, 0xF0, 2, 9, 3, 0x2C, 1, 0, 0, 0x00, 0x38}));
  EXPECT_EQ(std::vector<int>(p.begin() + 11, p.begin() + 19), (std::vector<int>{10, 0xC8, 0, 100, 11, 0xC8, 0, 200}));
  // The last event's four bytes straddle the two packets.
  EXPECT_EQ(p[63], 23);
  EXPECT_EQ(std::vector<int>(packets[1].begin() + 11, packets[1].begin() + 15),
            (std::vector<int>{0xC8, (70000 >> 8) & 0xFF, 70000 & 0xFF, 0}));

  // Read back: 14 events, 13 delays, the last one left out of the array.
  auto back = RoundTrip(1, 9, a);
  // 6 header ints + 14 codes + 13 delays = 33. The play count comes back as 44, the low byte of
  // 300.
  ASSERT_EQ(back.size(), 33u);
  EXPECT_EQ(std::vector<int>(back.begin(), back.begin() + 6), (std::vector<int>{2, 1, 44, 1, 0, 14}));
  for (int j = 0; j < 14; ++j) EXPECT_EQ(back[static_cast<std::size_t>(6 + 2 * j)], 10 + j);
  for (int j = 0; j < 13; ++j) EXPECT_EQ(back[static_cast<std::size_t>(7 + 2 * j)], 100 * (j + 1));
}

// Play mode 2 gives type byte 4. Twenty delayed events make 80 data bytes, more than the 53 one
// packet holds, so two reports are needed.
TEST_F(KeyRecords, TwentyDelayedEventsTakeTwoReports) {
  std::vector<int> a = {2, 2, 0, 1, 0, 20};
  for (int j = 0; j < 20; ++j) {
    a.push_back(4);
    a.push_back(30);
  }
  auto packets = Sent(0, 1, a);
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0][4], 4);  // play mode 2
  EXPECT_EQ(packets[0][10], 80);
}

TEST_F(KeyRecords, RoundTripsOfEveryKind) {
  const std::vector<std::vector<int>> arrays = {
      {0, 0},
      {0, 1, 4},
      {0, 3, 224 - 3, 5, 6},
      {1, 250, 2, 4, 5},
      {2, 0, 3, 0, 40, 3, 4, 5, 6},
      {2, 2, 0, 1, 0, 2, 4, 50, 4},  // the last delay is not kept
  };
  for (const auto& a : arrays) {
    // Each array must survive write, clear and read unchanged, including the code 221 and a macro
    // that already ends at its last code.
    EXPECT_EQ(RoundTrip(0, 20, a), a);
  }
}

TEST_F(KeyRecords, CountsBeyondARecordAreCut) {
  std::vector<int> normal = {0, 60};
  for (int i = 0; i < 60; ++i) normal.push_back(i);
  auto packets = Sent(0, 1, normal);
  ASSERT_EQ(packets.size(), 1u);
  // A normal record fits 64 - 6 = 58 codes, so the count byte reads 58 and byte 63 holds code 57.
  // The library keeps the cut array too: 2 + 58 = 60 ints.
  EXPECT_EQ(packets[0][5], 58);
  EXPECT_EQ(packets[0][63], 57);
  EXPECT_EQ(Get(0, 1).size(), 60u);

  std::vector<int> continuous = {1, 10, 57};
  for (int i = 0; i < 57; ++i) continuous.push_back(i);
  packets = Sent(0, 2, continuous);
  // The continuous header is 8 bytes, leaving 56 codes, the last being code 55 at byte 63.
  EXPECT_EQ(packets[0][7], 56);
  EXPECT_EQ(packets[0][63], 55);
}

TEST_F(KeyRecords, ArraysShorterThanTheirCountAreReadOnlyToTheirEnd) {
  const int a[] = {0, 50, 4, 5, 99, 99};
  // Only four ints are read, so the count of 50 becomes the two codes present.
  ASSERT_TRUE(hwi.setKeyConfiguration(0, 1, a, 4));  // the 99s are beyond the length
  EXPECT_EQ(Get(0, 1), (std::vector<int>{0, 2, 4, 5}));
  // A delayed macro whose array ends with its last code gets a 0 delay.
  const int m[] = {2, 0, 1, 1, 0, 2, 4, 30, 5, 99};
  ASSERT_TRUE(hwi.setKeyConfiguration(0, 2, m, 9));
  EXPECT_EQ(Get(0, 2), (std::vector<int>{2, 0, 1, 1, 0, 2, 4, 30, 5}));
  const int shortMacro[] = {2, 0, 1, 1, 0, 5, 4, 30};
  ASSERT_TRUE(hwi.setKeyConfiguration(0, 3, shortMacro, 8));
  // The count of 5 is cut to the one whole event {4, 30}; as the last event, its delay is dropped.
  EXPECT_EQ(Get(0, 3), (std::vector<int>{2, 0, 1, 1, 0, 1, 4}));
}

TEST_F(KeyRecords, BadArraysAndSlotsChangeNothing) {
  ASSERT_TRUE(hwi.setKeyConfiguration(0, 1, {0, 1, 4}));
  const std::vector<std::vector<int>> bad = {
      {3, 1, 4}, {-1}, {0, -1}, {1, 5, -2}, {2, 3, 0, 0, 0, 1, 4}, {2, -1, 0, 0, 0, 1, 4}, {2, 0, 0, 0, 0, -5}, {2, 0, 0}, {0},
  };
  for (const auto& a : bad) EXPECT_FALSE(hwi.setKeyConfiguration(0, 1, a)) << a[0];
  EXPECT_FALSE(hwi.setKeyConfiguration(0, 1, nullptr, 3));
  EXPECT_EQ(Get(0, 1), (std::vector<int>{0, 1, 4}));

  const int one[] = {0, 1, 4};
  // Valid slots are layers 0..1 and keys 1..108. A failed get leaves the output buffer untouched.
  EXPECT_FALSE(hwi.setKeyConfiguration(2, 1, one, 3));
  EXPECT_FALSE(hwi.setKeyConfiguration(-1, 1, one, 3));
  EXPECT_FALSE(hwi.setKeyConfiguration(0, 0, one, 3));
  EXPECT_FALSE(hwi.setKeyConfiguration(0, 109, one, 3));
  int out[4] = {-7, -7, -7, -7};
  EXPECT_FALSE(hwi.getKeyConfiguration(0, 109, out, 4));
  EXPECT_FALSE(hwi.getKeyConfiguration(2, 1, out, 4));
  EXPECT_EQ(out[0], -7);
}

TEST_F(KeyRecords, AMacroWithAnUnknownDelayFlagKeepsZeroEvents) {
  // Delay flag 2 is accepted. The packet still counts two 4-byte events (length 8), but their code
  // and delay bytes go as 0, and the array read back ends at the count.
  auto packets = Sent(0, 6, {2, 0, 1, 2, 7, 2, 4, 5});
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(std::vector<int>(packets[0].begin() + 4, packets[0].begin() + 19),
            (std::vector<int>{2, 1, 2, 0, 7, 0, 8, 0, 0xC8, 0, 0, 0, 0xC8, 0, 0}));
  EXPECT_EQ(Get(0, 6), (std::vector<int>{2, 0, 1, 2, 7, 2}));
}

TEST_F(KeyRecords, AnEmptySlotReadsAsEmptyNormal) {
  // Slot 108 on layer 1 starts as {0,0}, and prepare() returns it to that after a set.
  EXPECT_EQ(Get(1, 108), (std::vector<int>{0, 0}));
  ASSERT_TRUE(hwi.setKeyConfiguration(1, 108, {0, 1, 4}));
  ASSERT_TRUE(hwi.prepare());
  EXPECT_EQ(Get(1, 108), (std::vector<int>{0, 0}));
}

TEST_F(KeyRecords, GetNeverWritesPastItsCapacity) {
  std::vector<int> a = {2, 0, 1, 1, 0, 10};
  for (int j = 0; j < 10; ++j) {
    a.push_back(j + 1);
    a.push_back(5);
  }
  ASSERT_TRUE(hwi.setKeyConfiguration(0, 1, a));
  std::vector<int> out(12, -7);
  // Ten delayed events would need 6 + 20 - 1 = 25 ints. Capacity 10 holds 9 ints,
  // {2,0,1,1,0,2,1,5,2}: two events, the last without its delay. The result is false because the
  // definition was cut.
  EXPECT_FALSE(hwi.getKeyConfiguration(0, 1, out.data(), 10));
  // Cut to the events that fit, still a consistent definition.
  EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 10), (std::vector<int>{2, 0, 1, 1, 0, 2, 1, 5, 2, -7}));
  EXPECT_EQ(out[10], -7);
  EXPECT_FALSE(hwi.getKeyConfiguration(0, 1, out.data(), 1));
  ASSERT_TRUE(hwi.setKeyConfiguration(0, 2, {0, 3, 7, 8, 9}));
  // {0,3,7,8,9} needs 5 ints; capacity 4 cuts it to count 2, and capacity 5 takes it whole.
  EXPECT_FALSE(hwi.getKeyConfiguration(0, 2, out.data(), 4));
  EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 4), (std::vector<int>{0, 2, 7, 8}));
  EXPECT_TRUE(hwi.getKeyConfiguration(0, 2, out.data(), 5));
}

TEST_F(KeyRecords, MacrosBeyondTheLengthFieldAreCutToFit) {
  std::vector<int> plain = {2, 0, 1, 0, 0, 70000};
  plain.resize(6 + 70000, 4);
  auto packets = Sent(0, 1, plain);
  // A 70000-event plain macro is cut to the 16-bit length 65535 (FF FF), sent 53 bytes per packet,
  // so ceil(65535 / 53) packets.
  ASSERT_EQ(packets.size(), (65535u + 52) / 53);
  EXPECT_EQ(packets[0][9], 0xFF);
  EXPECT_EQ(packets[0][10], 0xFF);

  std::vector<int> delayed = {2, 0, 1, 1, 0, 20000};
  delayed.resize(6 + 2 * 20000, 4);
  packets = Sent(0, 2, delayed);
  // Delayed events take 4 bytes each, so the length is cut to the largest multiple of 4 that fits:
  // 16383 events, 65532 bytes.
  EXPECT_EQ(packets[0][9] * 256 + packets[0][10], 4 * 16383);
}

// The record codec on its own: sizes asked with a null block.
TEST(KeyDefineCodec, SizeQueries) {
  CNormalKeyDefine normal(1, 1);
  int size = -1, header = -1;
  // A null block only reports sizes: 64 for one packet, with headers of 6 (normal) and 8
  // (continuous). A macro with no events reports size 0 and leaves the header untouched.
  EXPECT_FALSE(normal.Encode(nullptr, 64, &size, &header));
  EXPECT_EQ(size, 64);
  EXPECT_EQ(header, 6);
  CContinousKeyDefine cont(1, 1);
  EXPECT_FALSE(cont.Encode(nullptr, 64, &size, &header));
  EXPECT_EQ(header, 8);
  CMacroKeyDefine macro(1, 1);
  header = -1;
  EXPECT_FALSE(macro.Encode(nullptr, 64, &size, &header));
  EXPECT_EQ(size, 0);
  EXPECT_EQ(header, -1);
  macro.SetEventCount(54);
  EXPECT_FALSE(macro.Encode(nullptr, 64, &size, nullptr));
  // 54 plain events, or 14 delayed events (56 bytes), exceed 53, so two packets are needed: 128.
  EXPECT_EQ(size, 128);
  macro.m_bRecordDelay = 1;
  macro.SetEventCount(14);
  EXPECT_FALSE(macro.Encode(nullptr, 64, &size, nullptr));
  EXPECT_EQ(size, 128);
  // A block too small for the record is not written.
  std::uint8_t block[64] = {};
  size = 64;
  EXPECT_FALSE(macro.Encode(block, 64, &size, nullptr));
}

TEST(KeyDefineCodec, DecodingStaysInsideThePackets) {
  Payload p = P({0x00, 0xF0, 1, 1, 0x00, 0xFF});
  CNormalKeyDefine normal(1, 1);
  // A count of 0xFF is cut to what the packet holds: 58 normal codes or 56 continuous.
  EXPECT_TRUE(normal.Decode(p.data(), 64, 64));
  EXPECT_EQ(normal.m_nCount, 58);
  CContinousKeyDefine cont(1, 1);
  p[7] = 0xFF;
  EXPECT_TRUE(cont.Decode(p.data(), 64, 64));
  EXPECT_EQ(cont.m_nCount, 56);
  // A macro claiming 65535 data bytes in one packet keeps the 53 it has.
  Payload m = P({0x00, 0xF0, 1, 1, 2, 1, 0, 0, 0, 0xFF, 0xFF});
  CMacroKeyDefine macro(1, 1);
  EXPECT_TRUE(macro.Decode(m.data(), 64, 64));
  EXPECT_EQ(macro.m_nCount, 53);
  // With delays, 53 bytes round up to 14 events (13 whole ones plus a partial one), and a zero
  // length still yields one event.
  m[6] = 1;  // with delays: 14 events from 53 bytes
  EXPECT_TRUE(macro.Decode(m.data(), 64, 64));
  EXPECT_EQ(macro.m_nCount, 14);
  m[9] = 0;
  m[10] = 0;  // length 0 with delays still names one event
  EXPECT_TRUE(macro.Decode(m.data(), 64, 64));
  EXPECT_EQ(macro.m_nCount, 1);
  // With the third argument at 63 instead of 64, the same packet no longer decodes.
  EXPECT_FALSE(macro.Decode(m.data(), 64, 63));
}

}  // namespace
}  // namespace hwitest
