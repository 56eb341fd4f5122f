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

// One step button: when it is accepted (both parts tested in this order)
// and which field moves by how much.
struct StepRule {
  int id;
  bool (*accepted)(const KeyTrigger&);
  int KeyTrigger::*field;
  int delta;
};

// Raising the upper limit or lowering the lower one stops one unit short of
// the other limit; the steps that widen the span test only their bound.
constexpr StepRule kSteps[] = {
    {TRIGGER_SET_UPPER_DOWN, [](const KeyTrigger& t) { return t.nUpper > TRIGGER_UPPER_MIN; }, &KeyTrigger::nUpper,
     -1},
    {TRIGGER_SET_UPPER_UP, [](const KeyTrigger& t) { return t.nUpper + 1 < t.nLower && t.nUpper < TRIGGER_UPPER_MAX; },
     &KeyTrigger::nUpper, +1},
    {TRIGGER_SET_LOWER_DOWN,
     [](const KeyTrigger& t) { return t.nUpper < t.nLower - 1 && t.nLower > TRIGGER_LOWER_MIN; },
     &KeyTrigger::nLower, -1},
    {TRIGGER_SET_LOWER_UP, [](const KeyTrigger& t) { return t.nLower < TRIGGER_LOWER_MAX; }, &KeyTrigger::nLower, +1},
    {TRIGGER_SET_THRESHOLD_DOWN, [](const KeyTrigger& t) { return t.nThreshold > 0; }, &KeyTrigger::nThreshold, -1},
    {TRIGGER_SET_THRESHOLD_UP, [](const KeyTrigger& t) { return t.nThreshold < TRIGGER_THRESHOLD_MAX; },
     &KeyTrigger::nThreshold, +1},
};

const StepRule* StepOf(int id) {
  for (const StepRule& rule : kSteps) {
    if (rule.id == id) return &rule;
  }
  return nullptr;
}

void SetIfChanged(platform::Edit& edit, const std::u16string& text) {
  if (edit.GetText() != text) edit.SetText(text);
}

}  // namespace

CSkinDialog::SkinStyle TriggerScreenStyle(COLORREF colorKey) {
  CSkinDialog::SkinStyle style;
  style.colorKey = colorKey;
  style.labelScale = CSkinDialog::LabelScale::Truncate;
  style.labelsClickable = true;
  style.centreOnOwner = true;
  return style;
}

bool TriggerStepAccepted(int id, const KeyTrigger& trigger) {
  const StepRule* rule = StepOf(id);
  return rule && rule->accepted(trigger);
}

KeyTrigger TriggerStepped(int id, KeyTrigger trigger) {
  if (const StepRule* rule = StepOf(id); rule && rule->accepted(trigger)) trigger.*(rule->field) += rule->delta;
  return trigger;
}

namespace {

constexpr int kTriggerSetWindowButtons[] = {TRIGGER_SET_CLOSE};

CSkinDialog::SkinStyle TriggerSetStyle() {
  CSkinDialog::SkinStyle style = TriggerScreenStyle(TRIGGER_SET_COLOR_KEY);
  style.windowButtonIds = kTriggerSetWindowButtons;
  style.titleLabelId = TRIGGER_SET_LABEL_TITLE;
  style.closeItemId = TRIGGER_SET_CLOSE;
  return style;
}

}  // namespace

VellDialogTriggerSet::VellDialogTriggerSet()
    : CSkinDialog(TRIGGER_SET_ITEM_COUNT, TriggerSetStyle()) {
  SetSkinPictures(&theApp.m_hbmTriggerSet, &theApp.m_hbmTriggerSetHover, &theApp.m_hbmTriggerSetSelected);
}

VellDialogTriggerSet::~VellDialogTriggerSet() = default;

void VellDialogTriggerSet::BuildLayout() {
  WriteFixedRecords(TriggerSetItems(theAppData.m_strLanguage == LANG_KOREAN), m_skinItems, 0);
}

void VellDialogTriggerSet::OnSkinInit() {
  for (int v = TRIGGER_TRAVEL_TEXT_MIN; v <= TRIGGER_TRAVEL_TEXT_MAX; ++v) {
    m_strTravel[static_cast<std::size_t>(v)] = TravelText(v, u"");
  }
  for (int t = 0; t <= TRIGGER_THRESHOLD_MAX; ++t) {
    m_strThreshold[static_cast<std::size_t>(t)] = ThresholdText(t, u"");
  }

  const double s = Scale();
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
    e.edit.Create(*this, TRIGGER_SET_EDIT_STYLE, TriggerSetEditRect(e.which, s));
    e.edit.SetFont(font);
    e.edit.HideCaret(true);
    e.edit.OnSetFocus([this, handler = e.onFocus] { (this->*handler)(); });
  }
  OnCtlColor();
  m_editUpper.SetFocus();
}

void VellDialogTriggerSet::OnCtlColor() {
  for (platform::Edit* edit : {&m_editUpper, &m_editLower, &m_editThreshold}) {
    edit->SetColors(TRIGGER_SET_EDIT_TEXT, TRIGGER_SET_EDIT_GROUND);
  }
}

void VellDialogTriggerSet::OnEnSetfocusEditUpper() { m_editUpper.HideCaret(true); }
void VellDialogTriggerSet::OnEnSetfocusEditLower() { m_editLower.HideCaret(true); }
void VellDialogTriggerSet::OnEnSetfocusEditThreshold() { m_editThreshold.HideCaret(true); }

void VellDialogTriggerSet::DrawInPicture(platform::Painter& memory) {
  // Limits at or across each other give no bar.
  const RECT bar = TriggerSetBarRect(theAppData.m_triggerEdit);
  if (bar.bottom > bar.top) memory.CopyArea(theApp.m_hbmTriggerSetSelected, bar);
}

void VellDialogTriggerSet::OnPaint(platform::Painter& painter) {
  CSkinDialog::OnPaint(painter);
  if (IsIconic()) return;
  ShowValues();
}

void VellDialogTriggerSet::ShowValues() {
  const KeyTrigger& t = theAppData.m_triggerEdit;
  SetIfChanged(m_editUpper, TextAt(m_strTravel, t.nUpper));
  SetIfChanged(m_editLower, TextAt(m_strTravel, t.nLower));
  SetIfChanged(m_editThreshold, TextAt(m_strThreshold, t.nThreshold));
}

void VellDialogTriggerSet::OnLButtonUp(POINT client) {
  // A double click arriving within the wait drops this release; so do the
  // program's end and the editor's own.
  const platform::PumpResult wait =
      platform::PumpMessagesFor(TRIGGER_SET_DOUBLE_CLICK_WAIT_MS, platform::PumpUntil::DoubleClick);
  if (wait.doubleClick || wait.quit || m_bEnding || !IsWindow()) return;
  CSkinDialog::OnLButtonUp(client);
}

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
  Invalidate();
}

void VellDialogTriggerSet::OnArrowKey(UINT vk) {
  const int index = FocusedIndex();
  const int id = index >= 0 ? m_skinItems[static_cast<std::size_t>(index)].m_nId : 0;
  if (id < TRIGGER_SET_UPPER_DOWN || id > TRIGGER_SET_THRESHOLD_UP) {
    MoveFocusToward(vk);
    return;
  }
  // The pair's down button comes first, its up button right after it.
  const int down = TRIGGER_SET_UPPER_DOWN + (id - TRIGGER_SET_UPPER_DOWN) / 2 * 2;
  const int step = (vk == VK_UP || vk == VK_RIGHT) ? down + 1 : down;
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    if (m_skinItems[i].m_nId != step) continue;
    PressItem(static_cast<int>(i));
    return;
  }
}

void VellDialogTriggerSet::End(int result) {
  m_bEnding = true;
  EndDialog(result);
}
