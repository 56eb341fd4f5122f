// The firmware update screen, run by the main window. For now an empty screen.
#pragma once

#include "app/core/placeholder_dialog.h"

class CVellDialogFirmwareUpdate : public CPlaceholderDialog {
 public:
  CVellDialogFirmwareUpdate();
  ~CVellDialogFirmwareUpdate() override;
};
