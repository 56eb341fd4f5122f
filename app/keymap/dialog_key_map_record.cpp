// The key-settings screen's recording through the keyboard hook: the record
// buttons, the hook's key events and stopping a recording on a click.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/core/app_data.h"
#include "app/core/key_tables.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/keymap/list_editing.h"
#include "platform/core/clock.h"
#include "platform/core/hook.h"
#include "platform/core/vkeys.h"
#include "platform/services/dialogs.h"

namespace {

using Dialog = CVellDialogKeyMapSettings;

// The four recordings: the record button, its two labels ("Record" while
// idle, "Stop Rec" while recording) and the flag that says it runs.
struct Recording {
  int button;
  int startLabel;
  int stopLabel;
  BOOL Dialog::*flag;
};
constexpr Recording kRecordings[] = {
    {KM_RECORD_SINGLE, KM_START_REC_SINGLE, KM_STOP_REC_SINGLE, &Dialog::m_bRecordSingle},
    {KM_RECORD_COMBO, KM_START_REC_COMBO, KM_STOP_REC_COMBO, &Dialog::m_bRecordCombo},
    {KM_RECORD_MACRO, KM_START_REC_MACRO, KM_STOP_REC_MACRO, &Dialog::m_bRecordMacro},
    {KM_RECORD_EMU, KM_START_REC_EMU, KM_STOP_REC_EMU, &Dialog::m_bRecordEmu},
};

// The delay item that closes a macro recorded with its delays.
constexpr int CLOSING_DELAY_MS = 50;
// A range change that empties any scroll bar's range.
constexpr int EMPTY_SCROLL_RANGE = -20000;
constexpr WPARAM HOOK_KEY_VK_MASK = 0xFF;
// The text of the box a key raises whose code does not come back the same
// from its device code: the key code, the device code and what came back.
constexpr const char* SINGLE_KEY_BOX_FORMAT = "a=%d, b=%d, c=%d";

const Recording* RunningRecording(const Dialog& dialog) {
  for (const Recording& r : kRecordings) {
    if (dialog.*(r.flag)) return &r;
  }
  return nullptr;
}

const Recording& RecordingOf(int button) {
  return *std::find_if(std::begin(kRecordings), std::end(kRecordings),
                       [button](const Recording& r) { return r.button == button; });
}

// The Shift key states seen at the last release of a Shift key whose event
// did not tell its side; kept for the whole run.
SHORT g_leftShiftAtRelease = 0;
SHORT g_rightShiftAtRelease = 0;

// The side of a Shift key whose event names only VK_SHIFT.
UINT ShiftSide(bool up) {
  if (!up) {
    if (platform::GetAsyncKeyState(VK_LSHIFT) & KEY_STATE_DOWN) return VK_LSHIFT;
    if (platform::GetAsyncKeyState(VK_RSHIFT) & KEY_STATE_DOWN) return VK_RSHIFT;
    return VK_SHIFT;
  }
  const SHORT left = platform::GetKeyState(VK_LSHIFT);
  const SHORT right = platform::GetKeyState(VK_RSHIFT);
  UINT vk = VK_SHIFT;
  if (left != g_leftShiftAtRelease) {
    vk = VK_LSHIFT;
  } else if (right != g_rightShiftAtRelease) {
    vk = VK_RSHIFT;
  }
  g_leftShiftAtRelease = left;
  g_rightShiftAtRelease = right;
  return vk;
}

// Milliseconds between two performance-counter values, at most
// DELAY_ITEM_MAX_MS. Divides before it multiplies: the first key of a
// recording measures from 0, and the counter times 1000 would overflow
// after a long uptime.
int DelayMs(std::int64_t from, std::int64_t to) {
  const std::int64_t freq = platform::QueryPerformanceFrequency();
  if (freq <= 0) return 0;
  const std::int64_t elapsed = std::max<std::int64_t>(to - from, 0);
  const std::int64_t seconds = elapsed / freq;
  if (seconds >= DELAY_ITEM_MAX_MS / 1000 + 1) return DELAY_ITEM_MAX_MS;
  const std::int64_t ms = seconds * 1000 + elapsed % freq * 1000 / freq;
  return static_cast<int>(std::min<std::int64_t>(ms, DELAY_ITEM_MAX_MS));
}

void Append(CItemList& list, const std::u16string& text) { list.SetItemText(list.GetCount(), text); }

// Empties a content list but keeps its delay and, for a macro, its play
// count, delay mode and play mode.
void EmptyKeepingSettings(CItemList& list, bool keepPlaySettings) {
  const int cycles = list.m_nCycles;
  const bool autoInterval = list.m_bIsAutoInterval;
  const int delay = list.m_nDelay;
  const int playMode = list.m_nPlayMode;
  list.Clear();
  list.m_nDelay = delay;
  if (!keepPlaySettings) return;
  list.m_nCycles = cycles;
  list.m_bIsAutoInterval = autoInterval;
  list.m_nPlayMode = playMode;
}

// Whether a key event counts for a recording that follows the keys' down
// state (macro, emulation): a press of a key not down or a release of one
// down. Auto-repeat and the release of a key held before the recording
// began do not count. Toggles the state of a counted key.
bool CountsAndToggles(BYTE& down, bool up) {
  if (up != (down != 0)) return false;
  down = down ? 0 : 1;
  return true;
}

std::u16string SingleKeyBoxText(int code, int hwCode, int back) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), SINGLE_KEY_BOX_FORMAT, code, hwCode, back);
  const std::string narrow(buffer);
  return std::u16string(narrow.begin(), narrow.end());
}

}  // namespace

bool CVellDialogKeyMapSettings::OnRecordCommand(int id) {
  switch (id) {
    case KM_RECORD_SINGLE:
      if (m_bSingle) StartRecording(id);
      return true;  // else only a repaint
    case KM_RECORD_COMBO:
      if (m_listCombo.GetCount() < 1) return false;
      if (!m_bSingle) StartRecording(id);
      return true;
    case KM_RECORD_MACRO:
      if (m_listMacro.GetCount() < 1) return false;
      StartRecording(id);
      return true;
    case KM_RECORD_EMU:
      if (m_listEmu.GetCount() < 1) return false;
      StartRecording(id);
      return true;
    default:
      return false;
  }
}

void CVellDialogKeyMapSettings::StartRecording(int button) {
  const Recording& r = RecordingOf(button);
  SkinItem& item = Item(r.button);
  item.m_bSelected = item.m_bSelected ? 0 : 1;
  Item(r.startLabel).m_bVisible = 0;
  Item(r.stopLabel).m_bVisible = 1;
  this->*(r.flag) = TRUE;
  m_abKeyDown.fill(0);
  switch (button) {
    case KM_RECORD_COMBO:
      m_listComboKeys.Clear();
      break;
    case KM_RECORD_MACRO:
      EmptyKeepingSettings(m_listMacroEvents, true);
      AdjustScrollRange(m_scrollContent, EMPTY_SCROLL_RANGE);
      break;
    case KM_RECORD_EMU:
      EmptyKeepingSettings(m_listEmuKeys, false);
      AdjustScrollRange(m_scrollContent, EMPTY_SCROLL_RANGE);
      break;
    default:
      break;  // the single key stays until the first key arrives
  }
  m_hook.Install(m_hWndSelf);
  m_nLastKey = -1;
  m_tLastMacroEvent = 0;
}

bool CVellDialogKeyMapSettings::StopRecordingForClick(int id) {
  // The virtual keyboard button of the running recording does nothing.
  if ((m_bRecordSingle && id == KM_VIRTUAL_SINGLE) || (m_bRecordCombo && id == KM_VIRTUAL_COMBO)) return true;
  const Recording* running = RunningRecording(*this);
  if (!running) return false;
  const bool keysOnly = running->button == KM_RECORD_SINGLE || running->button == KM_RECORD_COMBO;
  StopRecording(id);
  // OK and Cancel go on after a single key or a combination.
  return !(keysOnly && (id == KM_OK || id == KM_CANCEL));
}

void CVellDialogKeyMapSettings::StopRecording(int clickedId) {
  m_hook.Remove();
  const Recording* running = RunningRecording(*this);
  if (!running) return;
  const Recording& r = *running;
  this->*(r.flag) = FALSE;
  Item(r.button).m_bSelected = 0;
  Item(r.startLabel).m_bVisible = 1;
  Item(r.stopLabel).m_bVisible = 0;
  const bool onOkOrCancel = clickedId == KM_OK || clickedId == KM_CANCEL;
  const bool content = r.button == KM_RECORD_MACRO || r.button == KM_RECORD_EMU;
  if (!content || !onOkOrCancel) InvalidateItems(r.button, -1);
  switch (r.button) {
    case KM_RECORD_COMBO:
      WriteBackContent(m_listCombo, m_listComboKeys);
      break;
    case KM_RECORD_MACRO: {
      const int count = m_listMacroEvents.GetCount();
      if (!m_listMacroEvents.m_bIsAutoInterval && count >= 1 && count < MACRO_RECORDED_LIMIT) {
        Append(m_listMacroEvents, DelayItemText(CLOSING_DELAY_MS));
        AdjustScrollRange(m_scrollContent, 1);
        InvalidateItems(KM_EVENT_ROW_FIRST, KM_EVENT_ROW_LAST);
      }
      // After the closing delay, so that the entry holds what the screen shows.
      WriteBackContent(m_listMacro, m_listMacroEvents);
      break;
    }
    case KM_RECORD_EMU:
      WriteBackContent(m_listEmu, m_listEmuKeys);
      break;
    default:
      break;
  }
}

void CVellDialogKeyMapSettings::OnDestroy() {
  m_hook.Remove();
  for (const Recording& r : kRecordings) this->*(r.flag) = FALSE;
  CSkinDialog::OnDestroy();
}

LRESULT CVellDialogKeyMapSettings::OnHookKey(WPARAM wParam, LPARAM lParam) {
  const bool up = (wParam & HOOK_KEY_UP) != 0;
  const bool extended = ((static_cast<std::uint64_t>(lParam) >> HOOK_KEY_EXTENDED_SHIFT) & 1) != 0;
  UINT vk = static_cast<UINT>(wParam & HOOK_KEY_VK_MASK);
  const std::int64_t now = platform::QueryPerformanceCounter();
  if (vk == VK_SHIFT) vk = ShiftSide(up);
  int code = (up ? KEY_UP_FLAG : 0) | static_cast<int>(vk);
  if (vk == VK_RETURN && extended) code |= KEY_EXTENDED_FLAG;

  const bool newPress = !up && code != m_nLastKey;
  if (m_bRecordSingle) {
    if (newPress) RecordSingleKey(code);
  } else if (m_bRecordCombo) {
    if (newPress) RecordComboKey(code);
  } else if (m_bRecordMacro) {
    RecordMacroEvent(static_cast<int>(vk), code, up, now);
  } else if (m_bRecordEmu) {
    RecordEmuKey(static_cast<int>(vk), code, up);
  }
  // Also for events that changed nothing: a repeat is then no new press.
  m_nLastKey = code;
  return 1;
}

void CVellDialogKeyMapSettings::RecordSingleKey(int code) {
  const int hwCode = theAppData.m_codeToDevice[static_cast<std::size_t>(code & KEY_CODE_MASK)];
  const bool known = hwCode >= 0 && hwCode < KEY_TABLE_SIZE;
  const int back = known ? theAppData.m_deviceToCode[static_cast<std::size_t>(hwCode)] : -1;
  m_nSingleKey = back;
  InvalidateItems(KM_SINGLE_KEY_LABEL, -1);
  // The box runs its own loop while the hook still posts keys: those still
  // set the single key, but never open a second box.
  if (back == code || m_bSingleKeyBoxOpen) return;
  m_bSingleKeyBoxOpen = true;
  platform::MessageBox(m_hWndSelf, SingleKeyBoxText(code, hwCode, back), u"", MB_OK | MB_ICONEXCLAMATION);
  m_bSingleKeyBoxOpen = false;
}

void CVellDialogKeyMapSettings::RecordComboKey(int code) {
  if (m_listComboKeys.GetCount() >= CONTENT_KEY_LIMIT) return;
  Append(m_listComboKeys, theAppData.GetKeyName(code, false));
  ShowComboKeys();
  InvalidateItems(KM_COMBO_KEYS_ROW_FIRST, KM_COMBO_KEYS_ROW_LAST);
}

void CVellDialogKeyMapSettings::RecordMacroEvent(int vk, int code, bool up, std::int64_t now) {
  if (!CountsAndToggles(m_abKeyDown[static_cast<std::size_t>(vk)], up)) return;
  CItemList& events = m_listMacroEvents;
  // A delay goes only between events: one before the first would reach the
  // keyboard as a key code. It measures from the event taken before.
  const bool measured = m_tLastMacroEvent != 0 && events.GetCount() > 0;
  if (measured && !events.m_bIsAutoInterval && events.GetCount() < MACRO_RECORDED_LIMIT) {
    Append(events, DelayItemText(DelayMs(m_tLastMacroEvent, now)));
    AdjustScrollRange(m_scrollContent, 1);
  }
  m_tLastMacroEvent = now;
  const int limit = events.m_bIsAutoInterval ? MACRO_AUTOMATIC_LIMIT : MACRO_RECORDED_LIMIT;
  if (events.GetCount() < limit) {
    Append(events, theAppData.GetKeyName(code, true));
    AdjustScrollRange(m_scrollContent, 1);
  }
  InvalidateItems(KM_EVENT_ROW_FIRST, KM_EVENT_ROW_LAST);
}

void CVellDialogKeyMapSettings::RecordEmuKey(int vk, int code, bool up) {
  if (!CountsAndToggles(m_abKeyDown[static_cast<std::size_t>(vk)], up)) return;
  if (up || m_listEmuKeys.GetCount() >= CONTENT_KEY_LIMIT || code == m_nLastKey) return;
  Append(m_listEmuKeys, theAppData.GetKeyName(code, false));
  AdjustScrollRange(m_scrollContent, 1);
  InvalidateItems(KM_EMU_KEY_ROW_FIRST, KM_EMU_KEY_ROW_LAST);
}
