// The tray icon of a window. The icon's mouse messages reach the owner as
// its callback message (wParam = icon id, lParam = WM_LBUTTONDBLCLK or
// WM_RBUTTONUP).
#pragma once

#include "platform/core/types.h"
#include "platform/services/services.h"

namespace platform {

// Whether the desktop shows tray icons at all.
bool TrayAvailable();
// Adds the icon (or updates it when shown); false when it cannot be shown.
bool TrayAdd(const TrayIconData& data);
// Removes the icon; harmless when it is not shown.
bool TrayRemove(const TrayIconData& data);

// Raises the icon's mouse message at its owner, as the desktop does.
bool TrayNotify(const TrayIconData& data, UINT mouseMessage);

}  // namespace platform
