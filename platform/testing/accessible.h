// Tests: what assistive technology reads of a window through the toolkit's
// accessibility interfaces (the same objects a screen reader's bridge
// walks), and its actions performed as a screen reader performs them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/window.h"

namespace platform::testing {

struct AccessibleObject {
  // Child indices from the window's object down to this one.
  std::vector<int> path;
  // "window", "button", "check box", "radio button", "page tab", "slider",
  // "spin box", "list", "list item", "grouping", "static text", "text",
  // "scroll bar" or "other".
  std::string role;
  std::u16string name;
  std::u16string description;
  std::u16string value;
  bool checked = false;
  bool selected = false;
  bool disabled = false;
  bool focused = false;
  std::vector<std::u16string> actions;
  RECT rect{};  // in the window's client pixels
  // The object's text where it has a text interface (edits).
  std::u16string text;
};

// The window's object and every object below it, depth first.
std::vector<AccessibleObject> AccessibleObjects(Window& window);
// Performs the named action of the object at `path`; false when it has no
// such action. The action runs from the event loop, as a screen reader's
// does: pump (or run a modal screen) after it.
bool DoAccessibleAction(Window& window, const std::vector<int>& path, const std::u16string& action);

// The name of the object the window's object gives as its focus child,
// while the toolkit's keyboard focus is in the window; empty otherwise.
std::u16string FocusChildName(Window& window);
// Turns the toolkit's accessibility on or off as its bridge does once a
// screen reader's bus answers (or goes).
void SetAccessibilityActive(bool active);
// The toolkit's registry number of the object at `path` (0: none), and
// whether an object of that number still exists: a screen reader holds
// objects by these numbers.
unsigned AccessibleObjectId(Window& window, const std::vector<int>& path);
bool AccessibleObjectAlive(unsigned id);
// Reads the window's children count, as a screen reader's request does.
int AccessibleChildCount(Window& window);

// Counts what the window tells assistive technology while it lives: the
// names an object was given (NameChanged), the objects that took the
// focus, whose states changed (with each state that changed as it is now:
// "checked", "selected", "disabled", "focused", as "name: state", or
// "name: not state" once it is off) and whose
// value changed ("name: value"), by name.
class AccessibleEventLog {
 public:
  AccessibleEventLog();
  ~AccessibleEventLog();
  AccessibleEventLog(const AccessibleEventLog&) = delete;
  AccessibleEventLog& operator=(const AccessibleEventLog&) = delete;
  std::vector<std::u16string> renamed;
  std::vector<std::u16string> focused;
  std::vector<std::u16string> stateChanged;
  std::vector<std::u16string> valueChanged;
};

}  // namespace platform::testing
