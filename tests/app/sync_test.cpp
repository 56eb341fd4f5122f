// Carrying assignments, colours, trigger values and press counters between
// the application data and the simulated keyboard.
#include <array>
#include <string>

#include "tests/app/app_fixture.h"

namespace {

using apptest::AppDataTest;

// Builds the list the tests compare against in order: each text goes in through SetItemText with
// the same index 1 << 20, and the expected arrays and read-backs below list the items in the order
// given here.
CItemList List(std::initializer_list<std::u16string> items) {
  CItemList list;
  for (const auto& text : items) list.SetItemText(1 << 20, text);
  return list;
}

// Sets all three parallel entries of one key slot, so a slot assigned twice keeps only the last
// call; the list defaults to empty for kinds that carry only a code.
void Assign(int key, int layer, int mode, int code, const CItemList& list = CItemList()) {
  const auto slot = static_cast<std::size_t>(KeySlot(key, layer));
  theAppData.m_nMode[slot] = mode;
  theAppData.m_nHWCode[slot] = code;
  theAppData.m_listComboKey[slot] = list;
}

// Readers of the same slot that KeySlot gives Assign, for checking what a read stored.
const CItemList& ListOf(int key, int layer) { return theAppData.m_listComboKey[static_cast<std::size_t>(KeySlot(key, layer))]; }
int ModeOf(int key, int layer) { return theAppData.m_nMode[static_cast<std::size_t>(KeySlot(key, layer))]; }
int CodeOf(int key, int layer) { return theAppData.m_nHWCode[static_cast<std::size_t>(KeySlot(key, layer))]; }

class SyncTest : public AppDataTest {
 protected:
  // Writes every assignment and reads it back from the keyboard.
  void RoundTrip() {
    // The 82 is the key count the write covers, as KeyCountOfDeviceType gives it in
    // KeysBeyondTheFamilyAreNotSent; keys past that count are not sent.
    ASSERT_TRUE(theAppData.WriteKeysToDevice(nullptr, 82));
    ASSERT_TRUE(theAppData.ReadKeysFromDevice(nullptr));
  }
};

TEST_F(SyncTest, ArraysOfEveryKind) {
  Open();
  const int a = Code(u"A");
  const int b = Code(u"B");
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  const std::u16string A = Name(a);

  // Four items make two event and delay pairs, so the count before them is 2; both events carry
  // code a, since the Down and UP words leave only the key's code, each followed by its 50.
  CItemList recorded = List({A + u" Down", u"<50 ms>", A + u" UP", u"<50 ms>"});
  recorded.m_nCycles = 3;
  // The first element picks the kind: 2 for a macro, 1 for an emulation and 0 for the rest, as the
  // arrays below show; the macro's flag for automatic intervals follows it, and its shared delay
  // sits just before the count.
  EXPECT_EQ(theAppData.BuildKeyConfigArray(KEYMODE_MACRO, 0, recorded), (KeyConfigArray{2, 0, 3, 1, 0, 2, a, 50, a, 50}));

  // A list ending on an event: one more element, the last event's delay 0.
  CItemList odd = List({A, u"<30 ms>", Name(b), u"<30 ms>", A});
  EXPECT_EQ(theAppData.BuildKeyConfigArray(KEYMODE_MACRO, 0, odd),
            (KeyConfigArray{2, 0, 1, 1, 0, 3, a, 30, b, 30, a, 0}));

  CItemList automatic = List({A, Name(b)});
  automatic.m_bIsAutoInterval = true;
  automatic.m_nDelay = 40;
  automatic.m_nPlayMode = 1;
  automatic.m_nCycles = 5;
  // With automatic intervals the items carry no delays: the shared 40 goes in the header and the
  // two codes follow the count unpaired; with play mode 1 and 5 cycles, the two header values
  // after the flag come out 0.
  EXPECT_EQ(theAppData.BuildKeyConfigArray(KEYMODE_MACRO, 0, automatic), (KeyConfigArray{2, 1, 0, 0, 40, 2, a, b}));

  CItemList emulation = List({A, Name(b)});
  emulation.m_nDelay = 250;
  // An emulation has no flag: 1, then its delay 250, then the count and the codes.
  EXPECT_EQ(theAppData.BuildKeyConfigArray(KEYMODE_EMULATE, 0, emulation), (KeyConfigArray{1, 250, 2, a, b}));
  EXPECT_EQ(theAppData.BuildKeyConfigArray(KEYMODE_COMBO, 0, List({A, Name(b)})), (KeyConfigArray{0, 2, a, b}));
  // A single key ignores the list and sends its code as a one-entry combination.
  EXPECT_EQ(theAppData.BuildKeyConfigArray(KEYMODE_SINGLE, a, {}), (KeyConfigArray{0, 1, a}));
  // Mouse code 199 goes out as two codes 130, the same array that a two-item combination of 130
  // makes.
  EXPECT_EQ(theAppData.BuildKeyConfigArray(KEYMODE_MOUSE, 199, {}), (KeyConfigArray{0, 2, 130, 130}));
}

TEST_F(SyncTest, AssignmentsReadBackByTheirKind) {
  Open();
  const int a = Code(u"A");
  const std::u16string A = Name(a);
  const std::u16string B = Name(Code(u"B"));

  // Key 1: mode 0 on the base layer keeps its code and list; a one-key
  // combination on the Fn layer reads back as a single key.
  Assign(1, 0, KEYMODE_NONE, 77, List({u"kept"}));
  Assign(1, 1, KEYMODE_COMBO, 0, List({A}));
  Assign(2, 0, KEYMODE_MOUSE, 199);                          // double click
  Assign(2, 1, KEYMODE_COMBO, 0, List({Name(130), Name(130)}));  // two left clicks
  // Keys 3 and 4 hold codes whose kind the read decides: mouse 198 comes back single and single
  // 207 comes back as a function, while 204 and 215 stay single.
  Assign(3, 0, KEYMODE_MOUSE, 198);
  Assign(3, 1, KEYMODE_SINGLE, 207);
  Assign(4, 0, KEYMODE_SINGLE, 204);
  Assign(4, 1, KEYMODE_SINGLE, 215);
  // Same recorded list as in ArraysOfEveryKind, so key 5's base layer goes out as {2, 0, 3, 1, 0,
  // 2, a, 50, a, 50}.
  CItemList recorded = List({A + u" Down", u"<50 ms>", A + u" UP", u"<50 ms>"});
  recorded.m_nCycles = 3;
  Assign(5, 0, KEYMODE_MACRO, 0, recorded);
  CItemList looped = List({A, B});
  looped.m_nPlayMode = 2;
  looped.m_nCycles = 9;
  looped.m_bIsAutoInterval = true;
  looped.m_nDelay = 20;
  // Play mode 2 with 9 cycles checks that the count is dropped on the way and read back as 0.
  Assign(5, 1, KEYMODE_MACRO, 0, looped);
  CItemList emulation = List({A, B});
  emulation.m_nDelay = 250;
  Assign(6, 0, KEYMODE_EMULATE, 0, emulation);
  Assign(6, 1, KEYMODE_COMBO, 0, List({A, B}));
  Assign(7, 0, KEYMODE_MEDIA, 110);
  Assign(7, 1, KEYMODE_POWER, 76);
  Assign(8, 0, KEYMODE_MOUSE, 157);

  // Writes all slots and reads them back into the same arrays, so every check below sees only what
  // came back from the keyboard.
  RoundTrip();

  EXPECT_EQ(ModeOf(1, 0), KEYMODE_NONE);
  EXPECT_EQ(CodeOf(1, 0), 77);
  EXPECT_EQ(ListOf(1, 0).m_items, std::vector<std::u16string>{u"kept"});
  EXPECT_EQ(ModeOf(1, 1), KEYMODE_SINGLE);
  EXPECT_EQ(CodeOf(1, 1), a);
  // Both layers of key 2 read back as mouse 199 because both write the same two codes 130, and the
  // read cannot tell them apart.
  for (int layer : {0, 1}) {
    EXPECT_EQ(ModeOf(2, layer), KEYMODE_MOUSE);
    EXPECT_EQ(CodeOf(2, layer), 199);
  }
  EXPECT_EQ(ModeOf(3, 0), KEYMODE_SINGLE);
  EXPECT_EQ(ModeOf(3, 1), KEYMODE_FUNCTION);
  EXPECT_EQ(ModeOf(4, 0), KEYMODE_SINGLE);
  EXPECT_EQ(ModeOf(4, 1), KEYMODE_SINGLE);

  // Recorded delays: the down and up marks and the last delay are not kept.
  EXPECT_EQ(ModeOf(5, 0), KEYMODE_MACRO);
  EXPECT_EQ(ListOf(5, 0).m_items, (std::vector<std::u16string>{A, u"<50 ms>", A}));
  EXPECT_EQ(ListOf(5, 0).m_nCycles, 3);
  EXPECT_FALSE(ListOf(5, 0).m_bIsAutoInterval);
  EXPECT_EQ(ListOf(5, 0).m_nDelay, 0);
  EXPECT_EQ(ListOf(5, 0).m_nSizeOfView, 9);
  // Play mode 2 sends no play count.
  EXPECT_EQ(ListOf(5, 1).m_items, (std::vector<std::u16string>{A, B}));
  EXPECT_EQ(ListOf(5, 1).m_nPlayMode, 2);
  EXPECT_EQ(ListOf(5, 1).m_nCycles, 0);
  EXPECT_TRUE(ListOf(5, 1).m_bIsAutoInterval);
  EXPECT_EQ(ListOf(5, 1).m_nDelay, 20);

  EXPECT_EQ(ModeOf(6, 0), KEYMODE_EMULATE);
  EXPECT_EQ(ListOf(6, 0).m_items, (std::vector<std::u16string>{A, B}));
  EXPECT_EQ(ListOf(6, 0).m_nDelay, 250);
  // Unlike the one-key combination on key 1, two keys keep the combination kind.
  EXPECT_EQ(ModeOf(6, 1), KEYMODE_COMBO);
  EXPECT_EQ(ListOf(6, 1).m_items, (std::vector<std::u16string>{A, B}));
  EXPECT_EQ(ListOf(6, 1).m_nSizeOfView, 6);
  EXPECT_EQ(ModeOf(7, 0), KEYMODE_MEDIA);
  EXPECT_EQ(ModeOf(7, 1), KEYMODE_POWER);
  EXPECT_EQ(ModeOf(8, 0), KEYMODE_MOUSE);
}

TEST_F(SyncTest, KeysBeyondTheFamilyAreNotSent) {
  auto kb = Open(31);  // 68 keys
  // Type 31 has 68 keys, so key 70 lies past the count given to the write while key 68 is the last
  // one inside it.
  Assign(70, 0, KEYMODE_SINGLE, Code(u"A"));
  Assign(68, 0, KEYMODE_SINGLE, Code(u"A"));
  ASSERT_TRUE(theAppData.WriteKeysToDevice(nullptr, KeyCountOfDeviceType(31)));
  EXPECT_FALSE(kb->KeyRecord(1, 68).empty());
  EXPECT_TRUE(kb->KeyRecord(1, 70).empty());
}

TEST_F(SyncTest, ColoursAndTriggersBothWays) {
  auto kb = Open(11);
  // Key k gets red k, green 255 - k and blue 7; the keyboard's table holds three bytes per key
  // from key 1, so key 1 gives 1 and 254 at bytes 0 and 1, and key 108's blue sits at 3 * 107 + 2
  // = 323.
  for (int k = 1; k <= 108; ++k) theAppData.m_lightArea[static_cast<std::size_t>(k)] = {k, 255 - k, 7};
  ASSERT_TRUE(theAppData.WriteLightsToDevice());
  const auto light = kb->Light();
  EXPECT_EQ(light[0], 1);
  EXPECT_EQ(light[1], 254);
  EXPECT_EQ(light[3 * 107 + 2], 7);

  // Key 10 gets 30 + 10 % 10 = 30 first and 10 % 5 = 0 last, at bytes 27 and 29 of the trigger
  // table.
  for (int k = 1; k <= 108; ++k) theAppData.m_keyTrigger[static_cast<std::size_t>(k)] = {30 + k % 10, 5, k % 5};
  ASSERT_TRUE(theAppData.WriteTriggersToDevice(108));
  EXPECT_EQ(kb->Trigger()[3 * 9], 30);  // key 10
  EXPECT_EQ(kb->Trigger()[3 * 9 + 2], 0);

  // 324 bytes are 108 keys of three; byte i holds i % 200, so the read gives key 108 the bytes 321
  // to 323, that is 121, 122 and 123, and key 2 the bytes 3, 4 and 5.
  std::array<std::uint8_t, 324> fresh{};
  for (std::size_t i = 0; i < fresh.size(); ++i) fresh[i] = static_cast<std::uint8_t>(i % 200);
  kb->SetLight(fresh);
  kb->SetTrigger(fresh);
  ASSERT_TRUE(theAppData.ReadLightsFromDevice());
  ASSERT_TRUE(theAppData.ReadTriggersFromDevice());
  EXPECT_EQ(theAppData.m_lightArea[108], (std::array<int, 3>{321 % 200, 322 % 200, 323 % 200}));
  EXPECT_EQ(theAppData.m_keyTrigger[2], (KeyTrigger{3, 4, 5}));
}

TEST_F(SyncTest, PressCountersFindTheMostAndLeastPressedKeys) {
  auto kb = Open();
  std::array<std::uint32_t, 108> counters{};
  // Counter i belongs to key i + 1: counters 1 and 2 are keys 2 and 3, tied at 7, and the tie goes
  // to the lower key 2.
  counters[1] = 7;
  counters[2] = 7;
  counters[3] = 3;
  counters[107] = 2;  // beyond the 82 keys, still counted
  kb->SetPressCounters(counters);
  ASSERT_TRUE(theAppData.ReadPressCounters());
  EXPECT_EQ(theAppData.m_nPressCount[2], 7);
  EXPECT_EQ(theAppData.m_nMostPressedKey, 2);
  // Key 108's 2 is the smallest count above zero; keys left at 0, key 1 among them, are not taken
  // as the least pressed.
  EXPECT_EQ(theAppData.m_nLeastPressedKey, 108);

  counters[107] = 0;
  kb->SetPressCounters(counters);
  ASSERT_TRUE(theAppData.ReadPressCounters());
  EXPECT_EQ(theAppData.m_nMostPressedKey, 2);
  // With key 108 at 0 the least falls to key 4 and its 3.
  EXPECT_EQ(theAppData.m_nLeastPressedKey, 4);

  kb->SetPressCounters({});
  ASSERT_TRUE(theAppData.ReadPressCounters());
  // All counters zero leaves no key for either, and both come out -1.
  EXPECT_EQ(theAppData.m_nMostPressedKey, -1);
  EXPECT_EQ(theAppData.m_nLeastPressedKey, -1);
}

// On every layout family a colour, trigger or counter read is good when it
// brought the bytes of the family's keys, and no fewer: a keyboard may leave
// out the keys its model does not have.
TEST_F(SyncTest, TableReadsNeedTheKeysOfTheFamily) {
  for (int type : {1, 11, 21, 31, 41}) {
    const int keys = KeyCountOfDeviceType(type);
    SCOPED_TRACE(keys);
    auto kb = Open(type);
    std::array<std::uint8_t, 324> table{};
    table.fill(9);
    kb->SetLight(table);
    kb->SetTrigger(table);
    std::array<std::uint32_t, 108> counters{};
    counters.fill(9);
    kb->SetPressCounters(counters);
    // Chunks of 61 bytes covering one key fewer than the model has: every read refuses the answer,
    // and the snapshot shows nothing was stored.
    kb->SetTableAnswer({{61}, keys - 1});
    const DeviceTables before = theAppData.SnapshotTables();
    EXPECT_FALSE(theAppData.ReadLightsFromDevice());
    EXPECT_FALSE(theAppData.ReadTriggersFromDevice());
    EXPECT_FALSE(theAppData.ReadPressCounters());
    EXPECT_TRUE(apptest::SameTables(before, theAppData.SnapshotTables()));

    // Exactly the model's keys is enough; the last key, at index keys, then holds the 9s.
    kb->SetTableAnswer({{61}, keys});
    ASSERT_TRUE(theAppData.ReadLightsFromDevice());
    ASSERT_TRUE(theAppData.ReadTriggersFromDevice());
    ASSERT_TRUE(theAppData.ReadPressCounters());
    const auto last = static_cast<std::size_t>(keys);
    EXPECT_EQ(theAppData.m_lightArea[last], (std::array<int, 3>{9, 9, 9}));
    EXPECT_EQ(theAppData.m_keyTrigger[last], (KeyTrigger{9, 9, 9}));
    EXPECT_EQ(theAppData.m_nPressCount[last], 9);
    // Closes and removes this keyboard so the next type opens on its own.
    theAppData.m_hwi.__closeDev();
    system.Remove(kb);
  }
}

// Every method reports a keyboard that is gone or silent, and a read leaves
// the configuration as it was.
TEST_F(SyncTest, FailuresAreReportedAndReadsChangeNothing) {
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    auto kb = Open();
    // Application and keyboard hold different values here, light {1, 2, 3} against zeros and a
    // press count of 5 for key 1, so any read that stored something would change the snapshot.
    Assign(1, 0, KEYMODE_SINGLE, Code(u"A"));
    theAppData.m_lightArea[1] = {1, 2, 3};
    theAppData.m_keyTrigger[1] = {40, 2, 1};
    kb->SetLight({});
    std::array<std::uint32_t, 108> counters{};
    counters[0] = 5;
    kb->SetPressCounters(counters);
    // Variant 0 takes the keyboard away, 1 leaves it plugged in but silent, 2 closes the
    // connection before any call.
    if (variant == 0) system.Unplug(kb);
    if (variant == 1) kb->SetFault(sim::Fault::NoAnswer);
    if (variant == 2) theAppData.m_hwi.__closeDev();  // never opened

    const DeviceTables before = theAppData.SnapshotTables();
    EXPECT_FALSE(theAppData.ReadKeysFromDevice(nullptr));
    EXPECT_FALSE(theAppData.ReadLightsFromDevice());
    EXPECT_FALSE(theAppData.ReadTriggersFromDevice());
    EXPECT_FALSE(theAppData.ReadPressCounters());
    EXPECT_TRUE(apptest::SameTables(before, theAppData.SnapshotTables()));
    if (variant != 1) {  // a silent keyboard takes writes without answering
      EXPECT_FALSE(theAppData.WriteKeysToDevice(nullptr, 82));
      EXPECT_FALSE(theAppData.WriteLightsToDevice());
      EXPECT_FALSE(theAppData.WriteTriggersToDevice(82));
    }
    // Each variant ends closed and removed so the next starts again from Open.
    theAppData.m_hwi.__closeDev();
    system.Remove(kb);
  }
}

}  // namespace
