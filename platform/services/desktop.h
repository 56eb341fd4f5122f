// The desktop services for the program's windows: installing the real
// services at start, and hiding a window to the tray.
#pragma once

#include "platform/services/services.h"
#include "platform/window.h"

namespace platform {

// Installs the real (Qt) services; call once the Application exists.
void InstallDesktopServices();
// The real services, without installing them: for a scripted stand-in's
// pass-through (ScriptedServices::SetPassThrough), so that posted messages
// and paints still run while a screen pumps. Needs the Application.
Services& DesktopServices();

// Shows the window's tray icon and hides the window. Where the desktop has
// no tray, the window is minimised instead, so it can always come back.
// True when the window went to the tray.
bool HideToTray(Window& window, const TrayIconData& icon);
// Shows the window normally again and removes the tray icon.
void ShowFromTray(Window& window, const TrayIconData& icon);

}  // namespace platform
