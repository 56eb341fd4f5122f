// The key travel monitor, run by the trigger screen; it keeps what it
// changes in theAppData. For now an empty screen.
#pragma once

#include "app/core/placeholder_dialog.h"

// The monitor's record array.
constexpr int TRACK_ITEM_COUNT = 112;

class VellDialogTrack : public CPlaceholderDialog {
 public:
  VellDialogTrack();
  ~VellDialogTrack() override;
};
