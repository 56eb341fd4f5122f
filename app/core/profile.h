// The profile file (.pro): what a file may bring into the configuration, and
// the texts the main window shows when saving or opening one fails. The file
// is written and read by CAppData::SaveProfile / LoadProfile and, list by list,
// by CItemList::WriteXml / ReadXml.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Levels of nested lists read from a file: library, entry, content list. A
// list below them reads as an empty list in constructor state, so a crafted
// file cannot build a tree deep enough to exhaust the stack when it is
// copied or destroyed.
constexpr int PROFILE_MAX_LIST_LEVELS = 3;

// An item whose ID would make a list longer than this is skipped. The
// longest key definition the keyboard takes is a macro of 65,535 events, so
// no content list can be longer, and no library gets near it.
constexpr int PROFILE_MAX_LIST_ITEMS = 65536;

// Items that one read may add only to fill gaps between the IDs of a file
// (IDs that never appear). Files the program writes have no gaps; without a
// bound, a small file of scattered large IDs would demand gigabytes.
constexpr long long PROFILE_MAX_GAP_ITEMS = 1LL << 18;

// Ranges of the values a file may bring in; anything outside is brought to the
// nearest end (modes and device key codes outside their range become 0).
constexpr int PROFILE_MAX_HWCODE = 221;
constexpr int PROFILE_MAX_COLOUR = 255;
constexpr int PROFILE_MAX_VIEW_SIZE = 9;   // the tallest list on any screen
constexpr int PROFILE_MAX_CYCLES = 255;    // the play count the keyboard keeps
constexpr int PROFILE_MAX_DELAY = 65535;   // delays travel as 16 bits
constexpr int PROFILE_MAX_PLAY_MODE = 2;

// The settings a "List" element has, in the order it writes them.
constexpr std::size_t PROFILE_LIST_SETTINGS = 7;

// What every list of one read shares.
struct ItemListReadState {
  // Items the read may still add beyond the items a file holds.
  long long gapItems = PROFILE_MAX_GAP_ITEMS;
  // The text of the last "List" tag read and its settings as written: a
  // recorded macro repeats one tag hundreds of times, and the same text
  // reads as the same values.
  std::u16string lastListTag;
  std::array<int, PROFILE_LIST_SETTINGS> lastListSettings{};
};

// Messages of the main window, by language code ("zh-CN" Chinese, "en-US"
// English, anything else Korean).
std::u16string ProfileSaveFailedText(std::string_view language);
std::u16string ProfileOpenFailedText(std::string_view language);

// Whether a profile saved for `profileKeyCount` keys (what LoadProfile
// tells) belongs to the layout family of a device type. The families' key
// counts differ, so the count names the family; a profile of another family
// would put its keys' assignments on keys of other names.
bool ProfileFitsDeviceType(int profileKeyCount, int deviceType);
