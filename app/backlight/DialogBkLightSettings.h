// The backlight settings screen, run by the main window; its results stay in
// theAppData. For now an empty screen.
#pragma once

#include "app/core/placeholder_dialog.h"

class CVellDialogBkLightSettings : public CPlaceholderDialog {
 public:
  CVellDialogBkLightSettings();
  ~CVellDialogBkLightSettings() override;
};
