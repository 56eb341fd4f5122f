// What the trigger screens tell assistive technology beyond their records:
// the keys' trigger values, and the value editor's arrows, drawn
// without a caption, are named by the value they change and show it, as
// its edit, named by the same caption, does.
#include "app/core/app_data.h"
#include "app/trigger/dialog_trigger.h"
#include "app/trigger/dialog_trigger_set.h"

std::u16string VellDialogTrigger::AccessibleValueOf(const SkinItem& item, int index) const {
  if (!IsKey(item) || item.m_nKeyIndex >= static_cast<int>(m_keyTrigger.size())) {
    return CSkinDialog::AccessibleValueOf(item, index);
  }
  // One line: the panel's lines joined.
  std::u16string text = InfoText(m_keyTrigger[static_cast<std::size_t>(item.m_nKeyIndex)]);
  for (std::size_t at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at)) {
    text.replace(at, 2, u", ");
  }
  return text;
}

std::u16string VellDialogTriggerSet::AccessibleNameOf(const SkinItem& item, int index) const {
  const TriggerStep* step = TriggerStepOf(item.m_nId);
  if (!step) return CSkinDialog::AccessibleNameOf(item, index);
  return LabelCaption({step->label, step->secondLine}) + u" " +
         AccessibleWord(step->delta > 0 ? ItemWord::Increase : ItemWord::Decrease);
}

std::u16string VellDialogTriggerSet::AccessibleValueOf(const SkinItem& item, int index) const {
  const TriggerStep* step = TriggerStepOf(item.m_nId);
  return step ? ValueText(step->edit) : CSkinDialog::AccessibleValueOf(item, index);
}
