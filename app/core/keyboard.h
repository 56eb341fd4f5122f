// Vocabulary shared by every screen: device types and their layout families,
// key indexes, layers and slots, assignment modes and trigger triples.
#pragma once

// Per-key arrays are indexed by key index 1..108; entry 0 belongs to no key.
constexpr int KEY_ARRAY_SIZE = 109;
// Per-(key, layer) arrays are indexed by key index * 2 + layer.
constexpr int KEY_SLOT_COUNT = 218;
constexpr int MAX_KEY_COUNT = 108;

constexpr int LAYER_BASE = 0;
constexpr int LAYER_FN = 1;

// A key's screen item id is ITEM_KEY_BASE + key index.
constexpr int ITEM_KEY_BASE = 99;

constexpr int KeySlot(int keyIndex, int layer) { return keyIndex * 2 + layer; }
constexpr bool IsValidSlot(int slot) { return slot >= 0 && slot < KEY_SLOT_COUNT; }

// The kind of assignment of one key on one layer.
enum KeyFunctionMode : int {
  KEYMODE_NONE = 0,
  KEYMODE_SINGLE = 1,
  KEYMODE_COMBO = 2,
  KEYMODE_MACRO = 3,
  KEYMODE_EMULATE = 4,
  KEYMODE_MEDIA = 5,
  KEYMODE_MOUSE = 6,
  KEYMODE_FUNCTION = 7,
  KEYMODE_POWER = 8,
};
constexpr int KEYMODE_COUNT = 9;
constexpr bool IsValidKeyMode(int mode) { return mode >= 0 && mode < KEYMODE_COUNT; }

// Per-key trigger values: limits in tenths of a millimetre, threshold a step
// 0..4. Values read from the keyboard may be any byte.
struct KeyTrigger {
  int nUpper = 0;
  int nLower = 0;
  int nThreshold = 0;
  friend bool operator==(const KeyTrigger&, const KeyTrigger&) = default;
};

// Layout families. The tests run on the signed device type in this order, so
// type 0 and every type below 10 take the 82-key family.
enum class LayoutFamily : int { None = 0, Keys82 = 1, Keys108 = 2, Keys87 = 3, Keys68 = 4, Keys99 = 5 };

constexpr LayoutFamily FamilyOfDeviceType(int deviceType) {
  if (deviceType < 10) return LayoutFamily::Keys82;
  if (deviceType < 20) return LayoutFamily::Keys108;
  if (deviceType < 30) return LayoutFamily::Keys87;
  if (deviceType < 40) return LayoutFamily::Keys68;
  if (deviceType < 50) return LayoutFamily::Keys99;
  return LayoutFamily::None;
}

constexpr int KeyCountOfFamily(LayoutFamily family) {
  switch (family) {
    case LayoutFamily::Keys82: return 82;
    case LayoutFamily::Keys108: return 108;
    case LayoutFamily::Keys87: return 87;
    case LayoutFamily::Keys68: return 68;
    case LayoutFamily::Keys99: return 99;
    case LayoutFamily::None: break;
  }
  return 0;
}

// Key count N of a device type: 0 when it belongs to no family.
constexpr int KeyCountOfDeviceType(int deviceType) {
  return KeyCountOfFamily(FamilyOfDeviceType(deviceType));
}

// Whether a model has per-key colours: the 82-key family but device types
// 2, 3 and 5. Only these get the main window's backlight button, and only
// their ReadAll needs the colour table it reads after the keys.
constexpr bool HasKeyLights(int deviceType) {
  return FamilyOfDeviceType(deviceType) == LayoutFamily::Keys82 && deviceType != 2 && deviceType != 3 &&
         deviceType != 5;
}

// The family's W key, which the key travel monitor watches after a reset;
// 0 when the device type has no family.
constexpr int TrackKeyOfDeviceType(int deviceType) {
  switch (FamilyOfDeviceType(deviceType)) {
    case LayoutFamily::Keys82: return 32;
    case LayoutFamily::Keys108: return 30;
    case LayoutFamily::Keys87: return 30;
    case LayoutFamily::Keys68: return 18;
    case LayoutFamily::Keys99: return 39;
    case LayoutFamily::None: break;
  }
  return 0;
}
