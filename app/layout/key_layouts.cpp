/*
 * Builds the key lists of the five layout families at compile time. A KeyList numbers each key 1
 * to N in the order Add is called, and Tip then replaces the tooltip of chosen keys by that
 * number. The static_asserts pin each list's length and its last names, so a row edit that shifts
 * the numbering fails the build. kLayouts joins each list to its family, its key count and the
 * 108-key family's record gap. KeyLayoutOfFamily and KeyLayoutOf look a list up by family or by
 * device type.
 */
#include "app/layout/key_layouts.h"

#include <array>
#include <cstddef>

namespace {

using Name = std::u16string_view;

// Row sequences, names exactly as stored.
constexpr Name kFunctionRow[] = {u"Esc", u"F1", u"F2", u"F3", u"F4", u"F5", u"F6",
                                 u"F7", u"F8", u"F9", u"F10", u"F11", u"F12"};
constexpr Name kNumberRow[] = {u"~", u"1", u"2", u"3", u"4", u"5", u"6",
                               u"7", u"8", u"9", u"0", u"-", u"+", u"BackSpace"};
constexpr Name kTabRow[] = {u"Tab", u"Q", u"W", u"E", u"R", u"T", u"Y",
                            u"U", u"I", u"O", u"P", u"[", u"]", u"\\"};
constexpr Name kCapsRow[] = {u"Caps Lock", u"A", u"S", u"D", u"F", u"G", u"H",
                             u"J", u"K", u"L", u";", u"'", u"Enter"};
constexpr Name kShiftRow[] = {u"Shift", u"Z", u"X", u"C", u"V", u"B",
                              u"N", u"M", u"<", u">", u"?", u"Shift"};
// The bottom row of the 82-, 68- and 99-key families.
constexpr Name kBottomRow[] = {u"Ctrl", u"Win",  u"Alt",  u"Space", u"Alt",
                               u"Fn",   u"Ctrl", u"Left", u"Down",  u"Right"};

// Tooltips start equal to the name (KeyLayoutKey{index, name, name}), so keys without a Tip call
// show their own name as the tip.
template <std::size_t N>
struct KeyList {
  std::array<KeyLayoutKey, N> keys{};
  // Next free slot; the key added there gets index count + 1.
  std::size_t count = 0;

  constexpr KeyList& Add(Name name) {
    keys[count] = KeyLayoutKey{static_cast<int>(count + 1), name, name};
    ++count;
    return *this;
  }
  // Adds names[from] up to, but not including, names[to], clipped to the row's length. kKeys68's
  // Add(kNumberRow, 1) adds the 13 names from "1" to "BackSpace" and skips "~".
  constexpr KeyList& Add(std::span<const Name> names, std::size_t from = 0,
                         std::size_t to = static_cast<std::size_t>(-1)) {
    for (std::size_t i = from; i < names.size() && i < to; ++i) Add(names[i]);
    return *this;
  }
  // Takes the 1-based key index, not a slot: Tip(74, ...) changes keys[73].
  constexpr KeyList& Tip(int keyIndex, Name tip) {
    keys[static_cast<std::size_t>(keyIndex - 1)].tip = tip;
    return *this;
  }
};

// Counts run 13 + Del = 14, 14 + Home = 29, 14 + PgUp = 44, 13 + PgDown = 58, 12 + Up + End = 72,
// then the 10 bottom keys reach 82. The tips therefore land on Win (74), Alt (75), the second Alt
// (77) and the second Ctrl (79).
constexpr auto kKeys82 = [] {
  KeyList<82> l;
  l.Add(kFunctionRow).Add(u"Del");
  l.Add(kNumberRow).Add(u"Home");
  l.Add(kTabRow).Add(u"PgUp");
  l.Add(kCapsRow).Add(u"PgDown");
  l.Add(kShiftRow).Add(u"Up").Add(u"End");
  l.Add(kBottomRow);
  l.Tip(74, u"LWin").Tip(75, u"LAlt").Tip(77, u"RAlt").Tip(79, u"RCtrl");
  return l;
}();

// The five main rows give 66 keys and the bottom row reaches 74. Navigation ends at Right (87),
// the media keys take 88 to 91, and the keypad takes 92 to 108. That puts PreviousTrack at 89, the
// key kLayouts names as the record gap.
constexpr auto kKeys108 = [] {
  KeyList<108> l;
  l.Add(kFunctionRow).Add(kNumberRow).Add(kTabRow).Add(kCapsRow).Add(kShiftRow);
  for (Name n : {u"Ctrl", u"Win", u"Alt", u"Space", u"Alt", u"Fn", u"LMenu", u"Ctrl"}) l.Add(n);
  for (Name n : {u"PrtScreen", u"ScrollLock", u"Pause"}) l.Add(n);
  for (Name n : {u"Insert", u"Home", u"PgUp", u"Delete", u"End", u"PgDown"}) l.Add(n);
  for (Name n : {u"Up", u"Left", u"Down", u"Right"}) l.Add(n);
  for (Name n : {u"PlayPause", u"PreviousTrack", u"NextTrack", u"Stop"}) l.Add(n);
  for (Name n : {u"NumLock", u"KP/", u"KP*", u"KP-"}) l.Add(n);
  for (Name n : {u"KP7", u"KP8", u"KP9", u"KP+"}) l.Add(n);
  for (Name n : {u"KP4", u"KP5", u"KP6"}) l.Add(n);
  for (Name n : {u"KP1", u"KP2", u"KP3"}) l.Add(n);
  for (Name n : {u"KP0", u"KP.", u"KPEnter"}) l.Add(n);
  l.Tip(68, u"LWin").Tip(69, u"LAlt").Tip(71, u"RAlt").Tip(72, u"RWin");
  l.Tip(73, u"RightApp").Tip(74, u"RCtrl").Tip(75, u"PrintScreen");
  return l;
}();

// The 87-key family is the 108-key family without media keys and keypad.
constexpr auto kKeys87 = [] {
  // Keys 1 to 87 of the 108-key list are copied whole, tooltips included, so the tips on 68 to 75
  // carry over.
  KeyList<87> l;
  for (std::size_t i = 0; i < 87; ++i) l.keys[i] = kKeys108.keys[i];
  // Set directly because keys were assigned without Add, which would otherwise advance it.
  l.count = 87;
  return l;
}();

// Esc comes first and "~" follows BackSpace as key 15; the rows then run to PgUp at 30, PgDown at
// 44, End at 58 and Right at 68.
constexpr auto kKeys68 = [] {
  KeyList<68> l;
  l.Add(u"Esc").Add(kNumberRow, 1).Add(u"~");
  l.Add(kTabRow).Add(u"PgUp");
  l.Add(kCapsRow).Add(u"PgDown");
  l.Add(kShiftRow).Add(u"Up").Add(u"End");
  l.Add(kBottomRow);
  l.Tip(60, u"LWin").Tip(61, u"LAlt").Tip(63, u"RAlt").Tip(65, u"RCtrl");
  return l;
}();

// Keypad keys follow each row rather than closing the list: 18 after the function row and its five
// extras, 36, 54, 70 and 86, with Right at 96 and KPEnter at 99.
constexpr auto kKeys99 = [] {
  KeyList<99> l;
  l.Add(kFunctionRow);
  for (Name n : {u"Program", u"PrtScreen", u"ScrollLock", u"Pause", u"Delete"}) l.Add(n);
  l.Add(kNumberRow);
  for (Name n : {u"NumLock", u"KP/", u"KP*", u"KP-"}) l.Add(n);
  l.Add(kTabRow);
  for (Name n : {u"KP7", u"KP8", u"KP9", u"KP+"}) l.Add(n);
  l.Add(kCapsRow);
  for (Name n : {u"KP4", u"KP5", u"KP6"}) l.Add(n);
  l.Add(kShiftRow).Add(u"Up");
  for (Name n : {u"KP1", u"KP2", u"KP3"}) l.Add(n);
  l.Add(kBottomRow);
  for (Name n : {u"KP0", u"KP.", u"KPEnter"}) l.Add(n);
  l.Tip(88, u"LWin").Tip(89, u"LAlt").Tip(91, u"RAlt").Tip(92, u"RWin").Tip(93, u"RCtrl");
  return l;
}();

static_assert(kKeys82.count == 82 && kKeys108.count == 108 && kKeys87.count == 87);
static_assert(kKeys68.count == 68 && kKeys99.count == 99);
static_assert(kKeys82.keys[81].name == u"Right" && kKeys68.keys[67].name == u"Right");
static_assert(kKeys99.keys[95].name == u"Right" && kKeys99.keys[98].name == u"KPEnter");
static_assert(kKeys108.keys[107].name == u"KPEnter" && kKeys87.keys[86].name == u"Right");

// Entry order has to follow the family values 1 to 5, because KeyLayoutOfFamily reads entry value
// − 1. Each span covers the whole array, which the asserts above show is full.
const KeyLayout kLayouts[KEY_FAMILY_COUNT] = {
    {LayoutFamily::Keys82, 82, 0, kKeys82.keys},
    {LayoutFamily::Keys108, 108, 89, kKeys108.keys},
    {LayoutFamily::Keys87, 87, 0, kKeys87.keys},
    {LayoutFamily::Keys68, 68, 0, kKeys68.keys},
    {LayoutFamily::Keys99, 99, 0, kKeys99.keys},
};

constexpr int kKnownDeviceTypes[] = {1,  2,  3,  4,  5,  11, 12, 13, 14, 15, 21, 22,
                                     23, 24, 25, 26, 31, 32, 33, 34, 41, 42, 43, 44};

}  // namespace

const KeyLayout* KeyLayoutOfFamily(LayoutFamily family) {
  const int n = static_cast<int>(family);
  // Rejects None and any value outside 1..KEY_FAMILY_COUNT before indexing.
  if (n < 1 || n > KEY_FAMILY_COUNT) return nullptr;
  return &kLayouts[n - 1];
}

const KeyLayout* KeyLayoutOf(int deviceType) { return KeyLayoutOfFamily(FamilyOfDeviceType(deviceType)); }

std::span<const int> KnownDeviceTypes() { return kKnownDeviceTypes; }
