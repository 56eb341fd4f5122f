// Drawing stand-in skin pictures. A sheet describes one screen's picture:
// its size, colour key, body outline and items; DrawSheet makes the
// background, hover and selected pictures of it, all of one size:
//  - outside the body outline every pixel is exactly the key colour;
//  - no pixel inside the body (items included) has the key colour;
//  - hover and selected differ from the background only inside items;
//  - keys are keycaps with their names where the program draws no caption;
//    every caption lies on its face, no smaller than the smallest label
//    the program draws, the captions of one kind at one size where they
//    fit, smaller alone where they must; lines break only between pieces
//    (platform::MayBreakBefore); a caption with a piece too wide even at
//    the smallest size stands on one line cut short with an ellipsis, one
//    with more lines than its face holds has its last line cut short;
//  - a button with a label over it (LiesOver) has a face that holds the
//    label (ButtonFace): a toggle's caption beside its switch lies on it;
//  - the bottom-right corner is opaque, so the window can be sized there;
//  - every label colour has enough contrast against the faces under it;
//  - the same sheet always gives the same pixels (fixed font, no randomness).
#pragma once

#include <QImage>
#include <string>
#include <string_view>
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

// A sign drawn on a button instead of a caption, as strokes: a font's "-"
// is a sliver a pixel high that nobody sees on a small button.
enum class Sign { None, Minus, Plus };

struct Item {
  RECT rect;
  Kind kind;
  std::u16string caption;  // drawn for Key, Button and Tab
  Look look = Look::AsPicture;
  Sign sign = Sign::None;
  int signSize = 0;  // length of the sign's strokes in pixels
  // Set by DrawSheet for a button with labels over it: the face that holds
  // them, and where a label leaves part of the button free (a toggle's
  // switch), that part, which alone shows the button's state.
  RECT face{0, 0, 0, 0};
  RECT mark{0, 0, 0, 0};
  // Set by DrawSheet: the size the captions of this kind on the sheet share
  // (the largest at which at least half of those that can be shown whole
  // are); a caption whole only smaller is drawn smaller alone.
  int captionPx = 0;
};

// The colour of captions and signs on button faces.
constexpr COLORREF kCaptionColour = RGB(214, 218, 226);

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
// One line per label colour (or sign on a button) that lacks
// kMinLabelContrast against a face under it; empty when every label reads
// clearly.
std::vector<std::string> ContrastProblems(const Sheet& sheet, const Pictures& pictures);

// Where a caption of the pictures lies: the place it is drawn for (a
// keycap's top face, a button's face) and the pixels it inks there, drawn
// unclipped; both in picture pixels.
struct CaptionLine {
  std::u16string text;
  RECT ink;  // empty when the line inks nothing
};
struct CaptionInk {
  std::u16string caption;
  Kind kind;
  RECT place;
  RECT ink;  // empty when the caption inks nothing
  int px;      // the font's pixel size
  bool whole;  // false: cut short with an ellipsis
  std::vector<CaptionLine> lines;  // as drawn, top to bottom
};
// Every caption the sheet's pictures carry, laid out as DrawSheet lays it out.
std::vector<CaptionInk> CaptionInks(const Sheet& sheet);
// The lines `caption` shows whole in at `px` on `place` (a CaptionInk's),
// as DrawSheet would lay it out at that size; empty where it does not show
// whole at that size or the place is too low for it.
std::vector<std::u16string> WholeCaptionLines(const RECT& place, std::u16string_view caption, int px);

// A plain picture of the body alone, for ids without drawings yet.
Sheet PlaceholderSheet(SIZE size, COLORREF key, const std::u16string& title);

// The font family all pictures use.
const char* SheetFontFamily();

}  // namespace res
