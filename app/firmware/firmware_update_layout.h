// The firmware update screen's records, edit places and progress strip at
// design size, one layout for every device type. Kept apart from the screen
// so the skin generator draws its pictures from the very records the screen
// lays out.
#pragma once

#include "app/core/skin_item.h"
#include "app/firmware/firmware_writer.h"  // FIRMWARE_PERCENT_FULL
#include "platform/core/types.h"

constexpr int FIRMWARE_ITEM_COUNT = 107;
// Record ids; a button's label carries the button's id + 100.
constexpr int FIRMWARE_ITEM_CLOSE = 89;
constexpr int FIRMWARE_ITEM_GET_VERSION = 90;
constexpr int FIRMWARE_ITEM_OPEN = 91;
constexpr int FIRMWARE_ITEM_UPDATE = 92;
constexpr int FIRMWARE_ITEM_CANCEL = 93;
constexpr int FIRMWARE_LABEL_FILE = 187;
constexpr int FIRMWARE_LABEL_TITLE = 188;
constexpr int FIRMWARE_LABEL_GET_VERSION = 190;
constexpr int FIRMWARE_LABEL_OPEN = 191;
constexpr int FIRMWARE_LABEL_UPDATE = 192;
constexpr int FIRMWARE_LABEL_CANCEL = 193;

// The two read-only edits: the keyboard's version text and the chosen file.
constexpr int FIRMWARE_EDIT_VERSION = 1001;
constexpr int FIRMWARE_EDIT_FILE = 1002;
constexpr RECT FIRMWARE_EDIT_VERSION_RECT{30, 78, 260, 94};
constexpr RECT FIRMWARE_EDIT_FILE_RECT{95, 116, 260, 133};
constexpr int FIRMWARE_EDIT_FONT_SIZE = 15;
// The edits' font at a UI scale: trunc(15 x scale), kept inside the shared fonts.
constexpr int FirmwareEditFont(double scale) {
  return SkinFontIndex(static_cast<int>(FIRMWARE_EDIT_FONT_SIZE * scale));
}
constexpr COLORREF FIRMWARE_EDIT_TEXT = RGB(255, 111, 0);
constexpr COLORREF FIRMWARE_EDIT_BACKGROUND = RGB(50, 50, 50);

// The progress strip: revealed from the left out of the bar picture.
constexpr RECT FIRMWARE_STRIP_RECT{29, 153, 356, 161};
constexpr int FIRMWARE_STRIP_WIDTH = 327;
// The width of the strip shown for a percentage, in design pixels.
constexpr int FirmwareStripWidth(int percent) { return percent * FIRMWARE_STRIP_WIDTH / FIRMWARE_PERCENT_FULL; }

// Fills records 0..10 of the screen's array of `count` records (the others
// keep their constructed values). Does nothing when count is below 11.
void FillFirmwareItems(SkinItem* items, int count);
