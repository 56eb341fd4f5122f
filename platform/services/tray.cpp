/*
 * Forwards tray calls to the platform services and simulates the icon's mouse messages by posting
 * them to the owner.
 */
#include "platform/services/tray.h"

#include "platform/core/post.h"

namespace platform {

bool TrayAvailable() { return GetServices().TrayAvailable(); }

bool TrayAdd(const TrayIconData& data) {
  // A null owner, or a desktop without a tray, fails before the services try to add the icon.
  if (data.owner == nullptr) return false;
  Services& services = GetServices();
  return services.TrayAvailable() && services.TrayAdd(data);
}

bool TrayRemove(const TrayIconData& data) { return GetServices().TrayRemove(data.owner, data.id); }

bool TrayNotify(const TrayIconData& data, UINT mouseMessage) {
  // The icon id goes in wParam and the mouse message in lParam.
  return PostMessage(data.owner, data.callbackMessage, static_cast<WPARAM>(data.id),
                     static_cast<LPARAM>(mouseMessage));
}

}  // namespace platform
