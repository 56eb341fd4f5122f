// What the backlight settings screen and its key selection screen lay out,
// at design size: their fixed items, the one rectangle table of the 82 keys
// that both screens share, and the ring a key's colour frame draws around
// it. Constant data, no Qt: the resource generator draws both screens'
// pictures from these same tables.
//
// Both screens open only for 82-key keyboards, so they have this one layout.
#pragma once

#include <array>
#include <span>

#include "app/layout/screen_records.h"
#include "platform/core/types.h"

// Record counts of the two screens.
constexpr int BKLIGHT_ITEM_COUNT = 126;
constexpr int MULTISELECT_ITEM_COUNT = 114;

// Design sizes of the two screens' pictures.
constexpr SIZE BKLIGHT_PICTURE_SIZE{860, 470};
constexpr SIZE MULTISELECT_PICTURE_SIZE{870, 470};

// Both screens' pictures show this colour nowhere but outside their body.
constexpr COLORREF BKLIGHT_COLOR_KEY = RGB(1, 3, 255);

// Ids of the fixed items; a label carries the id of the button it names.
enum BkLightItemId : int {
  BKLIGHT_ITEM_CLOSE = 88,
  BKLIGHT_ITEM_READ = 89,
  BKLIGHT_ITEM_DEFAULT = 90,
  BKLIGHT_ITEM_WRITE = 91,
  BKLIGHT_ITEM_CANCEL = 92,
  BKLIGHT_ITEM_OK = 94,
  BKLIGHT_ITEM_SET_ALL = 95,
  BKLIGHT_ITEM_MULTI_KEY = 97,
};
enum MultiSelectItemId : int {
  MULTISELECT_ITEM_CLOSE = 88,
  MULTISELECT_ITEM_SET_COLOR = 97,
};

// Key ids each screen acts on (ITEM_KEY_BASE + key index); wider than the
// 82 keys the layout has.
constexpr int BKLIGHT_KEY_ID_LAST = 208;
constexpr int MULTISELECT_KEY_ID_LAST = 207;
// Only items below this id show the hover picture: keys never do.
constexpr int BKLIGHT_HOVER_ID_LIMIT = 100;

// Key index k lies in record first + k − 1, in key-index order.
constexpr int BKLIGHT_FIRST_KEY_RECORD = 16;
constexpr int MULTISELECT_FIRST_KEY_RECORD = 4;

// The fixed items in record order from record 0: buttons, then labels.
std::span<const FixedItem> BkLightFixedItems();
std::span<const FixedItem> MultiSelectFixedItems();

// The rectangle of every key of the 82-key family on both screens,
// index = key index − 1.
std::span<const RECT> BkLightKeyRects();

// Width of a key's colour frame, in window pixels at every scale.
constexpr int KEY_FRAME_WIDTH = 2;

// The four rectangles of a key's colour frame: a ring just outside the key's
// rectangle (left, right, top and bottom strips).
constexpr std::array<RECT, 4> KeyFrameRing(const RECT& key) {
  const int w = KEY_FRAME_WIDTH;
  return {{{key.left - w, key.top - w, key.left, key.bottom + w},
           {key.right, key.top - w, key.right + w, key.bottom + w},
           {key.left, key.top - w, key.right, key.top},
           {key.left, key.bottom, key.right, key.bottom + w}}};
}

// The colour of a stored red, green, blue triple: only the low 8 bits of
// each component count.
constexpr COLORREF KeyLightColour(const std::array<int, 3>& rgb) {
  return RGB(rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF);
}
