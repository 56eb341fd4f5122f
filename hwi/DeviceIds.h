// Who the keyboard is on the bus: the maker's vendor id, the product ids of
// the supported models with their device type numbers, the Mac-mode
// identities, and the maker's prefix that every version text starts with.
// Shared by the device library, the program and the simulated keyboard.
#pragma once

#include <cstdint>

namespace korvane {

// The first two characters of every version text the keyboard answers.
inline constexpr char kVersionPrefix[] = "KV";
inline constexpr char16_t kVersionPrefixW[] = u"KV";

inline constexpr std::uint16_t kVendorId = 0x0483;
inline constexpr char16_t kVendorIdText[] = u"0483";
inline constexpr char16_t kInterfaceText[] = u"mi_01";

struct ProductEntry {
  char16_t productId[5];  // as it stands in a device path: lower-case hex
  std::uint16_t productIdValue;
  int deviceType;
};

// In the order in which a product id is looked up.
inline constexpr ProductEntry kProducts[] = {
    {u"562f", 0x562f, 1},  {u"552f", 0x552f, 2},  {u"572f", 0x572f, 3},  {u"582f", 0x582f, 4},
    {u"592f", 0x592f, 5},  {u"5430", 0x5430, 11}, {u"5530", 0x5530, 12}, {u"5630", 0x5630, 13},
    {u"5730", 0x5730, 14}, {u"5830", 0x5830, 15}, {u"5431", 0x5431, 21}, {u"5531", 0x5531, 22},
    {u"5631", 0x5631, 23}, {u"5731", 0x5731, 24}, {u"5831", 0x5831, 25}, {u"5931", 0x5931, 26},
    {u"5432", 0x5432, 31}, {u"5532", 0x5532, 32}, {u"5732", 0x5732, 33}, {u"5632", 0x5632, 34},
    {u"543b", 0x543b, 41}, {u"553b", 0x553b, 42}, {u"563b", 0x563b, 43}, {u"573b", 0x573b, 44},
};

// A keyboard switched to Mac mode shows up as another maker's device.
inline constexpr std::uint16_t kMacVendorId = 0x05ac;
inline constexpr char16_t kMacVendorIdText[] = u"05ac";
inline constexpr char16_t kMacInterfaceText[] = u"mi_02";
inline constexpr std::uint16_t kMacProductIds[] = {0x0220, 0x022c, 0x0252};
inline constexpr char16_t kMacProductIdTexts[][5] = {u"0220", u"022c", u"0252"};

// The product id of a device type, 0 when the type is not a known model.
constexpr std::uint16_t ProductIdForDeviceType(int deviceType) {
  for (const ProductEntry& e : kProducts) {
    if (e.deviceType == deviceType) return e.productIdValue;
  }
  return 0;
}

}  // namespace korvane
