/*
 * Builds the key-settings screen on CPlaceholderDialog with the first key-map page picture.
 */
#include "app/keymap/DialogKeyMapSettings.h"

#include "app/core/vell_app.h"

CVellDialogKeyMapSettings::CVellDialogKeyMapSettings()
    : CPlaceholderDialog(219, RGB(0, 0, 255), true, &theApp.m_hbmKeyMapPage[0][0], nullptr, nullptr) {}

CVellDialogKeyMapSettings::~CVellDialogKeyMapSettings() = default;
