// What the key travel monitor shows, as constant data without Qt: its fixed
// records, the key rectangles of the five layout families, the size of its
// pictures, the place of the travel bar and how a travel reading becomes the
// bar's height. The monitor lays itself out from these tables and the
// resource generator draws its pictures from the same ones.
//
// Rectangles are (left, top, right, bottom) in design pixels of the
// monitor's background picture; the monitor multiplies them by the UI scale
// once.
#pragma once

#include <span>

#include "app/core/keyboard.h"
#include "app/layout/screen_records.h"
#include "platform/core/types.h"

enum TrackItemId : int {
  TRACK_ITEM_CLOSE = 81,
  TRACK_LABEL_TITLE = 91,
  TRACK_LABEL_HINT = 92,
};

// The monitor's record array: 3 fixed records, then the family's keys.
constexpr int TRACK_ITEM_COUNT = 112;
constexpr int TRACK_FIXED_COUNT = 3;
// See-through colour of the monitor's pictures (red 1, green 3, blue 255).
constexpr COLORREF TRACK_COLOR_KEY = RGB(1, 3, 255);

// The timer that asks the keyboard for the travel, and its period.
constexpr UINT TRACK_TIMER_ID = 1;
constexpr UINT TRACK_PERIOD_MS = 100;

// Design size of the monitor's pictures of a family (the 82-key family's are
// narrower); the wide size for LayoutFamily::None.
SIZE TrackPictureSize(LayoutFamily family);

// The fixed records 0..2: the close box (its place depends on the family),
// the title and the hint.
std::span<const FixedItem> TrackFixedItems(LayoutFamily family);

// The 82-key family shows the trigger screen's keys this much lower.
constexpr POINT TRACK_KEYS82_OFFSET{0, 50};
// The monitor's key rectangles of a family, index = key index − 1; empty for
// LayoutFamily::None.
std::span<const RECT> TrackKeyRects(LayoutFamily family);

// ---------------------------------------------------------------------------
// The travel bar

// Where the bar hangs from its top edge and how tall it grows at full travel.
struct TrackBar {
  POINT origin;
  int width;
  int fullHeight;
};
TrackBar TrackBarOf(LayoutFamily family);
// The bar `pixels` high (0: empty), in design pixels.
RECT TrackBarRect(LayoutFamily family, int pixels);

// Travel readings: this and less counts as no travel, from TRACK_TRAVEL_CAP
// on as full travel, which TRACK_TRAVEL_FULL stands for.
constexpr int TRACK_TRAVEL_NONE = 8;
constexpr int TRACK_TRAVEL_CAP = 36;
constexpr int TRACK_TRAVEL_FULL = 40;
// The bar is redrawn only when it would move by more than this.
constexpr int TRACK_REDRAW_PIXELS = 2;

// The bar's height for a travel reading, in design pixels (integer division).
int TrackTravelPixels(LayoutFamily family, int travel);
// Whether a bar drawn `drawn` pixels high is redrawn at `pixels`.
constexpr bool TrackBarMoves(int drawn, int pixels) {
  return pixels - drawn > TRACK_REDRAW_PIXELS || drawn - pixels > TRACK_REDRAW_PIXELS;
}
