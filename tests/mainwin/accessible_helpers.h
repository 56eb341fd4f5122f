// What the accessibility tests read of a screen's accessible objects.
#pragma once

#include <string>
#include <vector>

#include "platform/accessible.h"
#include "platform/core/codepage.h"
#include "platform/testing/accessible.h"

namespace maintest {

using platform::testing::AccessibleObject;

inline bool Pressable(const AccessibleObject& o) {
  return !o.actions.empty() && o.role != "window" && o.role != "text" && o.role != "scroll bar" && o.role != "other";
}

// One line an object, indented by depth, for failure messages.
inline std::string Dump(const std::vector<AccessibleObject>& objects) {
  std::string out;
  for (const AccessibleObject& o : objects) {
    out += std::string(o.path.size() * 2, ' ') + o.role + " \"" + platform::WideToUtf8(o.name) + "\"" +
           (o.actions.empty() ? "" : " [press]") + (o.checked ? " checked" : "") + (o.selected ? " selected" : "") +
           (o.description.empty() ? "" : " (" + platform::WideToUtf8(o.description) + ")") + "\n";
  }
  return out;
}

// The names of the pressable objects, in order.
inline std::vector<std::string> PressableNames(const std::vector<AccessibleObject>& objects) {
  std::vector<std::string> names;
  for (const AccessibleObject& o : objects) {
    if (Pressable(o)) names.push_back(platform::WideToUtf8(o.name));
  }
  return names;
}

}  // namespace maintest
