/*
 * Makes the backlight settings screen a placeholder dialog over the backlight picture, with no
 * behaviour of its own.
 */
#include "app/backlight/DialogBkLightSettings.h"

#include "app/core/vell_app.h"

CVellDialogBkLightSettings::CVellDialogBkLightSettings()
    : CPlaceholderDialog(126, RGB(1, 3, 255), false, &theApp.m_hbmBkLight, nullptr, nullptr) {}

CVellDialogBkLightSettings::~CVellDialogBkLightSettings() = default;
