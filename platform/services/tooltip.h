// A tooltip as the key-settings screen uses it: one tool, the whole owner
// window, whose text the screen changes on the fly while the pointer moves
// over its buttons. The tip shows once the pointer has rested on the window
// for the delay, and goes when the pointer leaves or presses, when it is
// deactivated, or after ten times the delay.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/types.h"

namespace platform {

class ToolTip {
 public:
  ToolTip();
  ~ToolTip();
  ToolTip(const ToolTip&) = delete;
  ToolTip& operator=(const ToolTip&) = delete;

  // Creates the tip for the owner window; false when the window does not
  // exist. The tip starts active with no text.
  bool Create(HWND owner);
  bool IsCreated() const;

  void Activate(bool active);
  bool IsActive() const;

  void SetTipTextColor(COLORREF color);
  void SetTipBkColor(COLORREF color);
  // The initial delay in ms (the automatic setting: the tip stays ten times
  // as long).
  void SetDelayTime(UINT ms);
  UINT GetDelayTime() const;

  // The whole window as the one tool.
  void AddTool(HWND window, std::u16string_view text);
  // Changes the tool's text; a shown tip shows the new text at once, and an
  // empty text hides it.
  void UpdateTipText(std::u16string_view text, HWND window);
  std::u16string GetText() const;

  // Whether the tip is on screen now.
  bool IsShown() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace platform
