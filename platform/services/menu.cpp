/*
 * Builds a tree of MenuItem values, shows it through the services and turns the chosen item into a
 * command id. AppendSubmenu copies the submenu's items as they are at that moment, so later
 * appends to that submenu do not show. Track accepts only an id that some leaf item holds. Unless
 * TPM_RETURNCMD is set or there is no owner, it also posts that id as WM_COMMAND after the menu
 * has closed.
 */
#include "platform/services/menu.h"

#include "platform/core/hook.h"
#include "platform/core/post.h"

namespace platform {

PopupMenu& PopupMenu::Append(UINT id, std::u16string_view text) {
  MenuItem item;
  item.id = id;
  item.text = std::u16string(text);
  items_.push_back(std::move(item));
  return *this;
}

PopupMenu& PopupMenu::AppendSeparator() {
  MenuItem item;
  item.separator = true;
  items_.push_back(std::move(item));
  return *this;
}

PopupMenu& PopupMenu::AppendSubmenu(std::u16string_view text, const PopupMenu& submenu) {
  MenuItem item;
  item.text = std::u16string(text);
  item.submenu = submenu.items_;
  items_.push_back(std::move(item));
  return *this;
}

namespace {
// Only ids that the menu holds can come back, whatever the service answers.
bool HoldsId(const std::vector<MenuItem>& items, UINT id) {
  for (const MenuItem& item : items) {
    // Only leaf items count; separators and submenu headings are skipped, and submenus are
    // searched recursively.
    if (!item.separator && item.submenu.empty() && item.id == id) return true;
    if (!item.submenu.empty() && HoldsId(item.submenu, id)) return true;
  }
  return false;
}
}  // namespace

UINT PopupMenu::Track(POINT screenPoint, HWND owner, UINT flags) const {
  // An empty menu answers 0 without calling the service.
  if (items_.empty()) return 0;
  PopupMenuRequest request;
  request.owner = owner;
  request.screenPoint = screenPoint;
  request.flags = flags;
  request.items = &items_;
  UINT id = GetServices().TrackPopupMenu(request);
  RetakeKeyboard();
  // Because 0 also means dismissed, an item with id 0 can never be reported as chosen.
  if (id == 0 || !HoldsId(items_, id)) return 0;
  if ((flags & TPM_RETURNCMD) == 0 && owner != nullptr) {
    PostMessage(owner, WM_COMMAND, static_cast<WPARAM>(id), 0);
  }
  return id;
}

}  // namespace platform
