// Inside the platform only: the application-wide key filter that feeds the
// keyboard hook (platform/core/hook.h) and holds the keyboard grab.
#pragma once

#include <Qt>

#include "platform/core/hook.h"

class QKeyEvent;

namespace platform {

// Installed by Application on the UI thread, removed before it goes.
void InstallKeyFilter();
void RemoveKeyFilter();

// The key a toolkit key event names: by its native scan code when it has
// one, else by the toolkit key. False for a key no virtual key names.
bool IdentifyKey(const QKeyEvent& event, KeyEvent* out);

}  // namespace platform
