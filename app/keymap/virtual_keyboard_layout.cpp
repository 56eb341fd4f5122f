/*
 * Builds the virtual keyboard's 114 keys as one compile-time table and checks at compile time that
 * every entry has a legend and a code no other entry uses. Each key's left and right come from its
 * table line; its top and bottom come from one of the row bands. VirtualKeyTable hands out the
 * table as it is. FillVirtualKeyboardItems writes the close, OK and Cancel buttons and their three
 * labels into records 0 to 5, then one item per table entry from record 6 onward.
 */
#include "app/keymap/virtual_keyboard_layout.h"

#include <array>

namespace {

// Every key of a band shares its top and bottom.
struct Band {
  // Design pixels of the background picture; K copies both into every key built with the band.
  int top, bottom;
};
// The six row bands stack with one pixel between them (150 then 151, 201 then 202, and so on), and
// the space row is one pixel taller (355 to 406).
constexpr Band kFunctionRow{100, 150};
constexpr Band kNumberRow{151, 201};
constexpr Band kTopRow{202, 252};
constexpr Band kHomeRow{253, 303};
constexpr Band kShiftRow{304, 354};
constexpr Band kSpaceRow{355, 406};
// The keypad's tall keys.
constexpr Band kPlusKey{202, 303};
// Spans the shift and space bands (304 is kShiftRow's top, 406 is kSpaceRow's bottom), as kPlusKey
// spans the top and home bands (202 to 303).
constexpr Band kEnterKey{304, 406};

// Example: K(u"Esc", 1, 51, 102, kFunctionRow) gives the rectangle {51, 100, 102, 150}. The legend
// pointer is stored as given.
constexpr VirtualKey K(const char16_t* legend, int hwCode, int left, int right, Band band) {
  return {legend, hwCode, {left, band.top, right, band.bottom}};
}

// legend, HWCode, left, right, band; ids 100 to 213 in this order.
constexpr std::array<VirtualKey, VIRTUAL_KEY_COUNT> kKeys{{
    // ids 100 to 114
    K(u"Esc", 1, 51, 102, kFunctionRow), K(u"F1", 2, 103, 153, kFunctionRow), K(u"F2", 3, 153, 204, kFunctionRow),
    K(u"F3", 4, 205, 255, kFunctionRow), K(u"F4", 5, 256, 306, kFunctionRow), K(u"F5", 6, 307, 357, kFunctionRow),
    K(u"F6", 7, 358, 408, kFunctionRow), K(u"F7", 8, 409, 459, kFunctionRow), K(u"F8", 9, 460, 510, kFunctionRow),
    K(u"F9", 10, 511, 561, kFunctionRow), K(u"F10", 11, 562, 612, kFunctionRow),
    K(u"F11", 12, 613, 663, kFunctionRow), K(u"F12", 13, 664, 714, kFunctionRow),
    K(u"F13", 210, 715, 765, kFunctionRow), K(u"F14", 211, 766, 816, kFunctionRow),
    // ids 115 to 128
    K(u"~", 14, 51, 102, kNumberRow), K(u"1", 15, 103, 153, kNumberRow), K(u"2", 16, 153, 204, kNumberRow),
    K(u"3", 17, 205, 255, kNumberRow), K(u"4", 18, 256, 306, kNumberRow), K(u"5", 19, 307, 357, kNumberRow),
    K(u"6", 20, 358, 408, kNumberRow), K(u"7", 21, 409, 459, kNumberRow), K(u"8", 22, 460, 510, kNumberRow),
    K(u"9", 23, 511, 561, kNumberRow), K(u"0", 24, 562, 612, kNumberRow), K(u"-", 25, 613, 663, kNumberRow),
    K(u"+", 26, 664, 714, kNumberRow), K(u"BackSpace", 27, 715, 816, kNumberRow),
    // ids 129 to 142
    K(u"Tab", 28, 51, 128, kTopRow), K(u"Q", 29, 129, 179, kTopRow), K(u"W", 30, 180, 230, kTopRow),
    K(u"E", 31, 230, 280, kTopRow), K(u"R", 32, 281, 332, kTopRow), K(u"T", 33, 332, 382, kTopRow),
    K(u"Y", 34, 383, 434, kTopRow), K(u"U", 35, 434, 484, kTopRow), K(u"I", 36, 485, 536, kTopRow),
    K(u"O", 37, 536, 586, kTopRow), K(u"P", 38, 587, 638, kTopRow), K(u"[", 39, 638, 688, kTopRow),
    K(u"]", 40, 689, 740, kTopRow), K(u"\\", 41, 740, 816, kTopRow),
    // ids 143 to 155
    K(u"Caps Lock", 42, 51, 141, kHomeRow), K(u"A", 43, 142, 192, kHomeRow), K(u"S", 44, 193, 243, kHomeRow),
    K(u"D", 45, 244, 294, kHomeRow), K(u"F", 46, 295, 345, kHomeRow), K(u"G", 47, 346, 396, kHomeRow),
    K(u"H", 48, 397, 447, kHomeRow), K(u"J", 49, 448, 498, kHomeRow), K(u"K", 50, 499, 549, kHomeRow),
    K(u"L", 51, 550, 600, kHomeRow), K(u";", 52, 601, 651, kHomeRow), K(u"'", 53, 652, 702, kHomeRow),
    K(u"Enter", 54, 703, 816, kHomeRow),
    // ids 156 to 168
    K(u"Shift", 55, 51, 115, kShiftRow), K(u"ISO", 204, 116, 166, kShiftRow), K(u"Z", 56, 167, 217, kShiftRow),
    K(u"X", 57, 218, 268, kShiftRow), K(u"C", 58, 269, 319, kShiftRow), K(u"V", 59, 320, 370, kShiftRow),
    K(u"B", 60, 371, 421, kShiftRow), K(u"N", 61, 422, 472, kShiftRow), K(u"M", 62, 473, 523, kShiftRow),
    K(u",", 63, 524, 574, kShiftRow), K(u".", 64, 575, 625, kShiftRow), K(u"/", 65, 626, 676, kShiftRow),
    K(u"Shift", 66, 677, 816, kShiftRow),
    // ids 169 to 176
    K(u"Ctrl", 67, 51, 115, kSpaceRow), K(u"Win", 68, 116, 179, kSpaceRow), K(u"Alt", 69, 180, 243, kSpaceRow),
    K(u"Space", 70, 244, 561, kSpaceRow), K(u"Alt", 71, 561, 625, kSpaceRow), K(u"Win", 72, 625, 689, kSpaceRow),
    K(u"Menu", 73, 689, 753, kSpaceRow), K(u"Ctrl", 74, 753, 816, kSpaceRow),
    // ids 177 to 192: the navigation block
    K(u"F15", 212, 830, 880, kFunctionRow), K(u"F16", 213, 881, 931, kFunctionRow),
    K(u"F17", 214, 932, 982, kFunctionRow),
    K(u"PrtSc", 78, 830, 880, kNumberRow), K(u"ScrLk", 79, 881, 931, kNumberRow), K(u"Pause", 80, 932, 982, kNumberRow),
    K(u"Ins", 81, 830, 880, kTopRow), K(u"Home", 82, 881, 931, kTopRow), K(u"PgUp", 83, 932, 982, kTopRow),
    K(u"Del", 84, 830, 880, kHomeRow), K(u"End", 85, 881, 931, kHomeRow), K(u"PgDn", 86, 932, 982, kHomeRow),
    K(u"\u2191", 87, 881, 931, kShiftRow),
    K(u"\u2190", 88, 830, 880, kSpaceRow), K(u"\u2193", 89, 881, 931, kSpaceRow), K(u"\u2192", 90, 932, 982, kSpaceRow),
    // ids 193 to 213: F18 to F21 and the numeric keypad
    K(u"F18", 215, 996, 1046, kFunctionRow), K(u"F19", 216, 1047, 1098, kFunctionRow),
    K(u"F20", 217, 1098, 1148, kFunctionRow), K(u"F21", 218, 1149, 1200, kFunctionRow),
    K(u"Num", 91, 996, 1046, kNumberRow), K(u"/", 92, 1047, 1098, kNumberRow), K(u"*", 93, 1098, 1148, kNumberRow),
    K(u"7", 94, 996, 1046, kTopRow), K(u"8", 95, 1047, 1098, kTopRow), K(u"9", 96, 1098, 1148, kTopRow),
    K(u"4", 97, 996, 1046, kHomeRow), K(u"5", 98, 1047, 1098, kHomeRow), K(u"6", 99, 1098, 1148, kHomeRow),
    K(u"1", 100, 996, 1046, kShiftRow), K(u"2", 101, 1047, 1098, kShiftRow), K(u"3", 102, 1098, 1148, kShiftRow),
    K(u"0", 103, 996, 1098, kSpaceRow), K(u".", 104, 1098, 1148, kSpaceRow),
    K(u"-", 105, 1149, 1200, kNumberRow), K(u"+", 106, 1149, 1200, kPlusKey), K(u"Enter", 107, 1149, 1200, kEnterKey),
}};

// Catches a short table as well: std::array value-initialises entries past the initialiser list,
// which leaves a null legend and code 0.
constexpr bool EveryKeyFilledOnce() {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    // Only the code has to be unique. Legends repeat (two Shift, Alt, Win and Ctrl keys, keypad
    // digits), and a duplicate legend passes.
    if (kKeys[i].legend == nullptr || kKeys[i].hwCode <= 0) return false;
    // Compares each entry with the entries before it only, so each pair is checked once; 114
    // entries make 6441 comparisons at compile time.
    for (std::size_t j = 0; j < i; ++j) {
      if (kKeys[j].hwCode == kKeys[i].hwCode) return false;
    }
  }
  return true;
}
// A table edit that breaks either rule stops the build instead of producing a key with no code or
// two keys that pick one code.
static_assert(EveryKeyFilledOnce(), "a key is missing or picks a code twice");

}  // namespace

// The fixed extent lets callers index by id − VIRTUAL_KEY_FIRST_ID without a size check.
std::span<const VirtualKey, VIRTUAL_KEY_COUNT> VirtualKeyTable() { return kKeys; }

void FillVirtualKeyboardItems(SkinItem* items, int count) {
  // Needs all 120 records (6 fixed, 114 keys); a shorter array gets nothing written, not a partial
  // fill.
  if (!items || count < VIRTUAL_ITEM_COUNT) return;
  FillSkinButton(items[0], VIRTUAL_ITEM_CLOSE, {1210, 18, 1230, 38});
  FillSkinButton(items[1], VIRTUAL_ITEM_OK, {448, 447, 571, 479});
  FillSkinButton(items[2], VIRTUAL_ITEM_CANCEL, {683, 447, 807, 479});
  // The title carries the close box's id; it lies where the window is dragged.
  FillSkinLabel(items[3], VIRTUAL_ITEM_CLOSE, {500, 17, 640, 37}, 17, u"가상 키보드", u"虚拟键盘", u"Virtual Keyboard");
  // The OK and Cancel labels share their buttons' left, right and bottom, but start 10 pixels
  // lower (457 against 447).
  FillSkinLabel(items[4], VIRTUAL_ITEM_OK, {448, 457, 571, 479}, 13, u"확인", u"确定", u"OK");
  FillSkinLabel(items[5], VIRTUAL_ITEM_CANCEL, {683, 457, 807, 479}, 13, u"취소", u"取消", u"Cancel");
  // Record and id advance together. n = 0 writes record 6, id 100, Esc with code 1; n = 113 writes
  // record 119, id 213, the keypad Enter with code 107.
  for (int n = 0; n < VIRTUAL_KEY_COUNT; ++n) {
    const VirtualKey& key = kKeys[static_cast<std::size_t>(n)];
    SkinItem& item = items[VIRTUAL_FIRST_KEY_RECORD + n];
    FillSkinButton(item, VIRTUAL_KEY_FIRST_ID + n, key.rect);
    // Both the key index and the device code field get the table's code, not the position n.
    item.m_nKeyIndex = key.hwCode;
    item.m_nHwCode = key.hwCode;
    // A key is picked and dropped again.
    SetSkinRole(item, platform::AccessibleRole::CheckBox, SKIN_PICTURE_SET);
  }
}
