// The virtual keyboard: a full-size keyboard picture on which the user
// clicks keys instead of pressing them. Mode 1 picks one key, mode 2 a
// combination of up to six in the order picked. The opener sets the mode
// (and in mode 1 CAppData::m_nVirtualKeySingle, -1 for none), runs it
// modally and on IDOK reads the result from theAppData:
//
//   VellDialogVirtual dlg;
//   dlg.m_nMode = 2;
//   if (dlg.DoModal() == IDOK) use(theAppData.m_nVirtualKeyCombo, theAppData.m_nVirtualKeyComboCount);
//
// Keys are HWCodes. A status line under the keyboard names the pick.
#pragma once

#include <span>
#include <string>

#include "app/core/skin_dialog.h"
#include "platform/edit.h"

// How long a release waits for a double click before it acts, and how long a
// double click waits for its own release.
constexpr unsigned VIRTUAL_CLICK_GUARD_MS = 100;
constexpr unsigned VIRTUAL_DOUBLE_CLICK_WAIT_MS = 300;
constexpr int VIRTUAL_MODE_SINGLE = 1;
constexpr int VIRTUAL_MODE_COMBO = 2;
constexpr int VIRTUAL_COMBO_MAX = 6;
// The status line: read-only, one line.
constexpr UINT VIRTUAL_STATUS_STYLE = platform::ES_LEFT | platform::ES_READONLY | platform::ES_AUTOHSCROLL;

class VellDialogVirtual : public CSkinDialog {
 public:
  VellDialogVirtual();
  ~VellDialogVirtual() override;

  // Set by the opener before the run.
  int m_nMode = 0;

  // Index of the first key record picking this HWCode; 0 when none (record
  // 0 is never a key).
  int FindKeyItem(int hwCode) const;
  // The status line for the current pick and language.
  std::u16string StatusText() const;
  // The status line of a mode in a language with the names of the keys
  // chosen (one for a single key, up to VIRTUAL_COMBO_MAX for a combination).
  // A language code that is none of the three has no first part: a single
  // key shows nothing, a combination its further keys.
  static std::u16string StatusLine(const std::string& language, int mode, std::span<const std::u16string> names);
  // The status line's font at a scale: its design font, or the largest
  // smaller one in which it shows `text` whole.
  static int StatusFont(const platform::Edit& status, double scale, const std::u16string& text);
  // The status line in client pixels at a scale.
  static RECT StatusRect(double scale);

 protected:
  void BuildLayout() override;
  void OnSkinInit() override;
  // Picked keys show their selected picture, labels included.
  bool ShowsSelected(const SkinItem& item, int) const override { return item.m_bSelected != 0; }
  COLORREF LabelColour(const SkinItem&) const override;
  UINT LabelFormat(const SkinItem&) const override { return DT_CENTER; }
  void OnPaint(platform::Painter& painter) override;
  void OnLButtonUp(POINT client) override;
  void OnLButtonDblClk(POINT client) override;
  void OnItemClick(int id, int index) override;
  // Assistive technology: a key's name, from the code it picks.
  std::u16string AccessibleNameOf(const SkinItem& item, int index) const override;

  // The status line's colours (text and ground) and its hidden caret.
  void OnCtlColor();
  void OnEnSetfocusEdit();

  platform::Edit m_editStatus;

 private:
  void PlaceStatusLine();
  void TogglePick(int index);
  void PickSingle(int index);
  void PickCombo(int index);
  void UpdateStatus();
};
