/*
 * Checks how the library finds supported keyboards among the HID interfaces a simulated system
 * lists, and what it reports when it opens them. The path tests feed device path strings straight
 * to the matchers and formatters. The fixture tests plug simulated keyboards into `system`, drive
 * `hwi` or the free functions ListKeyboards and OpenKeyboardDevice, and read each keyboard's log
 * to see which device got traffic. Most exchanges need a prior __createDev. A second __createDev
 * while a device is open reuses the handle, so tests that need a fresh open call __closeDev in
 * between.
 */
#include "hwi/KeyboardUtil.h"
#include "tests/hwi/hwi_fixture.h"

namespace hwitest {
namespace {

struct PathCase {
  const char16_t* path;
  int type;  // 0: not a keyboard
};

TEST(PathTest, MatchesOnlyTheVendorInterfaceOfAKnownModel) {
  // Matching is case-sensitive and needs vid_, pid_ and mi_01 in their places. The type comes from
  // a per-model table rather than from the order of the pids, and a path that ends before four pid
  // characters is no match.
  const PathCase cases[] = {
      {u"\\\\?\\hid#vid_0483&pid_562f&mi_01#7&1", 1},
      {u"\\\\?\\hid#vid_0483&pid_5732&mi_01#x", 33},  // the 30s are not in order
      {u"\\\\?\\hid#vid_0483&pid_5632&mi_01#x", 34},
      {u"\\\\?\\hid#vid_0483&pid_573b&mi_01#x", 44},
      {u"\\\\?\\hid#vid_0483&pid_562f&mi_00#x", 0},  // another interface of it
      {u"\\\\?\\hid#vid_0483&pid_562F&mi_01#x", 0},  // upper-case hex
      {u"\\\\?\\hid#VID_0483&PID_562f&mi_01#x", 0},
      {u"\\\\?\\hid#vid_05ac&pid_562f&mi_01#x", 0},  // a known pid on the Mac vendor
      {u"\\\\?\\hid#vid_0483&pid_1234&mi_01#x", 0},
      {u"\\\\?\\hid#pid_562f&mi_01#x", 0},          // no vid_
      {u"\\\\?\\hid#vid_0483&mi_01#x", 0},          // no pid_
      {u"mi_01vid_0483&pid_562f", 0},              // mi_01 at position 0
      {u"x&mi_01&vid_0483&pid_56", 0},             // ends before 4 pid characters
      {u"x&mi_01&vid_048", 0},
      {u"", 0},
  };
  for (const PathCase& c : cases) {
    int type = 0;
    const std::u16string path = c.path;
    // Each char16_t is narrowed to one char, which keeps these ASCII paths readable in a failure
    // message.
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    EXPECT_EQ(IsKeyboardPath(path, &type), c.type != 0);
    // The type is checked only on a match, so what a miss leaves in `type` is not pinned down.
    if (c.type != 0) {
      EXPECT_EQ(type, c.type);
    }
  }
}

// Mac mode is matched on vendor 05ac, one of three product ids and interface mi_02; each rejected
// path changes just one of these.
TEST(PathTest, MacModeNeedsItsOwnVendorProductAndInterface) {
  EXPECT_TRUE(IsMacKeyboardPath(u"\\\\?\\hid#vid_05ac&pid_0220&mi_02#x"));
  EXPECT_TRUE(IsMacKeyboardPath(u"\\\\?\\hid#vid_05ac&pid_022c&mi_02#x"));
  EXPECT_TRUE(IsMacKeyboardPath(u"\\\\?\\hid#vid_05ac&pid_0252&mi_02#x"));
  EXPECT_FALSE(IsMacKeyboardPath(u"\\\\?\\hid#vid_05ac&pid_0220&mi_01#x"));
  EXPECT_FALSE(IsMacKeyboardPath(u"\\\\?\\hid#vid_0483&pid_0220&mi_02#x"));
  EXPECT_FALSE(IsMacKeyboardPath(u"\\\\?\\hid#vid_05ac&pid_562f&mi_02#x"));
}

TEST(PathText, CarriesIdsInLowerCaseHexAndTheSystemPath) {
  // Ids print as four lower-case hex digits, so 0x05AC gives 05ac. An interface of -1 drops the
  // &mi_ part, and the system path follows a '#'.
  EXPECT_EQ(platform::hid::MakeInterfacePath(0x0483, 0x562f, 1, "/dev/hidraw3"),
            u"\\\\?\\hid#vid_0483&pid_562f&mi_01#/dev/hidraw3");
  EXPECT_EQ(platform::hid::MakeInterfacePath(0x05AC, 0x022C, -1, "/dev/hidraw0"),
            u"\\\\?\\hid#vid_05ac&pid_022c#/dev/hidraw0");
  EXPECT_EQ(platform::hid::SystemPathOf(u"\\\\?\\hid#vid_0483&pid_562f&mi_01#/dev/hidraw3"), "/dev/hidraw3");
  // A path that MakeInterfacePath did not build yields an empty system path, not the path itself.
  EXPECT_EQ(platform::hid::SystemPathOf(u"/dev/hidraw3"), "");
}

using Discovery = HwiTest;

TEST_F(Discovery, NoKeyboard) {
  // A device of another vendor on interface 1 matches neither search, and __createDev fails
  // because there is nothing to open.
  system.AddForeignPath(u"\\\\?\\hid#vid_046d&pid_c52b&mi_01#mouse");
  EXPECT_FALSE(hwi.DetectDevice());
  EXPECT_EQ(hwi.DetectDeviceType(), 0);
  EXPECT_EQ(hwi.DetectDeviceForMac(), 0);
  EXPECT_FALSE(hwi.__createDev());
}

TEST_F(Discovery, EveryModelReportsItsDeviceType) {
  for (const korvane::ProductEntry& e : korvane::kProducts) {
    auto kb = system.Plug(e.deviceType);
    EXPECT_TRUE(hwi.DetectDevice());
    EXPECT_EQ(hwi.DetectDeviceType(), e.deviceType);
    EXPECT_EQ(hwi.DetectDeviceForMac(), 0);
    system.Unplug(kb);
  }
  // Each model is unplugged before the next one is plugged, so nothing is left after the loop and
  // detection gives 0 again.
  EXPECT_EQ(hwi.DetectDeviceType(), 0);
}

TEST_F(Discovery, TheFirstListedKeyboardWins) {
  auto first = system.Plug(11);
  first->SetSerial("a");
  first->SetModelName("FIRST");
  auto second = system.Plug(1);
  second->SetSerial("b");
  EXPECT_EQ(hwi.DetectDeviceType(), 11);
  ASSERT_TRUE(hwi.__createDev());
  char16_t text[64] = {};
  ASSERT_TRUE(hwi.ReadKeyboardVersion(text));
  // The version text is KV followed by the model name, so KVFIRST shows that the keyboard plugged
  // first (type 11) was opened and the second was not.
  EXPECT_EQ(std::u16string(text).substr(0, 7), u"KVFIRST");
  EXPECT_TRUE(second->Log().empty());
}

TEST_F(Discovery, MacModeIsSeenOnlyByTheMacSearch) {
  auto kb = system.Plug(1);
  kb->SetMacMode(true);
  EXPECT_FALSE(hwi.DetectDevice());
  EXPECT_EQ(hwi.DetectDeviceType(), 0);
  // The keyboard search skips a keyboard in Mac mode, while the Mac search finds it and returns 1
  // here.
  EXPECT_EQ(hwi.DetectDeviceForMac(), 1);
  EXPECT_FALSE(hwi.__createDev());
  // A Mac product id on the keyboard's interface number is not Mac mode.
  kb->SetMacMode(false);
  system.Unplug(kb);
  system.AddForeignPath(u"\\\\?\\hid#vid_05ac&pid_0220&mi_01#x");
  EXPECT_EQ(hwi.DetectDeviceForMac(), 0);
}

TEST_F(Discovery, CreateOpensOnceAndCloseAllowsReopening) {
  system.Plug(1);
  EXPECT_TRUE(hwi.__createDev());
  // The second create reuses the open handle, as the open count of 1 shows. Closing twice is
  // harmless, and only a create after a close opens again.
  EXPECT_TRUE(hwi.__createDev());
  EXPECT_EQ(system.OpenCount(), 1);
  EXPECT_TRUE(hwi.__closeDev());
  EXPECT_TRUE(hwi.__closeDev());
  EXPECT_TRUE(hwi.__createDev());
  EXPECT_EQ(system.OpenCount(), 2);
}

TEST_F(Discovery, AnUnopenablePathStillCreatesAndEveryExchangeFails) {
  auto kb = system.Plug(1);
  kb->SetOpenFails(true);
  // Create still reports success when the system refuses the open. Each exchange after it fails,
  // and the empty log shows that no report reached the keyboard.
  EXPECT_TRUE(hwi.__createDev());
  char16_t text[64] = {};
  EXPECT_FALSE(hwi.ReadKeyboardVersion(text));
  KeyTrackReply reply{};
  EXPECT_FALSE(hwi.ReadKeyTrack(reply, 1));
  EXPECT_FALSE(hwi.writeKeyConfigurationToDev(nullptr, 82, 2));
  EXPECT_FALSE(hwi.readKeyDefinationFromDev(nullptr));
  EXPECT_FALSE(hwi.setKeyboardLightArea(LightAreaArray{}));
  EXPECT_FALSE(hwi.readKeyTriggerFromDev());
  EXPECT_FALSE(hwi.WriteFirmwareToKeyboard(":00000001FF\r", 12, nullptr));
  EXPECT_TRUE(kb->Log().empty());
  EXPECT_TRUE(hwi.__closeDev());
}

// Each refusal of the system reaches the library's caller as its access,
// with the node of the keyboard it found; the device object exists all the
// same. No keyboard: NotFound and no node.
TEST_F(Discovery, CreateTellsWhyTheKeyboardDidNotOpen) {
  using platform::hid::OpenError;
  EXPECT_FALSE(hwi.__createDev());
  EXPECT_EQ(hwi.GetKeyboardAccess(), KeyboardAccess::NotFound);
  EXPECT_EQ(hwi.GetKeyboardNode(), "");
  // Gone reaches the caller as NotFound; each other refusal keeps an access of its own.
  const struct {
    const char* name;
    OpenError refusal;
    KeyboardAccess access;
  } kCases[] = {
      {"opens", OpenError::None, KeyboardAccess::Opened},
      {"denied", OpenError::Denied, KeyboardAccess::Denied},
      {"in use", OpenError::InUse, KeyboardAccess::InUse},
      {"gone", OpenError::Gone, KeyboardAccess::NotFound},
      {"failed", OpenError::Failed, KeyboardAccess::Failed},
  };
  auto kb = system.Plug(1);
  kb->SetSerial("7");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    kb->SetOpenRefusal(c.refusal);
    EXPECT_TRUE(hwi.__createDev());
    EXPECT_EQ(hwi.GetKeyboardAccess(), c.access);
    // The node is reported even when the open is refused. The simulator builds it from the serial
    // set above.
    EXPECT_EQ(hwi.GetKeyboardNode(), "sim/7/1");
    // Closing between cases makes the next create open again, instead of reusing the handle and
    // its old access.
    hwi.__closeDev();
  }
  system.Unplug(kb);
  // Access and node are not kept from the last attempt: once the keyboard is gone they go back to
  // NotFound and empty.
  EXPECT_FALSE(hwi.__createDev());
  EXPECT_EQ(hwi.GetKeyboardAccess(), KeyboardAccess::NotFound);
  EXPECT_EQ(hwi.GetKeyboardNode(), "");
}

// Only the supported keyboards' vendor interfaces, in the system's order,
// each with its node and device type.
TEST_F(Discovery, ListKeyboardsGivesEachKeyboardsVendorInterface) {
  system.AddForeignPath(u"\\\\?\\hid#vid_046d&pid_c52b&mi_01#/dev/hidraw0");
  auto first = system.Plug(14);
  first->SetSerial("a");
  auto mac = system.Plug(1);
  mac->SetMacMode(true);
  auto second = system.Plug(33);
  second->SetSerial("b");
  // The list follows the system's listing order, which here is plug order. The foreign device and
  // the Mac-mode keyboard are left out.
  const std::vector<KeyboardInterface> list = ListKeyboards();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].node, "sim/a/1");
  EXPECT_EQ(list[0].deviceType, 14);
  // The listed path is rebuilt from the vendor id, the product id for type 14, interface 1 and the
  // node.
  EXPECT_EQ(list[0].path, platform::hid::MakeInterfacePath(korvane::kVendorId, korvane::ProductIdForDeviceType(14), 1,
                                                           "sim/a/1"));
  EXPECT_EQ(list[1].node, "sim/b/1");
  EXPECT_EQ(list[1].deviceType, 33);
}

// The device object of the first supported keyboard's vendor interface,
// past foreign devices and a keyboard in Mac mode, with its node; none when
// no supported keyboard is there.
TEST_F(Discovery, OpenKeyboardDeviceOpensTheFirstSupportedInterface) {
  system.AddForeignPath(u"\\\\?\\hid#vid_046d&pid_c52b&mi_01#/dev/hidraw0");
  auto mac = system.Plug(1);
  mac->SetMacMode(true);
  // The sentinel shows that a failed search leaves the caller's node untouched.
  std::string node = "unchanged";
  EXPECT_EQ(OpenKeyboardDevice(&node), nullptr);
  EXPECT_EQ(node, "unchanged");
  auto first = system.Plug(14);
  first->SetSerial("a");
  first->SetModelName("FIRST");
  auto second = system.Plug(33);
  second->SetSerial("b");
  const std::unique_ptr<CVellUtil> device = OpenKeyboardDevice(&node);
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->IsOpen());
  EXPECT_EQ(node, "sim/a/1");
  char16_t text[64] = {};
  ASSERT_TRUE(device->ReadVersion(text));
  EXPECT_EQ(std::u16string(text).substr(0, 7), u"KVFIRST");
  // Neither the second keyboard nor the Mac-mode one gets any traffic from the open or the version
  // read.
  EXPECT_TRUE(second->Log().empty());
  EXPECT_TRUE(mac->Log().empty());
}

TEST_F(Discovery, NothingWorksBeforeCreate) {
  auto kb = system.Plug(1);
  char16_t text[64] = {};
  KeyTrackReply reply{};
  LightAreaArray light{};
  TriggerValueArray trigger{};
  PressCounterArray counters{};
  int array[8] = {};
  const int single[] = {0, 1, 4};
  EXPECT_FALSE(hwi.ReadKeyboardVersion(text));
  EXPECT_FALSE(hwi.ReadKeyTrack(reply, 1));
  EXPECT_FALSE(hwi.setKeyConfiguration(0, 1, single, 3));
  EXPECT_FALSE(hwi.getKeyConfiguration(0, 1, array, 8));
  EXPECT_FALSE(hwi.prepare());
  EXPECT_FALSE(hwi.writeKeyConfigurationToDev(nullptr, 82, 2));
  EXPECT_FALSE(hwi.readKeyDefinationFromDev(nullptr));
  EXPECT_FALSE(hwi.setKeyboardLightArea(light));
  EXPECT_FALSE(hwi.readKeyLightFromDev());
  EXPECT_FALSE(hwi.getKeyboardLightArea(light));
  EXPECT_FALSE(hwi.writeKeyTriggerToDev(trigger, 82));
  EXPECT_FALSE(hwi.readKeyTriggerFromDev());
  EXPECT_FALSE(hwi.getKeyTriggerValue(trigger));
  EXPECT_FALSE(hwi.getPressCounterFromDev(counters));
  EXPECT_FALSE(hwi.WriteFirmwareToKeyboard(":00000001FF\r", 12, nullptr));
  // Before create, the hardware version starts with a zero.
  EXPECT_EQ(hwi.getHardwareVersion()[0], 0);
  // With a keyboard plugged in but no create, none of the calls above sends anything to it.
  EXPECT_TRUE(kb->Log().empty());
}

TEST_F(Discovery, AReattachedKeyboardIsNotReopened) {
  auto kb = Open(1);
  system.Unplug(kb);
  system.Plug(kb);
  // The library still holds its handle to the keyboard's earlier attachment, so create succeeds
  // without a new open and the replugged keyboard is never reached.
  EXPECT_TRUE(hwi.__createDev());
  char16_t text[64] = {};
  EXPECT_FALSE(hwi.ReadKeyboardVersion(text));  // the old handle is dead
  EXPECT_EQ(system.OpenCount(), 1);
}

TEST_F(Discovery, SimulatorAnnouncesArrivalAndRemoval) {
  std::vector<bool> changes;
  system.SetChangeCallback([&](bool arrived) { changes.push_back(arrived); });
  auto kb = system.Plug(1);
  system.Unplug(kb);
  system.Plug(kb);
  ASSERT_TRUE(hwi.__createDev());
  // The keyboard removes itself after one report, so the version request goes out and its answer
  // never comes.
  kb->UnplugAfterReports(1);
  char16_t text[64] = {};
  EXPECT_FALSE(hwi.ReadKeyboardVersion(text));  // request sent, then gone
  // Each plug is announced as true and each unplug as false, the self-removal included.
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
  EXPECT_FALSE(hwi.DetectDevice());
}

}  // namespace
}  // namespace hwitest
