// Popup menus with submenus and command ids, shown at a screen point. The
// chosen id reaches the owner window as WM_COMMAND (wParam = id), posted
// after the menu has closed, unless TPM_RETURNCMD asks for it as the result.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/types.h"
#include "platform/services/services.h"

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

namespace platform {

class PopupMenu {
 public:
  PopupMenu& Append(UINT id, std::u16string_view text);
  PopupMenu& AppendSeparator();
  PopupMenu& AppendSubmenu(std::u16string_view text, const PopupMenu& submenu);

  const std::vector<MenuItem>& Items() const { return items_; }
  bool Empty() const { return items_.empty(); }

  // Shows the menu at a screen point and waits until it closes. Returns the
  // chosen id (0: dismissed). Without TPM_RETURNCMD the id is also posted to
  // the owner as WM_COMMAND.
  UINT Track(POINT screenPoint, HWND owner, UINT flags = TPM_LEFTALIGN) const;

 private:
  std::vector<MenuItem> items_;
};

}  // namespace platform
