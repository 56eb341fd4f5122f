// The stand-in pictures of the trigger screen (one sheet per layout family)
// and of the trigger value editor, drawn from the screens' own tables: the
// keys as keycaps with their names, the buttons bare where the program
// writes their text, the dark grounds under the edits, and the editor's
// range-bar column, full in its selected picture.
#pragma once

#include "app/core/keyboard.h"
#include "res/sheet.h"

namespace res {

// The trigger screen of a family; the body and fixed items alone for
// LayoutFamily::None.
Sheet TriggerSheet(LayoutFamily family);
Sheet TriggerSetSheet();

}  // namespace res
