/*
 * Keeps the one CAppData of the run and translates between key codes, HWCodes, display names and
 * content-list item texts. InitKeyTables fills the name map and the two translation arrays, and
 * the lookups here read only those. Until it runs, names come back as "-- --" and codes as 0.
 * GetAssignmentText summarises one slot from its mode, HWCode and content list, indexing the slot
 * arrays by key index * 2 + layer. ResetToDefaults rewrites every slot from the device type's
 * factory table.
 */
#include "app/core/app_data.h"

#include <climits>
#include <cstddef>

#include "app/core/decimal.h"
#include "app/core/factory_defaults.h"
#include "app/core/language.h"

CAppData theAppData;

namespace {

// Returned for any code that has no name.
constexpr char16_t kNoName[] = u"-- --";
// A macro summary is cut once it passes this many characters.
constexpr std::size_t kMacroSummaryLimit = 120;

bool EndsWith(const std::u16string& text, std::u16string_view suffix) {
  return text.size() >= suffix.size() &&
         std::u16string_view(text).substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

CAppData::CAppData() {
  // Members are built in declaration order: language, names, libraries (the
  // item list constructor clears each), content lists. Then the tables.
  m_codeToDevice.fill(0);
  m_deviceToCode.fill(0);
  m_nPressCount.fill(PRESS_COUNT_NO_DATA);
  m_nMostPressedKey = -1;
  m_nLeastPressedKey = -1;
}

void CAppData::InitKeyTables() {
  // Named-only keys get a name but no HWCode; a code in both tables ends with the second table's
  // name.
  for (const KeyCodeWithDevice& key : DeviceKeyTable()) m_mapKeyNames[key.keyCode] = key.name;
  for (const KeyCodeName& key : NamedOnlyKeyTable()) m_mapKeyNames[key.keyCode] = key.name;

  // Key codes missing from the device table keep HWCode 0 from the constructor's fill.
  for (const KeyCodeWithDevice& key : DeviceKeyTable()) m_codeToDevice[static_cast<std::size_t>(key.keyCode)] = key.hwCode;
  // The inverse, built in ascending key-code order: every HWCode maps back to
  // its own key code, and HWCode 0 ends on the last key code without one.
  for (int c = 0; c < KEY_TABLE_SIZE; ++c) {
    const int h = m_codeToDevice[static_cast<std::size_t>(c)];
    // An HWCode that no key maps to keeps key code 0 from the constructor's fill, not -1.
    if (h >= 0 && h < KEY_TABLE_SIZE) m_deviceToCode[static_cast<std::size_t>(h)] = c;
  }

  const auto modes = KeyModeNameTable();
  for (std::size_t i = 0; i < modes.size(); ++i) {
    m_strCategoryKorean[i] = modes[i].korean;
    m_strCategoryChinese[i] = modes[i].chinese;
    m_strCategoryEnglish[i] = modes[i].english;
  }
  const auto colours = ColourNameTable();
  for (std::size_t i = 0; i < colours.size(); ++i) {
    m_strColourKorean[i] = colours[i].korean;
    m_strColourChinese[i] = colours[i].chinese;
    m_strColourEnglish[i] = colours[i].english;
  }

  // Korean whatever the language was before.
  m_strLanguage = LANG_KOREAN;
}

std::u16string CAppData::GetKeyName(int keyCode, bool withSuffix) const {
  const auto it = m_mapKeyNames.find(keyCode & KEY_CODE_MASK);
  if (it == m_mapKeyNames.end()) return kNoName;
  std::u16string name = it->second;
  // Any bit from 9 up means a release: 0x204 gives " UP", 0x004 gives " Down".
  if (withSuffix) name += (keyCode >> 9) == 0 ? u" Down" : u" UP";
  return name;
}

int CAppData::DeviceCodeOfKey(int keyCode) const {
  // An out-of-range code gives 0, the same as a key without an HWCode.
  if (keyCode < 0 || keyCode >= KEY_TABLE_SIZE) return 0;
  return m_codeToDevice[static_cast<std::size_t>(keyCode)];
}

int CAppData::KeyCodeOfDevice(int hwCode) const {
  if (hwCode < 0 || hwCode >= KEY_TABLE_SIZE) return -1;
  return m_deviceToCode[static_cast<std::size_t>(hwCode)];
}

std::u16string CAppData::GetDeviceCodeName(int hwCode) const {
  const int keyCode = KeyCodeOfDevice(hwCode);
  if (keyCode < 0) return kNoName;
  const auto it = m_mapKeyNames.find(keyCode & KEY_CODE_MASK);
  return it == m_mapKeyNames.end() ? std::u16string(kNoName) : it->second;
}

std::u16string CAppData::GetModeName(int mode) const { return GetModeName(mode, m_strLanguage); }

std::u16string CAppData::GetModeName(int mode, const std::string& language) const {
  if (!IsValidKeyMode(mode)) return {};
  const auto i = static_cast<std::size_t>(mode);
  // Every language the switch does not return for ends on the Korean names after it.
  switch (TextLanguageOf(language)) {
    case TextLanguage::Chinese: return m_strCategoryChinese[i];
    case TextLanguage::English: return m_strCategoryEnglish[i];
    case TextLanguage::Korean: break;
  }
  return m_strCategoryKorean[i];
}

std::u16string CAppData::GetAssignmentText(int keyIndex, int layer) const {
  // Computed in long long so that a large index cannot overflow; key 3 on layer 1 is slot 7.
  const long long wide = static_cast<long long>(keyIndex) * 2 + layer;
  if (wide < 0 || wide >= KEY_SLOT_COUNT) return {};
  const auto slot = static_cast<std::size_t>(wide);
  const CItemList& list = m_listComboKey[slot];
  std::u16string text;
  switch (m_nMode[slot]) {
    case KEYMODE_SINGLE:
    case KEYMODE_MEDIA:
    case KEYMODE_MOUSE:
    case KEYMODE_FUNCTION:
    case KEYMODE_POWER:
      text = GetDeviceCodeName(m_nHWCode[slot]);
      break;
    case KEYMODE_COMBO:
    case KEYMODE_EMULATE:
      for (std::size_t i = 0; i < list.m_items.size(); ++i) {
        if (i > 0) text += u" | ";
        text += list.m_items[i];
      }
      break;
    case KEYMODE_MACRO:
      for (std::size_t i = 0; i < list.m_items.size(); ++i) {
        std::u16string item = list.m_items[i];
        const std::size_t length = item.size();
        // A delay item: seven characters with '>' only at the end, so substr(1, 2) keeps "50".
        if (length > 4 && item[0] == u'<' && item.find(u'>') == length - 1) {
          item = item.substr(1, length - 5);  // "<50 ms>" -> "50"
        } else if (length > 5 && EndsWith(item, u" Down")) {
          item.resize(length - 5);
        } else if (length > 3 && EndsWith(item, u" UP")) {
          item.resize(length - 3);
        }
        if (i > 0) text += u',';
        text += item;
        // Checked after appending, so the text may pass the limit by its last item plus the
        // marker.
        if (text.size() > kMacroSummaryLimit) {
          text += u" ... ...";
          break;
        }
      }
      break;
    // Any other mode summarises as empty.
    default:
      break;
  }
  return text;
}

int CAppData::ItemTextToCode(const std::u16string& text) const {
  // Any text containing "ms>" is taken as a delay, never as a key name.
  if (text.find(u"ms>") != std::u16string::npos) {
    // "<50 ms>": the number between the opening bracket and " ms>".
    if (text.size() <= 5) return 0;
    // "<50 ms>" has size 7: substr(1, 2) reads "50".
    return ReadDecimal(std::u16string_view(text).substr(1, text.size() - 5));
  }
  // Ascending key-code order: a shared name resolves to its lowest key code.
  // The name with a suffix is compared in place: a profile of long macros
  // asks this for every event, and a copy per name would be millions.
  const std::u16string_view t = text;
  const auto nameThen = [&](const std::u16string& name, std::u16string_view suffix) {
    // Checking the length first makes the prefix and suffix tests exact, with no overlap.
    return t.size() == name.size() + suffix.size() && t.starts_with(name) && t.ends_with(suffix);
  };
  for (const auto& [keyCode, name] : m_mapKeyNames) {
    // A named-only key gives HWCode 0, which looks the same as no match.
    if (t == name || nameThen(name, u" UP") || nameThen(name, u" Down")) return DeviceCodeOfKey(keyCode);
  }
  return 0;
}

int CAppData::GetDefaultKeyCode(int keyIndex, int level) const {
  const int keyCount = KeyCountOfDeviceType(m_nDeviceType);
  // Key indexes start at 1; 0 and anything above the type's count give -1.
  if (keyIndex < 1 || keyIndex > keyCount) return -1;
  return FactoryKeyCode(m_nDeviceType, keyIndex, level);
}

void CAppData::ResetToDefaults() {
  m_listPredefinedMacro.Clear();
  m_listPredefinedMacro.m_nSizeOfView = 9;
  m_listPredefinedCombo.Clear();
  m_listPredefinedCombo.m_nSizeOfView = 6;
  m_listPredefinedEmu.Clear();
  m_listPredefinedEmu.m_nSizeOfView = 9;

  for (auto& rgb : m_lightArea) rgb = {0, 0, 0};
  // Every key gets the same trigger values.
  for (KeyTrigger& trigger : m_keyTrigger) trigger = {10, 25, 0};

  const int keyCount = KeyCountOfDeviceType(m_nDeviceType);
  // For a type without a layout family the previous track key stays.
  if (FamilyOfDeviceType(m_nDeviceType) != LayoutFamily::None) {
    m_nTrackKey = TrackKeyOfDeviceType(m_nDeviceType);
  }

  const bool hasTable = HasFactoryTable(m_nDeviceType);
  // Runs from 0 to keyCount inclusive, so key index 0's slots are reset as well.
  for (int k = 0; k <= keyCount; ++k) {
    for (int level = 0; level <= 1; ++level) {
      const auto slot = static_cast<std::size_t>(KeySlot(k, level));
      m_nMode[slot] = KEYMODE_SINGLE;
      // Without a table the slot keeps its code and the mode follows it.
      if (hasTable) m_nHWCode[slot] = FactoryKeyCode(m_nDeviceType, k, level);
      m_listComboKey[slot].Clear();
      // The final mode comes from whatever HWCode the slot now holds.
      m_nMode[slot] = FactoryModeOf(m_nHWCode[slot]);
    }
  }
}
