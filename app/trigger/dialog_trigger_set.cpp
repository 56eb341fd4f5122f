/*
 * Steps a trigger triple by a table of step buttons. Each entry in kSteps ties a button id to a
 * field, a delta of ±1, the edit showing that field, its caption labels and an acceptance test.
 * The free functions look a step up by id or by edit and direction, then test and apply it. The
 * editor dialog changes theAppData.m_triggerEdit in place on every accepted click or Up/Down key;
 * each repaint then shows the three values in read-only edits and draws the span between the
 * limits as a bar. Button releases wait briefly for a double click, and End marks the editor as
 * ending so that a pending release is dropped.
 */
#include "app/trigger/dialog_trigger_set.h"

#include "app/core/app_data.h"
#include "app/core/language.h"
#include "app/core/vell_app.h"
#include "app/layout/screen_records.h"
#include "platform/core/vkeys.h"
#include "platform/draw.h"
#include "platform/services/pump.h"
#include "platform/skin.h"

namespace {

using platform::TruncToInt;

// Raising the upper limit or lowering the lower one stops one unit short of
// the other limit; the steps that widen the span test only their bound.
constexpr TriggerStep kSteps[] = {
    {TRIGGER_SET_UPPER_DOWN, &KeyTrigger::nUpper, -1, TriggerSetEdit::Upper, TRIGGER_SET_LABEL_UPPER,
     TRIGGER_SET_LABEL_UPPER_2, [](const KeyTrigger& t) { return t.nUpper > TRIGGER_UPPER_MIN; }},
    {TRIGGER_SET_UPPER_UP, &KeyTrigger::nUpper, +1, TriggerSetEdit::Upper, TRIGGER_SET_LABEL_UPPER,
     TRIGGER_SET_LABEL_UPPER_2, [](const KeyTrigger& t) { return t.nUpper + 1 < t.nLower && t.nUpper < TRIGGER_UPPER_MAX; }},
    {TRIGGER_SET_LOWER_DOWN, &KeyTrigger::nLower, -1, TriggerSetEdit::Lower, TRIGGER_SET_LABEL_LOWER,
     TRIGGER_SET_LABEL_LOWER_2, [](const KeyTrigger& t) { return t.nUpper < t.nLower - 1 && t.nLower > TRIGGER_LOWER_MIN; }},
    {TRIGGER_SET_LOWER_UP, &KeyTrigger::nLower, +1, TriggerSetEdit::Lower, TRIGGER_SET_LABEL_LOWER,
     TRIGGER_SET_LABEL_LOWER_2, [](const KeyTrigger& t) { return t.nLower < TRIGGER_LOWER_MAX; }},
    {TRIGGER_SET_THRESHOLD_DOWN, &KeyTrigger::nThreshold, -1, TriggerSetEdit::Threshold, TRIGGER_SET_LABEL_THRESHOLD,
     0, [](const KeyTrigger& t) { return t.nThreshold > 0; }},
    {TRIGGER_SET_THRESHOLD_UP, &KeyTrigger::nThreshold, +1, TriggerSetEdit::Threshold, TRIGGER_SET_LABEL_THRESHOLD,
     0, [](const KeyTrigger& t) { return t.nThreshold < TRIGGER_THRESHOLD_MAX; }},
};

// Skips the rewrite when the text is unchanged, since ShowValues runs on every paint.
void SetIfChanged(platform::Edit& edit, const std::u16string& text) {
  if (edit.GetText() != text) edit.SetText(text);
}

}  // namespace

// The style both trigger screens start from; each then adds its own close button and title.
CSkinDialog::SkinStyle TriggerScreenStyle(COLORREF colorKey) {
  CSkinDialog::SkinStyle style;
  style.colorKey = colorKey;
  style.labelScale = CSkinDialog::LabelScale::Truncate;
  style.labelsClickable = true;
  style.centreOnOwner = true;
  return style;
}

// Linear search; the first matching id wins, and null means the id is no step button.
const TriggerStep* TriggerStepOf(int id) {
  for (const TriggerStep& step : kSteps) {
    if (step.id == id) return &step;
  }
  return nullptr;
}

// Only the deltas +1 and -1 exist in the table, so any other delta gives null.
const TriggerStep* TriggerStepOf(TriggerSetEdit edit, int delta) {
  for (const TriggerStep& step : kSteps) {
    if (step.edit == edit && step.delta == delta) return &step;
  }
  return nullptr;
}

// An id with no step is never accepted.
bool TriggerStepAccepted(int id, const KeyTrigger& trigger) {
  const TriggerStep* rule = TriggerStepOf(id);
  return rule && rule->accepted(trigger);
}

// The delta is added through the member pointer without clamping; the acceptance test is the only
// bound. For example, with upper 10 and lower 12, Upper Up gives 11. A second press fails 12 < 12
// and returns the triple unchanged, so the limits keep at least one unit between them.
KeyTrigger TriggerStepped(int id, KeyTrigger trigger) {
  if (const TriggerStep* rule = TriggerStepOf(id); rule && rule->accepted(trigger)) {
    trigger.*(rule->field) += rule->delta;
  }
  return trigger;
}

namespace {

constexpr CSkinDialog::WindowButton kTriggerSetWindowButtons[] = {{TRIGGER_SET_CLOSE, CSkinDialog::ItemWord::Close}};

CSkinDialog::SkinStyle TriggerSetStyle() {
  CSkinDialog::SkinStyle style = TriggerScreenStyle(TRIGGER_SET_COLOR_KEY);
  style.windowButtons = kTriggerSetWindowButtons;
  style.titleLabelId = TRIGGER_SET_LABEL_TITLE;
  return style;
}

}  // namespace

// The three pictures are the normal, hover and selected ones. DrawInPicture copies the bar out of
// the selected picture.
VellDialogTriggerSet::VellDialogTriggerSet()
    : CSkinDialog(TRIGGER_SET_ITEM_COUNT, TriggerSetStyle()) {
  SetSkinPictures(&theApp.m_hbmTriggerSet, &theApp.m_hbmTriggerSetHover, &theApp.m_hbmTriggerSetSelected);
}

VellDialogTriggerSet::~VellDialogTriggerSet() = default;

void VellDialogTriggerSet::BuildLayout() {
  // Korean keeps the second caption lines; other languages drop them.
  WriteFixedRecords(TriggerSetItems(theAppData.m_strLanguage == LANG_KOREAN), m_skinItems, 0);
}

void VellDialogTriggerSet::OnSkinInit() {
  // These texts carry no unit, unlike the trigger screen's copies.
  for (int v = TRIGGER_TRAVEL_TEXT_MIN; v <= TRIGGER_TRAVEL_TEXT_MAX; ++v) {
    m_strTravel[static_cast<std::size_t>(v)] = TravelText(v, u"");
  }
  for (int t = 0; t <= TRIGGER_THRESHOLD_MAX; ++t) {
    m_strThreshold[static_cast<std::size_t>(t)] = ThresholdText(t, u"");
  }

  const double s = Scale();
  // All three edits share one font, scaled from the editor's design size.
  const int font = SkinFontIndex(TruncToInt(TRIGGER_SET_EDIT_FONT * s));
  const struct {
    platform::Edit& edit;
    TriggerSetEdit which;
    void (VellDialogTriggerSet::*onFocus)();
  } edits[] = {
      {m_editUpper, TriggerSetEdit::Upper, &VellDialogTriggerSet::OnEnSetfocusEditUpper},
      {m_editLower, TriggerSetEdit::Lower, &VellDialogTriggerSet::OnEnSetfocusEditLower},
      {m_editThreshold, TriggerSetEdit::Threshold, &VellDialogTriggerSet::OnEnSetfocusEditThreshold},
  };
  // Created in tab order: Tab cycles upper, lower, threshold.
  for (const auto& e : edits) {
    // Each edit is named by its value's caption, as its step buttons are.
    CreateEdit(e.edit, TRIGGER_SET_EDIT_STYLE, TriggerSetEditRect(e.which, s), [this, which = e.which] {
      // Never null here: each of the three edits has a +1 step in kSteps.
      const TriggerStep* step = TriggerStepOf(which, +1);
      return LabelCaption({step->label, step->secondLine});
    });
    e.edit.SetFont(font);
    e.edit.HideCaret(true);
    // The member pointer is bound per edit, so each edit hides only its own caret when it gains
    // focus.
    e.edit.OnSetFocus([this, handler = e.onFocus] { (this->*handler)(); });
  }
  // Colours are applied only after all three edits exist.
  OnCtlColor();
}

void VellDialogTriggerSet::OnCtlColor() {
  for (platform::Edit* edit : {&m_editUpper, &m_editLower, &m_editThreshold}) {
    edit->SetColors(TRIGGER_SET_EDIT_TEXT, TRIGGER_SET_EDIT_GROUND);
  }
}

void VellDialogTriggerSet::OnEnSetfocusEditUpper() { m_editUpper.HideCaret(true); }
void VellDialogTriggerSet::OnEnSetfocusEditLower() { m_editLower.HideCaret(true); }
void VellDialogTriggerSet::OnEnSetfocusEditThreshold() { m_editThreshold.HideCaret(true); }

// With limits that are out of order or equal, TriggerSetBarRect gives no height and nothing is
// copied.
void VellDialogTriggerSet::DrawInPicture(platform::Painter& memory) {
  // Limits at or across each other give no bar.
  const RECT bar = TriggerSetBarRect(theAppData.m_triggerEdit);
  if (bar.bottom > bar.top) memory.CopyArea(theApp.m_hbmTriggerSetSelected, bar);
}

void VellDialogTriggerSet::OnPaint(platform::Painter& painter) {
  CSkinDialog::OnPaint(painter);
  if (IsIconic()) return;
  // The values follow theAppData.m_triggerEdit because each accepted step invalidates and the
  // repaint runs this.
  ShowValues();
}

std::u16string VellDialogTriggerSet::ValueText(TriggerSetEdit edit) const {
  const KeyTrigger& t = theAppData.m_triggerEdit;
  switch (edit) {
    case TriggerSetEdit::Upper: return TextAt(m_strTravel, t.nUpper);
    case TriggerSetEdit::Lower: return TextAt(m_strTravel, t.nLower);
    case TriggerSetEdit::Threshold: return TextAt(m_strThreshold, t.nThreshold);
  }
  // Reached only for a TriggerSetEdit value outside the three listed.
  return {};
}

void VellDialogTriggerSet::ShowValues() {
  SetIfChanged(m_editUpper, ValueText(TriggerSetEdit::Upper));
  SetIfChanged(m_editLower, ValueText(TriggerSetEdit::Lower));
  SetIfChanged(m_editThreshold, ValueText(TriggerSetEdit::Threshold));
}

void VellDialogTriggerSet::OnLButtonUp(POINT client) {
  // A double click arriving within the wait drops this release; so do the
  // program's end and the editor's own.
  const platform::PumpResult wait =
      platform::PumpMessagesFor(TRIGGER_SET_DOUBLE_CLICK_WAIT_MS, platform::PumpUntil::DoubleClick);
  // Pumping messages can end or destroy the editor while it waits, so these flags are checked
  // before the base sees the release.
  if (wait.doubleClick || wait.quit || m_bEnding || !IsWindow()) return;
  CSkinDialog::OnLButtonUp(client);
}

// Close, Cancel and OK end the editor. Every other id goes through the step table, and ids that
// are not steps fail the acceptance test and do nothing.
void VellDialogTriggerSet::OnItemClick(int id, int) {
  switch (id) {
    case TRIGGER_SET_CLOSE:
    case TRIGGER_SET_CANCEL: End(IDCANCEL); return;
    case TRIGGER_SET_OK: End(IDOK); return;
    default: break;
  }
  KeyTrigger& t = theAppData.m_triggerEdit;
  if (!TriggerStepAccepted(id, t)) return;
  t = TriggerStepped(id, t);
  // The repaint shows the new value in its edit and redraws the bar.
  Invalidate();
}

bool VellDialogTriggerSet::TakesFocus(const SkinItem& item, int index) const {
  // Step buttons never take focus; every other record defers to the base.
  return !TriggerStepOf(item.m_nId) && CSkinDialog::TakesFocus(item, index);
}

// The record is found by id and pressed through PressItem, the same path a click takes. An id with
// no record does nothing.
void VellDialogTriggerSet::PressStep(int id) {
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    if (m_skinItems[i].m_nId != id) continue;
    PressItem(static_cast<int>(i));
    return;
  }
}

bool VellDialogTriggerSet::OnKeyDown(UINT vk) {
  // Up and Down on a value's edit step it as its buttons do.
  const platform::Edit* const edits[] = {&m_editUpper, &m_editLower, &m_editThreshold};
  if (vk == VK_UP || vk == VK_DOWN) {
    for (std::size_t e = 0; e < std::size(edits); ++e) {
      if (!edits[e]->HasFocus()) continue;
      // The cast needs the edits array in the enum order Upper, Lower, Threshold.
      if (const TriggerStep* step = TriggerStepOf(static_cast<TriggerSetEdit>(e), vk == VK_UP ? +1 : -1)) {
        PressStep(step->id);
      }
      // Up or Down on a focused edit is consumed even when no step applies.
      return true;
    }
  }
  return CSkinDialog::OnKeyDown(vk);
}

void VellDialogTriggerSet::End(int result) {
  // The flag is set before EndDialog so that OnLButtonUp drops a release still waiting in its
  // pump.
  m_bEnding = true;
  EndDialog(result);
}
