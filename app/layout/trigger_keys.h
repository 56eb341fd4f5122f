// The key rectangles of the trigger screen per layout family, as constant
// data without Qt. The trigger screen lays its keys out from them and the
// key travel monitor, which the trigger screen opens, reuses the 82-key ones
// moved (MovedRects); both screens' pictures are drawn from the same tables.
//
// Rectangles are (left, top, right, bottom) in design pixels of the trigger
// screen's background picture.
#pragma once

#include <span>
#include <vector>

#include "app/core/keyboard.h"
#include "platform/core/types.h"

// The trigger screen's key rectangles of a family, index = key index − 1;
// empty for LayoutFamily::None.
std::span<const RECT> TriggerKeyRects(LayoutFamily family);

// `rects`, each moved by `offset` (the travel monitor draws the 82-key
// keyboard 50 pixels lower: MovedRects(TriggerKeyRects(Keys82), {0, 50})).
std::vector<RECT> MovedRects(std::span<const RECT> rects, POINT offset);
