// The trigger settings screen, run by the main window; its changes reach the
// program only through theAppData. For now an empty screen.
#pragma once

#include "app/core/placeholder_dialog.h"

class VellDialogTrigger : public CPlaceholderDialog {
 public:
  VellDialogTrigger();
  ~VellDialogTrigger() override;
};
