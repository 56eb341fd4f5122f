// The keyboard's factory key assignment per device type: on the base layer
// nearly every key sends its own key; on the Fn layer some keys carry media,
// lighting, mouse, wireless or power functions.
#pragma once

#include <span>

// Base layer of a family: key index firstKey + i has HWCode firstCode + i.
struct BaseRun {
  int firstKey;
  int lastKey;
  int firstCode;
};

// One Fn-layer entry: key index and HWCode.
struct FnEntry {
  int key;
  int code;
};

// An Fn-layer entry that differs between the device types of a family: the
// code for each device type, in the order of FamilyDefaults::deviceTypes.
struct FnDifference {
  int key;
  int codeByType[6];
};

struct FamilyDefaults {
  int keyCount;
  std::span<const int> deviceTypes;
  std::span<const BaseRun> base;
  std::span<const FnEntry> sharedFn;        // every other Fn entry is 0 ...
  std::span<const FnDifference> fnByType;  // ... unless it differs by type
};

// The five families' defaults, in family order (82, 108, 87, 68, 99 keys).
std::span<const FamilyDefaults, 5> FactoryDefaultFamilies();

// Whether a device type has a factory table (types 1-5, 11-15, 21-26,
// 31-34, 41-44).
bool HasFactoryTable(int deviceType);

// Factory HWCode of key index 0..N on level 0 or 1 (key index 0 is always
// 0); -1 when the device type has no table or the key or level lies outside it.
int FactoryKeyCode(int deviceType, int keyIndex, int level);

// The KeyFunctionMode that a factory HWCode gets.
int FactoryModeOf(int hwCode);
