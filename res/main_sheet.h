// The main window's stand-in pictures, one sheet per device type, drawn
// from the window's own item tables: the keys of the family as keycaps with
// their names, the image buttons (with a symbol where the program writes no
// caption), the legend's colour swatches and the black ground of the info
// panel.
#pragma once

#include "res/sheet.h"

namespace res {

// The sheet of a device type's main pictures; the body alone for a device
// type without a family.
Sheet MainSheet(int deviceType);

}  // namespace res
