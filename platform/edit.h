// Edit controls placed over a window's picture: the info panels, the
// numeric fields and the inline editors of the screens.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/core/types.h"

namespace platform {

class Window;

// Styles, combined with |.
constexpr UINT ES_LEFT = 0x0000;
constexpr UINT ES_CENTER = 0x0001;
constexpr UINT ES_RIGHT = 0x0002;
constexpr UINT ES_MULTILINE = 0x0004;
constexpr UINT ES_AUTOVSCROLL = 0x0040;
constexpr UINT ES_AUTOHSCROLL = 0x0080;  // multi-line: no word wrap
constexpr UINT ES_READONLY = 0x0800;
constexpr UINT ES_WANTRETURN = 0x1000;   // multi-line: Enter is text, not OK
constexpr UINT ES_NUMBER = 0x2000;       // digits only
constexpr UINT ES_NOTABSTOP = 0x4000;    // Tab passes it by (focus by click only)

class Edit {
 public:
  Edit();
  ~Edit();
  Edit(const Edit&) = delete;
  Edit& operator=(const Edit&) = delete;

  // Creates the control on `parent` (which must exist, e.g. in its
  // OnInitDialog) at `rect` in client pixels, named `accessibleName` to
  // assistive technology. It goes with the window.
  bool Create(Window& parent, UINT style, const RECT& rect, const std::u16string& accessibleName = {});
  bool IsCreated() const;
  // What a screen reader calls the control: it says what the value is of
  // (the control shows only the value). A name that follows the language or
  // the page is given again when that changes.
  void SetAccessibleName(const std::u16string& name);
  std::u16string GetAccessibleName() const;

  void MoveWindow(const RECT& rect);
  RECT GetRect() const;
  void SetFont(int fontIndex);  // index into the shared fonts, clamped
  int GetFont() const;          // the clamped index last set; -1 before
  // Whether the control would show `text` whole in font `fontIndex` at its
  // present size: every line at full width (or wrapped, where it wraps) and
  // the font's lines, measured by its line height rather than this text's
  // ink, within the height: nothing scrolled or clipped away.
  bool ShowsWhole(const std::u16string& text, int fontIndex) const;
  // The font the control shows each of `texts` whole in: `fontIndex` when it
  // does, else the largest smaller one (the rule captions follow, fonts.h).
  int FittingFont(std::span<const std::u16string> texts, int fontIndex) const;
  void SetColors(COLORREF text, COLORREF background);
  void SetReadOnly(bool readOnly);
  void Show(bool visible);
  bool IsVisible() const;
  // A disabled control shows its text but takes no input or focus.
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;

  // Lines are separated by "\r\n" both ways.
  void SetText(const std::u16string& text);
  std::u16string GetText() const;
  // Lines the control lays its text out in at its width: a wrapped line
  // counts once per row it takes.
  int GetLineCount() const;
  // Row `index` of those, as it is shown; empty outside them. A read-only
  // multi-line control that wraps breaks Latin text only between pieces
  // (platform::MayBreakBefore), Korean at spaces and Chinese between
  // characters.
  std::u16string GetLine(int index) const;
  void SetLimitText(int maxChars);
  // Selects [start, end); end -1 selects to the end.
  void SetSel(int start, int end);

  void SetFocus();
  bool HasFocus() const;
  // Never shows a text cursor, also when focused.
  void HideCaret(bool hidden);

  // Called after the text changed: by the user always, by SetText only for a
  // single-line control (as the screens expect of edit controls).
  void OnChange(std::function<void()> handler);
  void OnSetFocus(std::function<void()> handler);
  void OnKillFocus(std::function<void()> handler);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace platform
