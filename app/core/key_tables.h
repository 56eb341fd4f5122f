// The two numbering spaces of keys and their fixed names.
//
// Key code: what the system reports for a key (low eight bits the virtual-key
// code, KEY_EXTENDED_FLAG for the keypad Enter), or a keyboard function as
// HWCode + 256; recorded macro events add KEY_UP_FLAG for a release.
// HWCode: the keyboard's own numbering, 0..221, 0 meaning nothing.
#pragma once

#include <span>
#include <string>

#include "app/core/language.h"

constexpr int KEY_EXTENDED_FLAG = 0x100;
constexpr int KEY_UP_FLAG = 0x200;
// Names and the tables use the low nine bits of a key code.
constexpr int KEY_CODE_MASK = 0x1FF;
// Size of both translation tables.
constexpr int KEY_TABLE_SIZE = 1024;

// A delay item of a macro's content list: "<%d ms>".
std::u16string DelayItemText(int ms);

struct KeyCodeWithDevice {
  int hwCode;
  int keyCode;
  const char16_t* name;
};

struct KeyCodeName {
  int keyCode;
  const char16_t* name;
};

// The 201 key codes that the keyboard knows, ordered by HWCode.
std::span<const KeyCodeWithDevice> DeviceKeyTable();
// The 61 further key codes that only have a name.
std::span<const KeyCodeName> NamedOnlyKeyTable();

// Mode names (index = KeyFunctionMode) and colour choice names, per language.
using ModeNames = LanguageTexts;
std::span<const ModeNames, 9> KeyModeNameTable();
std::span<const ModeNames, 4> ColourNameTable();
