// Native scan codes of a few keys for tests: XKB keycodes (the kernel's key
// code + 8), as X11 and Wayland report them, for NativeKeyDown/NativeKeyUp.
#pragma once

#include "platform/core/types.h"

namespace platform::testing::xkb {

constexpr UINT kEscape = 9;
constexpr UINT kTab = 23;
constexpr UINT kQ = 24;
constexpr UINT kEnter = 36;
constexpr UINT kLeftCtrl = 37;
constexpr UINT kA = 38;
constexpr UINT kS = 39;
constexpr UINT kD = 40;
constexpr UINT kF = 41;
constexpr UINT kG = 42;
constexpr UINT kH = 43;
constexpr UINT kJ = 44;
constexpr UINT kLeftShift = 50;
constexpr UINT kX = 53;
constexpr UINT kC = 54;
constexpr UINT kB = 56;
constexpr UINT kLeftAlt = 64;
constexpr UINT kF1 = 67;
constexpr UINT kKeypad7 = 79;
constexpr UINT kKeypadEnter = 104;
constexpr UINT kRightCtrl = 105;
constexpr UINT kHome = 110;
constexpr UINT kHangul = 130;

}  // namespace platform::testing::xkb
