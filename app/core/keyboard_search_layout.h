// The records of the window start-up shows while it looks for a keyboard
// the first look did not find, at design size. Kept apart from the window
// so the skin generator draws its pictures from the very records it lays
// out.
#pragma once

#include "app/core/skin_item.h"
#include "platform/core/types.h"

constexpr int KEYBOARD_SEARCH_ITEM_COUNT = 6;
// Record ids.
constexpr int KEYBOARD_SEARCH_ITEM_CLOSE = 1;
constexpr int KEYBOARD_SEARCH_ITEM_STOP = 2;
constexpr int KEYBOARD_SEARCH_ITEM_TITLE = 10;
constexpr int KEYBOARD_SEARCH_ITEM_LOOKING = 11;
constexpr int KEYBOARD_SEARCH_ITEM_PLUG_IN = 12;
constexpr int KEYBOARD_SEARCH_ITEM_STOP_LABEL = 13;
// Its pictures in the resource library: background and hover.
constexpr int KEYBOARD_SEARCH_PICTURE_ID = 306;
constexpr int KEYBOARD_SEARCH_HOVER_PICTURE_ID = 307;
constexpr SIZE KEYBOARD_SEARCH_PICTURE_SIZE{400, 200};

// Fills the window's KEYBOARD_SEARCH_ITEM_COUNT records; does nothing when
// `count` is smaller.
void FillKeyboardSearchItems(SkinItem* items, int count);
