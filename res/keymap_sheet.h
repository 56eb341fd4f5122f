// The key-settings screen's stand-in pictures, one sheet per page, drawn
// from the screen's own item table, and the scroll bar sprite its two bars
// draw themselves from.
#pragma once

#include "res/sheet.h"

namespace res {

// Page 1..7: the shared buttons and tabs (the page's own tab as current),
// the page's buttons, rows and function buttons, and the ground under the
// page's edit controls.
Sheet KeyMapSheet(int page);

// The scroll bar sprite: 9 x 3 cells of 12 pixels; columns up, down, thumb,
// track of a vertical bar, the same for a horizontal one, one unused;
// rows normal, hover, pressed.
Sheet ScrollBarSheet();
constexpr int kScrollCell = 12;

}  // namespace res
