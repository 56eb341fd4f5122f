// Mouse capture, the pointer position and the notice that the pointer left
// a window, for controls that track a held button (the skinned scroll bar).
#pragma once

#include "platform/core/types.h"

namespace platform {

// While a window holds the capture, every mouse move and button release
// reaches its client handlers, also outside it and without a hit test.
// Returns the window that held it before (or null).
HWND SetCapture(HWND window);
// Gives the capture up; false when no window of the program held it.
bool ReleaseCapture();
// The window holding the capture, or null.
HWND GetCapture();

// Asks for one WM_MOUSELEAVE notice, posted to the window when the pointer
// next leaves it (TME_LEAVE). False when the window does not exist.
bool TrackMouseLeave(HWND window);
// Tests: the pointer leaves the window, as a real one would.
void SimulateMouseLeave(HWND window);

// The pointer's last known position in screen coordinates.
bool GetCursorPos(POINT* point);

}  // namespace platform
