// What the trigger screens tell assistive technology beyond their records:
// the keys are picked for a setting, and the value editor's arrows, drawn
// without a caption, are named by the value they change.
#include "app/core/app_data.h"
#include "app/trigger/dialog_trigger.h"
#include "app/trigger/dialog_trigger_set.h"

namespace {

struct Arrow {
  int id;
  int valueLabel;
  bool up;
};
constexpr Arrow kArrows[] = {
    {TRIGGER_SET_UPPER_DOWN, TRIGGER_SET_LABEL_UPPER, false},
    {TRIGGER_SET_UPPER_UP, TRIGGER_SET_LABEL_UPPER, true},
    {TRIGGER_SET_LOWER_DOWN, TRIGGER_SET_LABEL_LOWER, false},
    {TRIGGER_SET_LOWER_UP, TRIGGER_SET_LABEL_LOWER, true},
    {TRIGGER_SET_THRESHOLD_DOWN, TRIGGER_SET_LABEL_THRESHOLD, false},
    {TRIGGER_SET_THRESHOLD_UP, TRIGGER_SET_LABEL_THRESHOLD, true},
};

const Arrow* ArrowOf(int id) {
  for (const Arrow& a : kArrows) {
    if (a.id == id) return &a;
  }
  return nullptr;
}

}  // namespace

platform::AccessibleRole VellDialogTrigger::AccessibleRoleOf(const SkinItem& item, int index) const {
  if (IsKey(item)) return platform::AccessibleRole::CheckBox;
  return CSkinDialog::AccessibleRoleOf(item, index);
}

platform::AccessibleRole VellDialogTriggerSet::AccessibleRoleOf(const SkinItem& item, int index) const {
  if (ArrowOf(item.m_nId)) return platform::AccessibleRole::SpinButton;
  return CSkinDialog::AccessibleRoleOf(item, index);
}

std::u16string VellDialogTriggerSet::AccessibleNameOf(const SkinItem& item, int index) const {
  const Arrow* arrow = ArrowOf(item.m_nId);
  if (!arrow) return CSkinDialog::AccessibleNameOf(item, index);
  std::u16string value;
  for (const SkinItem& label : m_skinItems) {
    if (label.m_bLabel && label.m_nId == arrow->valueLabel) value = SkinText(label.m_mapCaption, theAppData.m_strLanguage);
  }
  return value + u" " + AccessibleWord(arrow->up ? ItemWord::Increase : ItemWord::Decrease);
}
