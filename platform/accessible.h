// What a window that draws its own items tells assistive technology (screen
// readers) about them: one record per item, made from the data that draws
// and hit-tests it. The window lists them (Window::AccessibleItems) and
// performs their actions (Window::DoAccessibleAction); the platform turns
// the list into the system's accessible objects only when an assistive
// technology asks for them, and finds what changed after each repaint.
#pragma once

#include <string>

#include "platform/core/types.h"

namespace platform {

enum class AccessibleRole {
  PushButton,
  CheckBox,
  RadioButton,
  PageTab,
  Slider,
  SpinButton,
  List,
  ListItem,
  Group,       // holds other items (the keyboard picture's keys)
  StaticText,  // text the window draws, read but not pressed
};

enum AccessibleState : unsigned {
  kAccessibleChecked = 1u << 0,
  kAccessibleSelected = 1u << 1,
  kAccessibleUnavailable = 1u << 2,  // does nothing in this state or model
  kAccessibleFocused = 1u << 3,
  kAccessiblePressable = 1u << 4,  // has the action "Press"
  kAccessibleCheckable = 1u << 5,
  kAccessibleFocusable = 1u << 7,  // a Tab stop
};

struct AccessibleItem {
  // Stable for the item while the window lives (a screen's record index, or
  // a number of its own above those for a group).
  int id = -1;
  // The id of the group it lies in; -1: directly in the window.
  int parent = -1;
  AccessibleRole role = AccessibleRole::PushButton;
  std::u16string name;
  std::u16string description;
  // A value field's or a slider's current value as shown.
  std::u16string value;
  unsigned states = 0;
  RECT rect{};  // client pixels
  // Above -1: the window's child control of this number (as
  // Window::ShownChildRects numbers them) stands here in the reading order,
  // as its own object, under the name it was given (Edit::Create); its
  // other fields but the rectangle are unused.
  int control = -1;

  bool operator==(const AccessibleItem&) const = default;
};

// Assistive technology's name of the action every pressable item has.
inline constexpr char16_t kAccessiblePressAction[] = u"Press";

}  // namespace platform
