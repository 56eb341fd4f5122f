// What the trigger screen and the trigger value editor show, as constant
// data without Qt: the fixed records of both screens, the key rectangles of
// the trigger screen per layout family (app/layout/trigger_keys.h, shared
// with the key travel monitor), the marker colours, the value bounds, the
// text of a travel value and the places of the edits and of the editor's
// range bar. The screens lay themselves out from these tables and the
// resource generator draws their pictures from the same ones.
//
// Rectangles are (left, top, right, bottom) in design pixels of the screen's
// background picture; the screens multiply them by the UI scale once.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/keyboard.h"
#include "app/layout/screen_records.h"
#include "app/layout/trigger_keys.h"
#include "platform/core/types.h"

// ---------------------------------------------------------------------------
// Trigger screen

enum TriggerItemId : int {
  TRIGGER_ITEM_CLOSE = 81,
  TRIGGER_ITEM_SELECT_ALL = 82,
  TRIGGER_ITEM_SET = 83,
  TRIGGER_ITEM_READ = 84,
  TRIGGER_ITEM_WRITE = 85,
  TRIGGER_ITEM_OK = 86,
  TRIGGER_ITEM_CANCEL = 87,
  TRIGGER_ITEM_TRACK = 88,
  TRIGGER_LABEL_TITLE = 91,
  TRIGGER_LABEL_SELECT_ALL = 92,
  TRIGGER_LABEL_SET = 93,
  TRIGGER_LABEL_READ = 94,
  TRIGGER_LABEL_WRITE = 95,
  TRIGGER_LABEL_OK = 96,
  TRIGGER_LABEL_CANCEL = 97,
  TRIGGER_LABEL_TRACK = 98,
  TRIGGER_LABEL_RANGES = 99,
};

// Design size of the trigger screen's pictures, every family alike.
constexpr SIZE TRIGGER_PICTURE_SIZE{1250, 470};

// The screen's record array: 17 fixed records, then the family's keys.
constexpr int TRIGGER_ITEM_COUNT = 126;
constexpr int TRIGGER_FIXED_COUNT = 17;
// See-through colour of the trigger screen's pictures (red 1, green 3, blue 255).
constexpr COLORREF TRIGGER_COLOR_KEY = RGB(1, 3, 255);

// The fixed records 0..16, the same for every family: buttons (id and
// rectangle) first, then the labels with their captions.
std::span<const FixedItem> TriggerFixedItems();

// The info panel in client pixels at UI scale s: x = trunc(59 s),
// y = trunc(152 s) + 1, width trunc(170 s), height trunc(64 s) + 1.
RECT TriggerInfoPanelRect(double scale);
// What the panel covers at design size (the pictures leave it dark).
constexpr RECT TRIGGER_INFO_PANEL = {59, 152, 229, 218};
// Character height of the panel's text at design size.
constexpr int TRIGGER_INFO_FONT = 13;
// The panel's text and ground.
constexpr COLORREF TRIGGER_INFO_TEXT = RGB(255, 111, 0);
constexpr COLORREF TRIGGER_INFO_GROUND = RGB(28, 28, 28);

// ---------------------------------------------------------------------------
// Trigger values

// Bounds of the values the screens offer, in tenths of a millimetre and
// threshold steps.
constexpr int TRIGGER_UPPER_MIN = 8;
constexpr int TRIGGER_UPPER_MAX = 28;
constexpr int TRIGGER_LOWER_MIN = 10;
constexpr int TRIGGER_LOWER_MAX = 30;
constexpr int TRIGGER_THRESHOLD_MAX = 4;
// The travel texts run a little past the bounds (to 3.2 mm).
constexpr int TRIGGER_TRAVEL_TEXT_MIN = 8;
constexpr int TRIGGER_TRAVEL_TEXT_MAX = 32;
constexpr int TRIGGER_TRAVEL_TEXT_COUNT = 40;
constexpr int TRIGGER_THRESHOLD_TEXT_COUNT = 5;

// Marker colour of each travel value from 0.8 mm (index 0 = value 8) to 3.0 mm.
constexpr int TRIGGER_MARKER_FIRST = 8;
constexpr std::array<COLORREF, 23> TRIGGER_MARKER_COLOURS = {
    0x0000144E, 0x00002E69, 0x000040BD, 0x00001BEF, 0x00B203F7, 0x00009DEC,  // 0.8 .. 1.3
    0x0000C7CE, 0x000082B8, 0x00005E76, 0x00008955, 0x0000FF00, 0x0080FF00,  // 1.4 .. 1.9
    0x00FFFF00, 0x00808000, 0x00404000, 0x00202000, 0x00863120, 0x00FF8000,  // 2.0 .. 2.5
    0x00FF4000, 0x00FF0000, 0x00800000, 0x00400000, 0x00000000,              // 2.6 .. 3.0
};

// Entry i of a text table of the screens, or nothing when i lies outside it
// (values read from the keyboard can be any byte).
template <std::size_t N>
std::u16string TextAt(const std::array<std::u16string, N>& texts, int i) {
  return i >= 0 && i < static_cast<int>(N) ? texts[static_cast<std::size_t>(i)] : std::u16string();
}

// The text of a travel of `tenths` tenths of a millimetre, one decimal, with
// `unit` behind it ("0.8mm"); empty outside the travel texts' range.
std::u16string TravelText(int tenths, std::u16string_view unit);
// The text of a threshold step (0.3 to 0.7 mm); empty outside 0..4.
std::u16string ThresholdText(int step, std::u16string_view unit);

// The info panel's texts in a language ("KOREA", "zh-CN", "en-US"; any
// other code gives the Korean): the legend it shows until a key is hovered,
// the values of a key (travel and threshold texts with their unit), and
// every text it can show, the widest values included, for fitting its font.
std::u16string TriggerInfoLegend(std::string_view language);
std::u16string TriggerInfoText(std::string_view language, std::u16string_view upper, std::u16string_view lower,
                               std::u16string_view threshold);
std::vector<std::u16string> TriggerInfoTexts(std::string_view language);
// The unit the panel's values carry.
inline constexpr std::u16string_view TRIGGER_INFO_UNIT = u"mm";

// A threshold step as the screens show it: one outside 0..4 shows as step 0.
int ShownThresholdStep(int step);
// The triple as the screens draw it: an upper limit outside its bounds
// becomes the lowest, a lower limit outside its bounds the highest. The
// threshold is left as it is.
KeyTrigger NormalisedLimits(KeyTrigger trigger);
// The editor's seed: each field clamped on its own as above, and a threshold
// above its bound (or below 0) becomes step 0.
KeyTrigger EditorSeed(KeyTrigger trigger);

// ---------------------------------------------------------------------------
// Trigger value editor

enum TriggerSetItemId : int {
  TRIGGER_SET_LABEL_TITLE = 78,
  TRIGGER_SET_LABEL_OK = 79,
  TRIGGER_SET_LABEL_CANCEL = 80,
  TRIGGER_SET_LABEL_UPPER = 81,
  TRIGGER_SET_LABEL_LOWER = 82,
  TRIGGER_SET_LABEL_THRESHOLD = 83,
  TRIGGER_SET_LABEL_UPPER_2 = 84,  // second lines, Korean only
  TRIGGER_SET_LABEL_LOWER_2 = 85,
  TRIGGER_SET_CLOSE = 88,
  TRIGGER_SET_OK = 89,
  TRIGGER_SET_CANCEL = 90,
  TRIGGER_SET_UPPER_DOWN = 91,
  TRIGGER_SET_UPPER_UP = 92,
  TRIGGER_SET_LOWER_DOWN = 93,
  TRIGGER_SET_LOWER_UP = 94,
  TRIGGER_SET_THRESHOLD_DOWN = 95,
  TRIGGER_SET_THRESHOLD_UP = 96,
};

constexpr int TRIGGER_SET_ITEM_COUNT = 17;
// Design size of the editor's pictures.
constexpr SIZE TRIGGER_SET_PICTURE_SIZE{385, 230};
// See-through colour of the editor's pictures (pure blue).
constexpr COLORREF TRIGGER_SET_COLOR_KEY = RGB(0, 0, 255);

// The editor's records in array order. The two Korean second lines are in
// it; `korean` false leaves them out (the records after the last one kept
// stay empty).
std::vector<FixedItem> TriggerSetItems(bool korean);

// The three value edits: upper limit, lower limit, threshold.
enum class TriggerSetEdit { Upper = 0, Lower = 1, Threshold = 2 };
constexpr int TRIGGER_SET_EDIT_COUNT = 3;
// An edit in client pixels at UI scale s: x = trunc(310 s), width trunc(28 s),
// height trunc(14 s) + 1, y = trunc(top s) + 1 with top 86, 118 or 143.
RECT TriggerSetEditRect(TriggerSetEdit edit, double scale);
// The edits at design size (their dark grounds in the pictures).
RECT TriggerSetEditDesignRect(TriggerSetEdit edit);
constexpr int TRIGGER_SET_EDIT_FONT = 13;
constexpr COLORREF TRIGGER_SET_EDIT_TEXT = RGB(255, 111, 0);
constexpr COLORREF TRIGGER_SET_EDIT_GROUND = RGB(30, 30, 30);

// The range bar's column: 72 design pixels from y 82 stand for 0 to 4.0 mm.
constexpr RECT TRIGGER_SET_BAR_COLUMN = {185, 82, 201, 154};
constexpr int TRIGGER_SET_BAR_TENTHS = 40;
// The bar of a triple, from the press point down to the release point, in
// design pixels; empty or inverted (bottom ≤ top) when the upper limit is
// not above the lower one.
RECT TriggerSetBarRect(const KeyTrigger& trigger);
