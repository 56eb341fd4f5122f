// Carrying the configuration to and from the keyboard: translation between
// the per-slot modes, codes and content lists and the device library's
// arrays. The library's results are all collected: a transfer counts as done
// only when every call succeeded.
#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "app/core/app_data.h"
#include "hwi/Protocol.h"

namespace {

// Beyond the end of any list: appending there also scrolls the view to the
// new last item.
constexpr int kAppendRow = INT_MAX;

constexpr int kDoubleClick = 199;
constexpr int kLeftClick = 130;

// The mode a single device code reads back as. Differs on purpose from
// FactoryModeOf in factory_defaults.cpp (198, 0, 222 up): do not merge.
int ModeOfSingleCode(int code) {
  if (code >= 108 && code <= 125) return KEYMODE_MEDIA;
  if (code == 157 || code == 158 || code == 173) return KEYMODE_MOUSE;
  if (code >= 126 && code <= 134) return KEYMODE_MOUSE;
  if ((code >= 135 && code <= 197) || (code >= 205 && code <= 209)) return KEYMODE_FUNCTION;
  if (code >= 75 && code <= 77) return KEYMODE_POWER;
  return KEYMODE_SINGLE;
}

// A fresh content list as a read builds it: empty, play settings cleared.
CItemList NewContentList(int viewSize) {
  CItemList list;
  list.m_nSizeOfView = viewSize;
  list.Clear();
  return list;
}

int ClampKeyCount(int n) { return std::clamp(n, 0, MAX_KEY_COUNT); }

// A table read is this keyboard's only when it brought at least the bytes of
// the model's own keys; a keyboard may leave out the keys it does not have.
bool BroughtTheKeys(const CVellHWI& hwi, int bytesPerKey, int nKeyCount) {
  return hwi.getTableBytesRead() >= bytesPerKey * ClampKeyCount(nKeyCount);
}

template <class Tables>
bool WriteKeys(CAppData& app, HWND hWnd, int nKeyCount, const Tables& t) {
  const int keys = ClampKeyCount(nKeyCount);
  bool ok = app.m_hwi.prepare();
  for (int layer = LAYER_BASE; layer <= LAYER_FN; ++layer) {
    for (int k = 1; k <= keys; ++k) {
      const auto slot = static_cast<std::size_t>(KeySlot(k, layer));
      if (t.m_nMode[slot] <= 0) continue;  // sent as an empty record
      const KeyConfigArray a = app.BuildKeyConfigArray(t.m_nMode[slot], t.m_nHWCode[slot], t.m_listComboKey[slot]);
      ok = app.m_hwi.setKeyConfiguration(layer, k, a.data(), static_cast<int>(a.size())) && ok;
    }
  }
  return app.m_hwi.writeKeyConfigurationToDev(hWnd, keys, 2) && ok;
}

// Classifies one key definition array of `cap` ints into a slot. Every count
// taken from the array is bounded by what the array can hold.
void StoreKeyArray(const CAppData& names, DeviceTables& t, std::size_t slot, const int* a, int cap) {
  auto name = [&](int code) { return names.GetDeviceCodeName(code); };
  int mode = KEYMODE_NONE;
  switch (a[0]) {
    case 0: {
      const int n = a[1];
      if (n == 1) {
        t.m_nHWCode[slot] = a[2];
        mode = ModeOfSingleCode(a[2]);
      } else if (n == 2 && a[2] == kLeftClick && a[3] == kLeftClick) {
        t.m_nHWCode[slot] = kDoubleClick;
        mode = KEYMODE_MOUSE;
      } else if (n > 0) {
        const int count = std::min(n, cap - 2);
        CItemList list = NewContentList(6);
        for (int i = 0; i < count; ++i) list.SetItemText(kAppendRow, name(a[2 + i]));
        t.m_listComboKey[slot] = list;
        mode = KEYMODE_COMBO;
      }
      break;
    }
    case 1: {
      const int n = std::min(a[2], cap - 3);
      if (n > 0) {
        CItemList list = NewContentList(9);
        list.m_nDelay = a[1];
        for (int i = 0; i < n; ++i) list.SetItemText(kAppendRow, name(a[3 + i]));
        t.m_listComboKey[slot] = list;
        mode = KEYMODE_EMULATE;
      }
      break;
    }
    case 2: {
      const bool automatic = a[3] == 0;
      const int n = std::min(a[5], automatic ? cap - 6 : (cap - 5) / 2);
      if (n > 0) {
        CItemList list = NewContentList(9);
        list.m_nPlayMode = a[1];
        list.m_nCycles = a[2];
        list.m_bIsAutoInterval = automatic;
        list.m_nDelay = a[4];
        if (automatic) {
          for (int i = 0; i < n; ++i) list.SetItemText(kAppendRow, name(a[6 + i]));
        } else {
          // Code and delay alternately; the last event's delay is not kept.
          list.SetItemText(kAppendRow, name(a[6]));
          for (int j = 1; j < n; ++j) {
            list.SetItemText(kAppendRow, DelayItemText(a[5 + 2 * j]));
            list.SetItemText(kAppendRow, name(a[6 + 2 * j]));
          }
        }
        t.m_listComboKey[slot] = list;
        mode = KEYMODE_MACRO;
      }
      break;
    }
    default:
      break;
  }
  t.m_nMode[slot] = mode;
}

}  // namespace

KeyConfigArray CAppData::BuildKeyConfigArray(int mode, int hwCode, const CItemList& list) const {
  const int n = list.GetCount();
  auto codes = [&](KeyConfigArray& a) {
    for (const std::u16string& text : list.m_items) a.push_back(ItemTextToCode(text));
  };
  KeyConfigArray a;
  switch (mode) {
    case KEYMODE_COMBO:
      a = {0, n};
      codes(a);
      break;
    case KEYMODE_MACRO: {
      const int play = list.m_nPlayMode;
      const int count = play == 0 ? list.m_nCycles : 0;
      if (list.m_bIsAutoInterval) {
        a = {2, play, count, 0, list.m_nDelay, n};
        codes(a);
      } else {
        // Events and their delays alternate; a list ending on an event gets a
        // last delay of 0.
        a = {2, play, count, 1, 0, (n + 1) / 2};
        codes(a);
        if (n % 2 == 1) a.push_back(0);
      }
      break;
    }
    case KEYMODE_EMULATE:
      a = {1, list.m_nDelay, n};
      codes(a);
      break;
    default:
      if (hwCode == kDoubleClick) {
        a = {0, 2, kLeftClick, kLeftClick};
      } else {
        a = {0, 1, hwCode};
      }
      break;
  }
  return a;
}

bool CAppData::WriteKeysToDevice(HWND hWnd, int nKeyCount) { return WriteKeys(*this, hWnd, nKeyCount, *this); }

bool CAppData::WriteKeysToDevice(HWND hWnd, int nKeyCount, const DeviceTables& tables) {
  return WriteKeys(*this, hWnd, nKeyCount, tables);
}

bool CAppData::ReadKeysFromDevice(HWND hWnd, DeviceTables& t) {
  bool ok = m_hwi.readKeyDefinationFromDev(hWnd);
  // Sized for the largest definition the library hands out.
  std::vector<int> buffer(static_cast<std::size_t>(korvane::kKeyConfigArraySize), 0);
  for (int layer = LAYER_BASE; layer <= LAYER_FN; ++layer) {
    for (int k = 1; k <= MAX_KEY_COUNT; ++k) {
      std::fill_n(buffer.begin(), 6, 0);
      ok = m_hwi.getKeyConfiguration(layer, k, buffer.data(), korvane::kKeyConfigArraySize) && ok;
      StoreKeyArray(*this, t, static_cast<std::size_t>(KeySlot(k, layer)), buffer.data(), korvane::kKeyConfigArraySize);
    }
  }
  return ok;
}

bool CAppData::ReadKeysFromDevice(HWND hWnd) {
  DeviceTables t = SnapshotTables();
  if (!ReadKeysFromDevice(hWnd, t)) return false;
  ApplyTables(t, TABLE_KEYS);
  return true;
}

namespace {

template <class Tables>
LightAreaArray LightsOf(const Tables& t) {
  LightAreaArray light{};
  for (int k = 1; k <= MAX_KEY_COUNT; ++k) {
    for (int c = 0; c < 3; ++c) {
      light[static_cast<std::size_t>(3 * (k - 1) + c)] = t.m_lightArea[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)];
    }
  }
  return light;
}

template <class Tables>
TriggerValueArray TriggersOf(const Tables& t, int nKeyCount) {
  TriggerValueArray trigger{};
  for (int k = 1; k <= ClampKeyCount(nKeyCount); ++k) {
    const KeyTrigger& kt = t.m_keyTrigger[static_cast<std::size_t>(k)];
    const auto e = static_cast<std::size_t>(3 * (k - 1));
    trigger[e] = kt.nUpper;
    trigger[e + 1] = kt.nLower;
    trigger[e + 2] = kt.nThreshold;
  }
  return trigger;
}

}  // namespace

bool CAppData::WriteLightsToDevice() { return m_hwi.setKeyboardLightArea(LightsOf(*this)); }

bool CAppData::WriteLightsToDevice(const DeviceTables& tables) { return m_hwi.setKeyboardLightArea(LightsOf(tables)); }

bool CAppData::ReadLightsFromDevice(int nKeyCount, DeviceTables& t) {
  LightAreaArray light{};
  bool ok = m_hwi.readKeyLightFromDev() && BroughtTheKeys(m_hwi, korvane::protocol::kTripleBytes, nKeyCount);
  ok = m_hwi.getKeyboardLightArea(light) && ok;
  for (int k = 1; k <= MAX_KEY_COUNT; ++k) {
    for (int c = 0; c < 3; ++c) {
      t.m_lightArea[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)] = light[static_cast<std::size_t>(3 * (k - 1) + c)];
    }
  }
  return ok;
}

bool CAppData::ReadLightsFromDevice() {
  DeviceTables t = SnapshotTables();
  if (!ReadLightsFromDevice(KeyCountOfDeviceType(m_nDeviceType), t)) return false;
  ApplyTables(t, TABLE_LIGHTS);
  return true;
}

bool CAppData::WriteTriggersToDevice(int nKeyCount) {
  return m_hwi.writeKeyTriggerToDev(TriggersOf(*this, nKeyCount), ClampKeyCount(nKeyCount));
}

bool CAppData::WriteTriggersToDevice(int nKeyCount, const DeviceTables& tables) {
  return m_hwi.writeKeyTriggerToDev(TriggersOf(tables, nKeyCount), ClampKeyCount(nKeyCount));
}

bool CAppData::ReadTriggersFromDevice(int nKeyCount, DeviceTables& t) {
  TriggerValueArray trigger{};
  bool ok = m_hwi.readKeyTriggerFromDev() && BroughtTheKeys(m_hwi, korvane::protocol::kTripleBytes, nKeyCount);
  ok = m_hwi.getKeyTriggerValue(trigger) && ok;
  for (int k = 1; k <= MAX_KEY_COUNT; ++k) {
    const auto e = static_cast<std::size_t>(3 * (k - 1));
    t.m_keyTrigger[static_cast<std::size_t>(k)] = {trigger[e], trigger[e + 1], trigger[e + 2]};
  }
  return ok;
}

bool CAppData::ReadTriggersFromDevice() {
  DeviceTables t = SnapshotTables();
  if (!ReadTriggersFromDevice(KeyCountOfDeviceType(m_nDeviceType), t)) return false;
  ApplyTables(t, TABLE_TRIGGERS);
  return true;
}

bool CAppData::ReadPressCounters(int nKeyCount, DeviceTables& t) {
  PressCounterArray counters{};
  const bool ok = m_hwi.getPressCounterFromDev(counters) &&
                  BroughtTheKeys(m_hwi, korvane::protocol::kCounterBytesPerKey, nKeyCount);
  for (int k = 1; k <= MAX_KEY_COUNT; ++k) t.m_nPressCount[static_cast<std::size_t>(k)] = counters[static_cast<std::size_t>(k - 1)];
  auto count = [&](int k) { return t.m_nPressCount[static_cast<std::size_t>(k)]; };
  // All 108 counters take part; the first key wins a tie either way.
  int most = 1;
  int least = 1;
  for (int k = 2; k <= MAX_KEY_COUNT; ++k) {
    if (count(k) > count(most)) most = k;
    if (count(k) > 0 && (count(k) < count(least) || count(least) <= 0)) least = k;
  }
  t.m_nMostPressedKey = count(most) > 0 ? most : -1;
  t.m_nLeastPressedKey = count(least) > 0 ? least : -1;
  return ok;
}

bool CAppData::ReadPressCounters() {
  DeviceTables t = SnapshotTables();
  if (!ReadPressCounters(KeyCountOfDeviceType(m_nDeviceType), t)) return false;
  ApplyTables(t, TABLE_COUNTERS);
  return true;
}

DeviceTables CAppData::SnapshotTables() const {
  DeviceTables t;
  t.m_lightArea = m_lightArea;
  t.m_nMode = m_nMode;
  t.m_nHWCode = m_nHWCode;
  t.m_listComboKey = m_listComboKey;
  t.m_nPressCount = m_nPressCount;
  t.m_nMostPressedKey = m_nMostPressedKey;
  t.m_nLeastPressedKey = m_nLeastPressedKey;
  t.m_keyTrigger = m_keyTrigger;
  return t;
}

DeviceTables CAppData::TakeTables() {
  // The lists leave first, so that the snapshot of the rest copies none.
  std::array<CItemList, KEY_SLOT_COUNT> lists = std::move(m_listComboKey);
  m_listComboKey = {};
  DeviceTables t = SnapshotTables();
  t.m_listComboKey = std::move(lists);
  return t;
}

void CAppData::ApplyTables(const DeviceTables& t, unsigned parts) {
  if (parts & TABLE_KEYS) {
    m_nMode = t.m_nMode;
    m_nHWCode = t.m_nHWCode;
    m_listComboKey = t.m_listComboKey;
  }
  if (parts & TABLE_LIGHTS) m_lightArea = t.m_lightArea;
  if (parts & TABLE_TRIGGERS) m_keyTrigger = t.m_keyTrigger;
  if (parts & TABLE_COUNTERS) {
    m_nPressCount = t.m_nPressCount;
    m_nMostPressedKey = t.m_nMostPressedKey;
    m_nLeastPressedKey = t.m_nLeastPressedKey;
  }
}
