// The five keyboard layouts: how many keys a keyboard of each family has,
// the order in which they are numbered (the key index that the keyboard and
// every per-key table use), and their names. Every screen that shows the
// keyboard builds one item per key from these lists; screens differ only in
// their rectangles and in their fixed items.
//
// Constant data, no Qt: the resource generator links it as well.
#pragma once

#include <span>
#include <string_view>

#include "app/core/keyboard.h"

// Key item ids are ITEM_KEY_BASE + key index (app/core/keyboard.h); every
// fixed item of a screen that shows the keyboard has an id below 100.
constexpr int KEY_FAMILY_COUNT = 5;

// One key of a family's list.
struct KeyLayoutKey {
  int keyIndex = 0;            // 1..N
  std::u16string_view name;    // shown the same in all three languages
  std::u16string_view tip;     // stored under "zh-CN" only; tells left from right modifiers
  constexpr int ItemId() const { return ITEM_KEY_BASE + keyIndex; }
};

// The key list of one layout family.
struct KeyLayout {
  LayoutFamily family = LayoutFamily::None;
  int keyCount = 0;   // 82, 108, 87, 68, 99
  // The 108-key family leaves one record untouched after this key on every
  // screen (between "PreviousTrack" and "NextTrack"); 0 = no gap.
  int recordGapAfterKey = 0;
  std::span<const KeyLayoutKey> keys;  // keys[i].keyIndex == i + 1

  // The key of that index, nullptr outside 1..keyCount.
  const KeyLayoutKey* Find(int keyIndex) const {
    if (keyIndex < 1 || keyIndex > keyCount) return nullptr;
    return &keys[static_cast<std::size_t>(keyIndex - 1)];
  }
  // The record offset of a key from the first key record: its index − 1,
  // plus one past the gap.
  int RecordOffset(int keyIndex) const {
    return keyIndex - 1 + (recordGapAfterKey > 0 && keyIndex > recordGapAfterKey ? 1 : 0);
  }
  // Records a builder spans for the keys, the gap included.
  int RecordSpan() const { return keyCount + (recordGapAfterKey > 0 ? 1 : 0); }
};

// The list of a family; nullptr for LayoutFamily::None.
const KeyLayout* KeyLayoutOfFamily(LayoutFamily family);
// The list of a device type's family (FamilyOfDeviceType: the signed tests
// below 10, 20, 30, 40, 50); nullptr for 50 and above.
const KeyLayout* KeyLayoutOf(int deviceType);

// The device types that discovery reports, in ascending order (24 of them).
std::span<const int> KnownDeviceTypes();
