/*
 * Makes the placeholder firmware screen over theApp's firmware picture; destruction adds nothing.
 */
#include "app/firmware/DialogFirmwareUpdate.h"

#include "app/core/vell_app.h"

CVellDialogFirmwareUpdate::CVellDialogFirmwareUpdate()
    : CPlaceholderDialog(107, RGB(0, 0, 255), false, &theApp.m_hbmFirmware, nullptr, nullptr) {}

CVellDialogFirmwareUpdate::~CVellDialogFirmwareUpdate() = default;
