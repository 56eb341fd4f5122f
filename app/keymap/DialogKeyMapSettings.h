// The key-settings screen: edits one key on the current layer
// (CAppData::m_nEditKeyIndex, m_nLevel) and returns IDOK when it stored an
// assignment. For now an empty screen that stores nothing and returns
// IDCANCEL.
#pragma once

#include "app/core/placeholder_dialog.h"

class CVellDialogKeyMapSettings : public CPlaceholderDialog {
 public:
  CVellDialogKeyMapSettings();
  ~CVellDialogKeyMapSettings() override;
};
