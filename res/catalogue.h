// Every picture the program loads from the resource library, by screen: the
// ids of each screen's background, hover and selected pictures and the
// function that draws them. A screen's drawing is one function returning its
// sheet, fed with its item rectangles; ids without a drawing of their own get
// a plain picture of the screen's size so the program always finds them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/core/skin_item.h"
#include "app/layout/screen_records.h"
#include "res/sheet.h"

namespace res {

struct PictureIds {
  int background = -1;
  int hover = -1;     // -1: none
  int selected = -1;  // -1: none
};

struct PictureSet {
  std::string name;
  PictureIds ids;
  std::function<Sheet()> sheet;
};

std::vector<PictureSet> Catalogue();

// The program icon (icon 128), `size` pixels square: a body around rows of
// keys in one colour.
constexpr int kIconId = 128;
constexpr int kIconKeyColumns = 5, kIconKeyRows = 3;
constexpr COLORREF kIconKeyColour = RGB(0, 150, 215);
QImage DrawIcon(int size);

// Screens drawn so far.
Sheet ProgressSheet();
Sheet KeyboardSearchSheet();
constexpr SIZE kVirtualKeyboardSize{1250, 500};
Sheet VirtualSheet();
Sheet FirmwareSheet();

// A label as the contrast check sees it: its rectangle and both colours.
TextLabel LabelOf(const SkinItem& item);
TextLabel LabelOf(const FixedItem& item);

// Colour keys of the screens.
constexpr COLORREF kKeyBlue = RGB(0, 0, 255);
constexpr COLORREF kKeyNearBlue = RGB(1, 3, 255);

}  // namespace res
