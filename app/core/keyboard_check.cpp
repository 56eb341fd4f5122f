/*
 * Turns an attempt to open the keyboard into one check result and its message text.
 * OpenCheckedKeyboard creates the device, asks how access went, and reads the version only when
 * the keyboard opened. KeyboardCheckOf maps that access state and version to a result.
 * KeyboardCheckText then picks the text, in the requested language where one exists.
 */
#include "app/core/keyboard_check.h"

#include "app/core/app_data.h"
#include "app/core/keyboard_access.h"
#include "app/core/language.h"
#include "hwi/DeviceIds.h"

bool HasMakerPrefix(const char16_t* version) {
  return version && version[0] == korvane::kVersionPrefixW[0] && version[1] == korvane::kVersionPrefixW[1];
}

KeyboardCheck KeyboardCheckOf(KeyboardAccess access, const char16_t* version) {
  switch (access) {
    case KeyboardAccess::Denied: return KeyboardCheck::Denied;
    case KeyboardAccess::InUse: return KeyboardCheck::InUse;
    case KeyboardAccess::NotFound:
    case KeyboardAccess::Failed: return KeyboardCheck::Occupied;
    case KeyboardAccess::Opened: break;
  }
  // A keyboard that opened but gave no version counts as occupied; one whose version lacks the
  // maker's two-character prefix is not ours.
  if (!version) return KeyboardCheck::Occupied;
  return HasMakerPrefix(version) ? KeyboardCheck::Ready : KeyboardCheck::NotOurs;
}

KeyboardCheck OpenCheckedKeyboard(CAppData& app) {
  CVellHWI& hwi = app.m_hwi;
  // With no device created, a device type of 0 and a positive Mac detection mean the keyboard runs
  // in Mac mode.
  if (!hwi.__createDev()) {
    return app.m_nDeviceType == 0 && hwi.DetectDeviceForMac() > 0 ? KeyboardCheck::MacMode
                                                                  : KeyboardCheck::NotConnected;
  }
  // 62 characters arrive; the zeros behind them end the text.
  char16_t version[64] = {};
  const KeyboardAccess access = hwi.GetKeyboardAccess();
  const bool answered = access == KeyboardAccess::Opened && hwi.ReadKeyboardVersion(version);
  return KeyboardCheckOf(access, answered ? version : nullptr);
}

std::u16string KeyboardCheckText(KeyboardCheck check, std::string_view language, const std::string& node) {
  switch (check) {
    case KeyboardCheck::Ready: break;
    case KeyboardCheck::NotConnected:
      return TextLanguageOf(language) == TextLanguage::Chinese ? MAIN_TEXT_NOT_CONNECTED_ZH : MAIN_TEXT_NOT_CONNECTED;
    case KeyboardCheck::MacMode: return MAIN_TEXT_MAC_MODE;
    case KeyboardCheck::Denied: return KeyboardDeniedText(language, node);
    case KeyboardCheck::InUse: return KeyboardInUseText(language);
    case KeyboardCheck::Occupied: return MAIN_TEXT_OCCUPIED;
    case KeyboardCheck::NotOurs: return MAIN_TEXT_NOT_CONNECTED;
  }
  return {};
}
