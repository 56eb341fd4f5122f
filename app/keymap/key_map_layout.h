// The key-settings screen's records at design size: seven pages over one
// 630 x 400 picture per page, the controls' places and the scroll bars'
// placement. Kept apart from the screen so the skin generator draws the page
// pictures from the very records the screen lays out.
#pragma once

#include "app/core/skin_item.h"
#include "platform/core/types.h"

constexpr int KEYMAP_ITEM_COUNT = 219;
constexpr int KEYMAP_PAGE_COUNT = 7;
constexpr int KEYMAP_RECORDS_WIRELESS = 196;
constexpr int KEYMAP_RECORDS_WIRED = 187;
constexpr SIZE KEYMAP_PICTURE_SIZE{630, 400};
constexpr COLORREF KEYMAP_COLOR_KEY = RGB(0, 0, 255);
constexpr COLORREF KEYMAP_GREEN = RGB(0, 255, 0);

// Item ids. Ids below 100 belong to every page, id / 100 is the page of the
// others.
enum KeyMapItemId : int {
  KM_TITLE = 40,
  KM_CLEAR = 86,
  KM_DEFAULT = 87,
  KM_OK = 88,
  KM_CANCEL = 89,
  KM_TAB_FIRST = 90,  // tabs 90..96 show pages 1..7
  KM_TAB_LAST = 96,
  KM_CLOSE = 97,
  KM_SHARED_FIRST = 81,  // the click search takes ids 81..99 on every page
  KM_SHARED_LAST = 99,
  // Page 1.
  KM_SINGLE = 101,
  KM_COMBO = 102,
  KM_RECORD_SINGLE = 104,
  KM_NEW_COMBO = 105,
  KM_DELETE_COMBO = 106,
  KM_RECORD_COMBO = 107,
  KM_VIRTUAL_SINGLE = 108,
  KM_VIRTUAL_COMBO = 109,
  KM_COMBO_ROW_FIRST = 121,
  KM_COMBO_ROW_LAST = 126,
  KM_COMBO_KEYS_ROW_FIRST = 141,
  KM_COMBO_KEYS_ROW_LAST = 143,
  KM_SINGLE_LABEL = 151,
  KM_COMBO_LABEL = 152,
  KM_START_REC_SINGLE = 154,
  KM_STOP_REC_SINGLE = 155,
  KM_SINGLE_KEY_LABEL = 158,
  KM_START_REC_COMBO = 159,
  KM_STOP_REC_COMBO = 160,
  // Page 2.
  KM_PLAY_TIMES = 201,
  KM_AUTO_DELAY = 203,
  KM_NEW_MACRO = 205,
  KM_DELETE_MACRO = 206,
  KM_RECORD_MACRO = 207,
  KM_PLAY_WHILE_PRESSED = 208,
  KM_PLAY_TOGGLE = 209,
  KM_RECORDED_DELAY = 210,
  KM_MACRO_ROW_FIRST = 221,
  KM_MACRO_ROW_LAST = 229,
  KM_EVENT_ROW_FIRST = 241,
  KM_EVENT_ROW_LAST = 249,
  KM_START_REC_MACRO = 267,
  KM_STOP_REC_MACRO = 268,
  // Page 3.
  KM_EMU_NO_ACTION = 301,
  KM_RECORD_EMU = 302,
  KM_NEW_EMU = 305,
  KM_DELETE_EMU = 306,
  KM_EMU_ROW_FIRST = 321,
  KM_EMU_ROW_LAST = 329,
  KM_EMU_KEY_ROW_FIRST = 341,
  KM_EMU_KEY_ROW_LAST = 349,
  KM_START_REC_EMU = 352,
  KM_STOP_REC_EMU = 353,
  // Function catalogues of pages 4 to 7.
  KM_MEDIA_FIRST = 401,
  KM_MEDIA_LAST = 418,
  KM_MOUSE_FIRST = 502,
  KM_MOUSE_LAST = 515,
  KM_FUNCTION_FIRST = 600,
  KM_FUNCTION_LAST = 660,
  KM_POWER_FIRST = 701,
  KM_POWER_LAST = 703,
};

constexpr int KeyMapPageOf(int id) { return id / 100; }
constexpr bool IsKeyMapSharedId(int id) { return id >= KM_SHARED_FIRST && id <= KM_SHARED_LAST; }

// The catalogue page (4..7) whose function buttons carry this id, or 0.
constexpr int KeyMapCataloguePage(int id) {
  if (id >= KM_MEDIA_FIRST && id <= KM_MEDIA_LAST) return 4;
  if (id >= KM_MOUSE_FIRST && id <= KM_MOUSE_LAST) return 5;
  if (id >= KM_FUNCTION_FIRST && id <= KM_FUNCTION_LAST) return 6;
  if (id >= KM_POWER_FIRST && id <= KM_POWER_LAST) return 7;
  return 0;
}
// The rows of the working lists, one run of consecutive ids a list: on
// pages 1 to 3 the library on the left and the content of its entry under
// the cursor on the right. The combination's key rows (page 1's content)
// are rows of the item table like the others, but its edit lies over them
// and shows those keys: they keep no caption and take no click.
struct KeyMapRowRun {
  int first, last;
  constexpr int Count() const { return last - first + 1; }
  constexpr bool Holds(int id) const { return id >= first && id <= last; }
};
struct KeyMapPageRows {
  KeyMapRowRun library, content;
};
constexpr KeyMapPageRows KEYMAP_PAGE_ROWS[3] = {
    {{KM_COMBO_ROW_FIRST, KM_COMBO_ROW_LAST}, {KM_COMBO_KEYS_ROW_FIRST, KM_COMBO_KEYS_ROW_LAST}},
    {{KM_MACRO_ROW_FIRST, KM_MACRO_ROW_LAST}, {KM_EVENT_ROW_FIRST, KM_EVENT_ROW_LAST}},
    {{KM_EMU_ROW_FIRST, KM_EMU_ROW_LAST}, {KM_EMU_KEY_ROW_FIRST, KM_EMU_KEY_ROW_LAST}},
};
// The runs of page 1, 2 or 3; null on the others.
constexpr const KeyMapPageRows* KeyMapRowsOfPage(int page) {
  return page >= 1 && page <= 3 ? &KEYMAP_PAGE_ROWS[page - 1] : nullptr;
}
constexpr bool IsKeyMapListRow(int id) {
  const KeyMapPageRows* rows = KeyMapRowsOfPage(KeyMapPageOf(id));
  return rows && (rows->library.Holds(id) || rows->content.Holds(id));
}

// Function buttons whose tooltip shows (pages 4, 6 and 7).
constexpr bool KeyMapHasTooltip(int id) {
  const int page = KeyMapCataloguePage(id);
  return page == 4 || page == 6 || page == 7;
}

// Device types with the wireless buttons of page 6: the first two types of
// each layout family.
bool KeyMapHasWirelessItems(int deviceType);
// The sets of the records read as objects of their own: the lists.
std::span<const SkinNamedSet> KeyMapNamedSets();

// Fills the first records of `items` (`count` of them, at least
// KEYMAP_ITEM_COUNT) for the device type, in design pixels, and returns how
// many it filled; the rest keep their constructed values. 0 when count is
// too small.
int FillKeyMapItems(SkinItem* items, int count, int deviceType);

// Controls at design size.
constexpr int KEYMAP_EDIT_VALUE_X_ENGLISH = 505;
constexpr int KEYMAP_EDIT_VALUE_X_OTHER = 501;
constexpr int KEYMAP_EDIT_VALUE_Y = 149;
constexpr int KEYMAP_EDIT_DELAY_Y = 210;
constexpr SIZE KEYMAP_EDIT_NUMBER_SIZE{36, 15};
// The play-count (y 149) or delay (y 210) edit at a left edge.
constexpr RECT KeyMapNumberEdit(int x, int y) {
  return {x, y, x + KEYMAP_EDIT_NUMBER_SIZE.cx, y + KEYMAP_EDIT_NUMBER_SIZE.cy};
}
constexpr RECT KEYMAP_EDIT_COMBO{394, 178, 394 + 137, 178 + 88};
constexpr int KEYMAP_EDIT_FONT = 13;
constexpr int KEYMAP_COMBO_FONT = 11;
// The inline editor's place before a row is edited.
constexpr RECT KEYMAP_EDIT_INLINE{60, 116, 187, 129};

// Scroll bars of pages 1 to 3: x, y and height in design pixels; the bar is
// placed at t(x s), 1 + t(y s), 12 s wide and 1 + t(height s) high.
struct KeyMapBarPlace {
  int x, y, height;
};
struct KeyMapPageBars {
  KeyMapBarPlace list, content;
  int pageSize;  // rows of the page's lists
};
constexpr int KEYMAP_BAR_WIDTH = 12;
constexpr KeyMapPageBars KEYMAP_PAGE_BARS[3] = {
    {{358, 175, 90}, {523, 175, 48}, 6},
    {{188, 115, 125}, {401, 115, 125}, 9},
    {{188, 150, 126}, {401, 150, 126}, 9},
};
// A bar's rectangle in client pixels at UI scale s.
RECT KeyMapBarRect(const KeyMapBarPlace& place, double s);
