// The stand-in pictures of the key travel monitor, one sheet per layout
// family, drawn from the monitor's own tables: the keys as keycaps with
// their names, the close box, and the travel bar's track, full in the
// selected picture (the monitor copies the bar out of it).
#pragma once

#include "app/core/keyboard.h"
#include "res/sheet.h"

namespace res {

// The monitor of a family; the body, fixed items and bar alone for
// LayoutFamily::None.
Sheet TrackSheet(LayoutFamily family);

}  // namespace res
