// A screen whose content is not built yet: its skin picture with one line
// saying so. It ends on Esc, Enter or its close command, always with
// IDCANCEL, so its opener takes nothing from it.
#pragma once

#include "app/core/skin_dialog.h"

class CPlaceholderDialog : public CSkinDialog {
 public:
  CPlaceholderDialog(int itemCount, COLORREF colorKey, bool centreOnOwner, const platform::Picture* background,
                     const platform::Picture* hover, const platform::Picture* selected);

 protected:
  void BuildLayout() override;
  void OnOK() override { EndDialog(IDCANCEL); }
};
