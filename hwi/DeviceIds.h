// Who the keyboard is on the bus: the maker's vendor id, the product ids of
// the supported models with their device type numbers, the Mac-mode
// identities, the maker's prefix that every version text starts with, and
// the models by device type. Shared by the device library, the program and
// the simulated keyboard.
#pragma once

#include <cstdint>
#include <iterator>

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

// One model: the device types it serves, the prefixes (one or two) a title
// of its firmware files begins with, and its name, which the keyboard's
// version text carries after the maker's prefix.
struct ModelEntry {
  int firstType;
  int lastType;
  const char16_t* prefixes[2];
  const char16_t* name;
};

// Device types with a model; every other type has none.
inline constexpr ModelEntry kModels[] = {
    {1, 1, {u"VF1-MT_", nullptr}, u"VF1-MT"},
    {2, 2, {u"QM10B PRO ", u"QM10B PRO_6K "}, u"QM10B PRO"},
    {3, 3, {u"QM10S ", nullptr}, u"QM10S"},
    {4, 4, {u"QM10RGB ", nullptr}, u"QM10RGB"},
    {5, 5, {u"QM11B ", nullptr}, u"QM11B"},
    {11, 11, {u"VF2-MT_", nullptr}, u"VF2-MT"},
    {12, 12, {u"QM20B PRO ", u"QM20B PRO_6K "}, u"QM20B PRO"},
    {13, 13, {u"RT20 ", nullptr}, u"RT20"},
    {14, 14, {u"QM20RGB ", nullptr}, u"QM20RGB"},
    {21, 21, {u"VF3-MS_", nullptr}, u"VF3-MS"},
    {22, 22, {u"QM30B PRO ", u"QM30B PRO_6K "}, u"QM30B PRO"},
    {23, 23, {u"RT30 ", nullptr}, u"RT30"},
    {24, 24, {u"QM31 ", nullptr}, u"QM31"},
    {25, 26, {u"QM32B ", nullptr}, u"QM32B"},
    {31, 31, {u"VF4-MS_", nullptr}, u"VF4-MS"},
    {32, 32, {u"QM40B PRO ", u"QM40B PRO_6K "}, u"QM40B PRO"},
    {33, 33, {u"QM40S ", nullptr}, u"QM40S"},
    {34, 34, {u"QM40RGB ", nullptr}, u"QM40RGB"},
    {42, 42, {u"QM50B PRO ", u"QM50B PRO_6K "}, u"QM50B PRO"},
};
static_assert(std::size(kModels) == 19, "one row per model of the table");

// The model of a device type, or null for a type without one.
constexpr const ModelEntry* ModelOf(int deviceType) {
  for (const ModelEntry& row : kModels) {
    if (deviceType >= row.firstType && deviceType <= row.lastType) return &row;
  }
  return nullptr;
}

}  // namespace korvane
