// The key-settings screen's working lists: list rows, New and Delete, the
// macro play settings, the numeric edits, the inline edit, the context menu
// of the macro events and the virtual keyboard. Not built yet: each handler
// does nothing.
#include "app/keymap/DialogKeyMapSettings.h"

void CVellDialogKeyMapSettings::OnListRowClick(int /*id*/) {}

bool CVellDialogKeyMapSettings::OnListCommand(int /*id*/) { return false; }

void CVellDialogKeyMapSettings::OnVirtualKeyboardClick(int /*id*/) {}

void CVellDialogKeyMapSettings::OnEnKillfocusEditInline() {}

void CVellDialogKeyMapSettings::OnEnChangeEditValue() {}

void CVellDialogKeyMapSettings::OnEnChangeEditDelay() {}

void CVellDialogKeyMapSettings::OnVScroll(UINT /*code*/, UINT /*pos*/, CSkinScrollBar* /*bar*/) {}

void CVellDialogKeyMapSettings::OnRButtonUp(POINT /*client*/) {}

BOOL CVellDialogKeyMapSettings::OnCommand(WPARAM /*wParam*/, LPARAM /*lParam*/) { return FALSE; }
