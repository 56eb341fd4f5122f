// The key-settings screen's recording through the keyboard hook: the record
// buttons, the hook's key events and stopping a recording on a click. Not
// built yet: each handler does nothing.
#include "app/keymap/DialogKeyMapSettings.h"

bool CVellDialogKeyMapSettings::StopRecordingForClick(int /*id*/) { return false; }

bool CVellDialogKeyMapSettings::OnRecordCommand(int /*id*/) { return false; }

LRESULT CVellDialogKeyMapSettings::OnHookKey(WPARAM /*wParam*/, LPARAM /*lParam*/) { return 0; }
