// The check every way into the keyboard makes first: a keyboard is there
// and opens, and it answers its version read with the maker's prefix. The
// main window makes it before it shows; the command line before each
// command that talks to the keyboard. Its texts are the main window's.
#pragma once

#include <string>
#include <string_view>

#include "hwi/KeyboardUtil.h"

class CAppData;

inline constexpr char16_t MAIN_TEXT_MAC_MODE[] =
    u"Keyboard is not connected;Keyboard may be in Mac system mode, please switch to Win system mode and "
    u"reopen the programming software (Switching operation:Fn+LAlt long pressed for 3 seconds,Windows/indicator "
    u"flashes once, Mac/indicator flashes twice)";
inline constexpr char16_t MAIN_TEXT_NOT_CONNECTED[] = u"Keyboard is not connected!";
inline constexpr char16_t MAIN_TEXT_NOT_CONNECTED_ZH[] = u"未检测到键盘连接";
inline constexpr char16_t MAIN_TEXT_OCCUPIED[] =
    u"The keyboard is occupied by other software. Please close other software first and then open it again.";

enum class KeyboardCheck {
  Ready,         // opened, and its version text begins with the maker's prefix
  NotConnected,  // no keyboard found
  MacMode,       // none found, but a keyboard in Mac mode is there
  Denied,        // there, but the system refuses this user its node
  InUse,         // there, but another Korvane holds it
  Occupied,      // the version read failed
  NotOurs,       // the version text lacks the maker's prefix
};

// Whether a version text begins with the maker's prefix.
bool HasMakerPrefix(const char16_t* version);

// The case of a keyboard that was found: how its open went and, when it
// opened, the version text it answered (null when it gave none). Only a
// refused keyboard (Denied, InUse) has a case of its own; any other open
// that failed is as a keyboard that does not answer. The one mapping of
// every way into the keyboard: the main window, the command line, tests.
KeyboardCheck KeyboardCheckOf(KeyboardAccess access, const char16_t* version);

// Opens app.m_hwi (the device type was detected before) and reads the
// version: the first of the cases above that holds.
KeyboardCheck OpenCheckedKeyboard(CAppData& app);

// The main window's text for a case; empty for Ready. A denied keyboard's
// names its node (CVellHWI::GetKeyboardNode) and the fix.
std::u16string KeyboardCheckText(KeyboardCheck check, std::string_view language, const std::string& node);
