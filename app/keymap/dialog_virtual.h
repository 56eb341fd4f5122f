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
