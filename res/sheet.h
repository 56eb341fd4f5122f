// Drawing stand-in skin pictures. A sheet describes one screen's picture:
// its size, colour key, body outline and items; DrawSheet makes the
// background, hover and selected pictures of it, all of one size:
//  - outside the body outline every pixel is exactly the key colour;
//  - no pixel inside the body (items included) has the key colour;
//  - hover and selected differ from the background only inside items;
//  - keys are keycaps with their names where the program draws no caption;
//  - the bottom-right corner is opaque, so the window can be sized there;
//  - every label colour has enough contrast against the faces under it;
//  - the same sheet always gives the same pixels (fixed font, no randomness).
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace res {

enum class Kind {
  Key,       // a keyboard key: keycap with its caption
  Button,    // an image button: face with its caption (empty where the program writes it)
  CloseBox,  // the small close button at the top right
  Tab,       // a page tab
  Row,       // a list row: plain in the background, marked in hover and selected
  Label,     // text the program draws: nothing of its own in the picture
  Bar,       // a progress or range bar: an empty track, full in the selected picture
  Panel,     // an inset area (an edit control lies over it)
  // Cells of a scroll bar sprite.
  ArrowUp,
  ArrowDown,
  ArrowLeft,
  ArrowRight,
  Thumb,
  Track,
};

// The look an item has in every picture of its sheet, whatever the picture:
// a page's own tab shown as current, the hover and pressed rows of a sprite.
enum class Look { AsPicture, Hover, Selected };

struct Item {
  RECT rect;
  Kind kind;
  std::u16string caption;  // drawn for Key, Button and Tab
  Look look = Look::AsPicture;
};

// A plain area of one colour on the body, the same in all three pictures
// (the ground under an edit control, a colour swatch).
struct Fill {
  RECT rect;
  COLORREF colour;
};

// Text the program writes over the picture, with every colour it may take
// there (a label's normal and selected colours).
struct TextLabel {
  RECT rect;
  std::vector<COLORREF> colours;
};

struct Sheet {
  SIZE size;
  COLORREF key;
  std::vector<Item> items;
  std::vector<Fill> fills;    // drawn on the body before the items
  int corner = 12;            // radius of the body's rounded corners
  std::u16string title;       // drawn at the top left when the program writes none
  RECT outline{0, 0, 0, 0};   // the body; empty: the whole picture
  std::vector<TextLabel> labels;  // checked for contrast, not drawn
};

struct Pictures {
  QImage background, hover, selected;  // Format_RGB32, all of sheet.size
};

Pictures DrawSheet(const Sheet& sheet);

// Every label colour must stand out this much from each face under the label
// in all three pictures (WCAG contrast ratio, 1 to 21).
constexpr double kMinLabelContrast = 3.0;
// A colour covering at least this share of a label's rectangle is a face
// under it; thinner lines (outlines, anti-aliased edges) are not.
constexpr double kMinFaceShare = 0.2;
// The contrast ratio of two colours.
double ContrastRatio(COLORREF a, COLORREF b);
// One line per label colour that lacks kMinLabelContrast against a face
// under it; empty when every label reads clearly.
std::vector<std::string> ContrastProblems(const Sheet& sheet, const Pictures& pictures);

// A plain picture of the body alone, for ids without drawings yet.
Sheet PlaceholderSheet(SIZE size, COLORREF key, const std::u16string& title);

// The font family all pictures use.
const char* SheetFontFamily();

}  // namespace res
