// The virtual keyboard's records: its close box, OK and Cancel, their
// labels, and the 114 keys of a full-size keyboard with the device key code
// (HWCode) each one picks. Constant data, no Qt: the screen lays itself out
// from it and the skin generator draws the keyboard's pictures from it, so a
// keycap and the area that picks it never disagree.
//
// Rectangles are (left, top, right, bottom) in design pixels of the virtual
// keyboard's background picture.
#pragma once

#include <span>

#include "app/core/skin_item.h"
#include "platform/core/types.h"

constexpr int VIRTUAL_ITEM_COUNT = 120;

// Record ids. The labels of OK and Cancel carry their button's id.
constexpr int VIRTUAL_ITEM_CLOSE = 88;
constexpr int VIRTUAL_ITEM_OK = 89;
constexpr int VIRTUAL_ITEM_CANCEL = 90;
// Key items: record VIRTUAL_FIRST_KEY_RECORD + n has id VIRTUAL_KEY_FIRST_ID + n.
constexpr int VIRTUAL_KEY_FIRST_ID = 100;
constexpr int VIRTUAL_KEY_LAST_ID = 213;
constexpr int VIRTUAL_FIRST_KEY_RECORD = 6;
constexpr int VIRTUAL_KEY_COUNT = VIRTUAL_KEY_LAST_ID - VIRTUAL_KEY_FIRST_ID + 1;
static_assert(VIRTUAL_FIRST_KEY_RECORD + VIRTUAL_KEY_COUNT == VIRTUAL_ITEM_COUNT);

constexpr bool IsVirtualKeyId(int id) { return id >= VIRTUAL_KEY_FIRST_ID && id <= VIRTUAL_KEY_LAST_ID; }

// The see-through colour of the pictures (red 0, green 0, blue 255).
constexpr COLORREF VIRTUAL_COLOR_KEY = 0x00FF0000;
// Labels: one colour whether selected or not, always centred.
constexpr COLORREF VIRTUAL_LABEL_COLOUR = 0x00C8C8C8;
// The status line: an edit control over a plain ground of its background
// colour, at design (left, top, width, height).
constexpr RECT VIRTUAL_STATUS_AREA{33, 452, 433, 467};
constexpr int VIRTUAL_STATUS_FONT = 15;
constexpr COLORREF VIRTUAL_STATUS_TEXT = 0x00006FFF;
constexpr COLORREF VIRTUAL_STATUS_GROUND = 0x002A2A2A;

// One key of the picture: its legend (part of the picture, never drawn by
// the screen), the HWCode it picks and its rectangle.
struct VirtualKey {
  const char16_t* legend;
  int hwCode;
  RECT rect;
};

// The 114 keys in id order (id = VIRTUAL_KEY_FIRST_ID + position).
std::span<const VirtualKey, VIRTUAL_KEY_COUNT> VirtualKeyTable();

// Fills the records of the screen's array of `count` records; records
// beyond what the table holds keep their constructed values. Does nothing
// when count is below VIRTUAL_ITEM_COUNT.
void FillVirtualKeyboardItems(SkinItem* items, int count);
