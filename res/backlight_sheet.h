// The stand-in pictures of the backlight settings screen (131, 132, 133) and
// its key selection screen (142, 143, 144), drawn from the screens' own
// tables: the 82 keys as keycaps named from the key list, the buttons as
// faces without text (the screens write their labels), the close box.
#pragma once

#include "res/sheet.h"

namespace res {

Sheet BkLightSheet();
Sheet MultiSelectSheet();

}  // namespace res
