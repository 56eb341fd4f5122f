// The trigger value editor, run by the trigger screen: steps the triple in
// theAppData.m_triggerEdit in place (upper limit, lower limit, threshold
// step), shows it in three read-only edits and the span between the limits
// as a bar, and ends with OK or Cancel. Only the opener's handling of IDOK
// gives the triple to keys.
#pragma once

#include <array>
#include <string>

#include "app/core/skin_dialog.h"
#include "app/trigger/trigger_tables.h"
#include "platform/edit.h"

// The style both trigger screens share: labels scaled by truncation and
// clickable (a button's text acts as the button), centred over the owner.
CSkinDialog::SkinStyle TriggerScreenStyle(COLORREF colorKey);

// How long a button release waits for a double click, which drops it.
constexpr std::uint32_t TRIGGER_SET_DOUBLE_CLICK_WAIT_MS = 100;

// One step button of the editor: the value it moves and by how much, the
// edit that shows that value and the labels that name it, and when the step
// is accepted (both parts tested in this order).
struct TriggerStep {
  int id;
  int KeyTrigger::*field;
  int delta;
  TriggerSetEdit edit;
  int label, secondLine;  // the value's caption, over two lines in Korean
  bool (*accepted)(const KeyTrigger&);
};
// The step of a button id, or of an edit's value one way; null for none.
const TriggerStep* TriggerStepOf(int id);
const TriggerStep* TriggerStepOf(TriggerSetEdit edit, int delta);

// Whether a step button's step is accepted for this triple, and the triple
// after it; false for ids that are no step.
bool TriggerStepAccepted(int id, const KeyTrigger& trigger);
KeyTrigger TriggerStepped(int id, KeyTrigger trigger);

// The three value edits: read-only, centred.
inline constexpr UINT TRIGGER_SET_EDIT_STYLE = platform::ES_CENTER | platform::ES_READONLY;

class VellDialogTriggerSet : public CSkinDialog {
 public:
  VellDialogTriggerSet();
  ~VellDialogTriggerSet() override;

  // "0.8" .. "3.2" at 8..32; "0.3" .. "0.7" by threshold step.
  std::array<std::u16string, TRIGGER_TRAVEL_TEXT_COUNT> m_strTravel;
  std::array<std::u16string, TRIGGER_THRESHOLD_TEXT_COUNT> m_strThreshold;
  platform::Edit m_editUpper;
  platform::Edit m_editLower;
  platform::Edit m_editThreshold;

 protected:
  void BuildLayout() override;
  void OnSkinInit() override;
  // No record is ever selected: the selected picture serves the bar alone.
  bool ShowsSelected(const SkinItem&, int) const override { return false; }
  void DrawInPicture(platform::Painter& memory) override;
  void OnPaint(platform::Painter& painter) override;
  void OnLButtonUp(POINT client) override;
  void OnItemClick(int id, int index) override;
  // Assistive technology: names the records do not carry; a step button
  // shows the value it steps.
  std::u16string AccessibleNameOf(const SkinItem& item, int index) const override;
  std::u16string AccessibleValueOf(const SkinItem& item, int index) const override;
  // The keyboard steps a value on its edit (Up and Down), so its step
  // buttons are for the mouse and for assistive technology: no Tab stops.
  bool TakesFocus(const SkinItem& item, int index) const override;
  bool OnKeyDown(UINT vk) override;
  void OnCancel() override { End(IDCANCEL); }

 private:
  void End(int result);
  void OnCtlColor();
  void OnEnSetfocusEditUpper();
  void OnEnSetfocusEditLower();
  void OnEnSetfocusEditThreshold();
  void ShowValues();
  // The value's text as its edit shows it.
  std::u16string ValueText(TriggerSetEdit edit) const;
  // Presses the step button with this id, as a click does.
  void PressStep(int id);

  // Set once the editor is ending: a click still waiting is dropped.
  bool m_bEnding = false;
};
