// What the main window shows besides the key names: where each key sits in
// the main skin picture of its family, and the fixed items (image buttons,
// their captions, the layer switch and the legend of assignment modes) of
// the three main-window variants. Constant data, no Qt: the resource
// generator draws the main-window pictures from these same tables.
//
// Rectangles are (left, top, right, bottom) in design pixels of the main
// skin picture; the window multiplies them by the UI scale once.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "app/layout/key_layouts.h"
#include "app/layout/screen_records.h"
#include "platform/core/types.h"

// Ids of the main window's fixed items.
enum MainItemId : int {
  ITEM_LEGEND_COMBO = 55,
  ITEM_LEGEND_MACRO = 56,
  ITEM_LEGEND_EMULATE = 57,
  ITEM_LEGEND_MEDIA = 58,
  ITEM_LEGEND_MOUSE = 59,
  ITEM_LEGEND_FUNCTION = 60,
  ITEM_LEGEND_POWER = 61,
  ITEM_LABEL_LANGUAGE = 65,
  ITEM_LABEL_DRT = 66,
  ITEM_LABEL_COUNTER = 67,
  ITEM_LABEL_SAVE = 70,
  ITEM_LABEL_OPEN = 71,
  ITEM_LABEL_DEFAULT = 72,
  ITEM_LABEL_WRITE_KEYS = 73,
  ITEM_LABEL_WRITE_LIGHT = 74,
  ITEM_LABEL_LOAD = 75,
  ITEM_LABEL_FIRMWARE = 76,
  ITEM_LABEL_LAYER_TOP = 77,
  ITEM_LABEL_LAYER_FN = 78,
  ITEM_LABEL_TRIGGER = 82,
  ITEM_TRIGGER = 83,
  ITEM_LANGUAGE = 85,
  ITEM_COUNTER = 86,
  ITEM_HELP = 87,
  ITEM_TO_TRAY = 88,
  ITEM_EXIT = 89,
  ITEM_SAVE = 90,
  ITEM_OPEN = 91,
  ITEM_DEFAULT = 92,
  ITEM_WRITE_KEYS = 93,
  ITEM_WRITE_LIGHT = 94,
  ITEM_LOAD = 95,
  ITEM_FIRMWARE = 96,
  ITEM_LAYER_TOP = 97,
  ITEM_LAYER_FN = 98,
};

// The main window's record array size.
constexpr int MAIN_ITEM_COUNT = 143;

// Design size of every main skin picture (fits 1920 x 1080 at scale 1).
constexpr int MAIN_PICTURE_WIDTH = 1260;
constexpr int MAIN_PICTURE_HEIGHT = 710;
// The transparent colour of the main window (red 0, green 0, blue 255).
constexpr COLORREF MAIN_COLOR_KEY = 0x00FF0000;
// Where the window places its info panel, in design pixels.
constexpr RECT MAIN_INFO_PANEL = {38, 506, 1084, 672};

// Marker colour per key assignment mode (index = mode 0..8); modes 0 and 1
// get no marker.
constexpr COLORREF MAIN_MARKER_COLOURS[9] = {
    0x00000000, 0x00C08000, 0x0000FFFF, 0x0000FF00, 0x00FF0A0A,
    0x00FFFF00, 0x000080FF, 0x00FF00FF, 0x000000FF,
};

// The main-window rectangle of every key of a family, index = key index − 1;
// empty for LayoutFamily::None.
std::span<const RECT> MainKeyRects(LayoutFamily family);

// The three sets of fixed items: family 1 with the backlight button (device
// types 1 and 4, and any other type below 10 but 2, 3 and 5), family 1
// without it (types 2, 3, 5), and the wide layout of families 2 to 5.
enum class MainVariant { Family1, Family1NoLight, Wide };

// Everything a main-window builder writes, in record order: buttons from
// record 0, then the keys (with the family's record gap), then the labels.
struct MainWindowPlan {
  LayoutFamily family = LayoutFamily::None;
  MainVariant variant = MainVariant::Family1;
  std::span<const FixedItem> buttons;
  const KeyLayout* keys = nullptr;
  std::span<const RECT> keyRects;  // index = key index − 1
  std::span<const FixedItem> labels;

  int FirstKeyRecord() const { return static_cast<int>(buttons.size()); }
  int FirstLabelRecord() const { return FirstKeyRecord() + (keys ? keys->RecordSpan() : 0); }
  int RecordCount() const { return FirstLabelRecord() + static_cast<int>(labels.size()); }
};

// The plan of a device type; nullopt for 50 and above (no family: the
// window builds nothing).
std::optional<MainWindowPlan> MainWindowPlanOf(int deviceType);

// The fixed items by variant (and, for the labels, family: the 68-key family
// has two captions a pixel or two off), for callers that know both.
std::span<const FixedItem> MainButtons(MainVariant variant);
std::span<const FixedItem> MainLabels(LayoutFamily family, MainVariant variant);
