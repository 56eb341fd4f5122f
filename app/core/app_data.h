// The application data: everything the program knows during a run. Every
// screen and worker reads and writes it directly; nothing else in the program
// holds configuration. There is no lock: the modal screens keep the user from
// editing while a worker runs.
#pragma once

#include <array>
#include <map>
#include <string>

#include "app/core/device_tables.h"
#include "app/core/item_list.h"
#include "app/core/key_tables.h"
#include "app/core/keyboard.h"
#include "hwi/VellHWI.h"
#include "platform/core/types.h"

// Press counter value meaning "no data": every byte 0xC8.
constexpr int PRESS_COUNT_NO_DATA = static_cast<int>(0xC8C8C8C8u);

class CAppData {
 public:
  CAppData();
  CAppData(const CAppData&) = delete;
  CAppData& operator=(const CAppData&) = delete;
  ~CAppData() = default;

  // --- key tables and names ---

  // Fills the name and translation tables and the mode and colour names,
  // and sets the language to Korean. Called once at start-up.
  void InitKeyTables();
  // Display name of a key code (low nine bits); with the suffix " Down" for
  // a press, " UP" for a release. "-- --" when the code has no name.
  std::u16string GetKeyName(int keyCode, bool withSuffix) const;
  // Display name of an HWCode; "-- --" for one without a name.
  std::u16string GetDeviceCodeName(int hwCode) const;
  // One-line summary of what a key does on a layer; empty for no assignment.
  std::u16string GetAssignmentText(int keyIndex, int layer) const;
  // HWCode of a content-list item, or the milliseconds of a delay item.
  int ItemTextToCode(const std::u16string& text) const;

  // Bounds-checked translations: HWCode of a key code (0 when none or
  // outside the table) and key code of an HWCode (-1 outside the table).
  int DeviceCodeOfKey(int keyCode) const;
  int KeyCodeOfDevice(int hwCode) const;
  // Name of a mode in the current language; empty for a mode outside 0..8.
  std::u16string GetModeName(int mode) const;
  std::u16string GetModeName(int mode, const std::string& language) const;

  // --- factory defaults ---

  // Factory HWCode of key index 1..N on level 0 or 1 for the current device
  // type; -1 when the type has no table or the key or level is outside it.
  int GetDefaultKeyCode(int keyIndex, int level) const;
  // Resets libraries, colours, triggers and every key's assignment to the
  // factory state of the device type. Language, device type, scale, press
  // counters and the hand-over fields keep their values.
  void ResetToDefaults();

  // --- profile file ---

  // Writes the libraries, the colours and every key's assignment of the
  // device type's layout family to the file. False when the file could not
  // be written; an existing file is then left as it was.
  bool SaveProfile(const std::u16string& path);
  // Replaces the libraries, colours and key assignments by the file's and
  // resets the press counters. False, changing nothing, when the file cannot
  // be read or holds no "Korvane" element.
  bool LoadProfile(const std::u16string& path);
  // The same, telling in *keyCount (when set) the highest key index the
  // file colours or assigns: a profile is saved with every key 1..N of its
  // family, so this is the key count of the family it was saved for.
  bool LoadProfile(const std::u16string& path, int* keyCount);

  // --- device synchronisation ---
  //
  // Each returns whether every device call succeeded; a colour, trigger or
  // counter read succeeds only when it brought the bytes of at least
  // nKeyCount keys (without tables: the device type's key count). Without
  // tables they work on this object's own fields, and a read changes them
  // only when it succeeded. With tables they send or fill those instead,
  // which is how a worker thread runs them without touching what the windows
  // paint; the tables forms read only the name tables and the device object
  // here.

  // Key assignments of both layers for key indexes 1..nKeyCount; the device
  // library posts WM_HWI_PROGRESS per key slot to hWnd (when set).
  bool WriteKeysToDevice(HWND hWnd, int nKeyCount);
  bool WriteKeysToDevice(HWND hWnd, int nKeyCount, const DeviceTables& tables);
  bool ReadKeysFromDevice(HWND hWnd);
  bool ReadKeysFromDevice(HWND hWnd, DeviceTables& tables);
  bool WriteLightsToDevice();
  bool WriteLightsToDevice(const DeviceTables& tables);
  bool ReadLightsFromDevice();
  bool ReadLightsFromDevice(int nKeyCount, DeviceTables& tables);
  bool WriteTriggersToDevice(int nKeyCount);
  bool WriteTriggersToDevice(int nKeyCount, const DeviceTables& tables);
  bool ReadTriggersFromDevice();
  bool ReadTriggersFromDevice(int nKeyCount, DeviceTables& tables);
  // Also finds the most and least pressed keys.
  bool ReadPressCounters();
  bool ReadPressCounters(int nKeyCount, DeviceTables& tables);

  // The device library's array for one slot's assignment (mode above 0).
  KeyConfigArray BuildKeyConfigArray(int mode, int hwCode, const CItemList& list) const;

  // A copy of the transferable parts, and copying parts of one back.
  DeviceTables SnapshotTables() const;
  // The same, the content lists moved out rather than copied (they are left
  // empty here): for a caller that sends them and has no use for them after,
  // or gets them back with ApplyTables.
  DeviceTables TakeTables();
  void ApplyTables(const DeviceTables& tables, unsigned parts);

  // --- fields, in declaration order ---

  std::string m_strLanguage;  // "KOREA", "zh-CN" or "en-US"
  int m_nDeviceType = 0;
  BOOL m_bNotWritten = FALSE;
  BOOL m_bBusy = FALSE;
  float m_fScale = 0.0f;
  std::map<int, std::u16string> m_mapKeyNames;
  std::array<int, KEY_TABLE_SIZE> m_codeToDevice{};  // key code -> HWCode
  std::array<int, KEY_TABLE_SIZE> m_deviceToCode{};  // HWCode -> key code
  std::array<std::u16string, KEYMODE_COUNT> m_strCategoryKorean;
  std::array<std::u16string, KEYMODE_COUNT> m_strCategoryChinese;
  std::array<std::u16string, KEYMODE_COUNT> m_strCategoryEnglish;
  std::array<std::u16string, 4> m_strColourKorean;
  std::array<std::u16string, 4> m_strColourChinese;
  std::array<std::u16string, 4> m_strColourEnglish;
  int m_nEditKeyIndex = 0;
  int m_nLevel = 0;
  CItemList m_listPredefinedMacro;
  CItemList m_listPredefinedCombo;
  CItemList m_listPredefinedEmu;
  std::array<std::array<int, 3>, KEY_ARRAY_SIZE> m_lightArea{};  // red, green, blue
  std::array<int, KEY_SLOT_COUNT> m_nMode{};
  std::array<int, KEY_SLOT_COUNT> m_nHWCode{};
  std::array<CItemList, KEY_SLOT_COUNT> m_listComboKey;
  std::array<int, KEY_ARRAY_SIZE> m_nPressCount{};
  int m_nMostPressedKey = -1;
  int m_nLeastPressedKey = -1;
  std::array<KeyTrigger, KEY_ARRAY_SIZE> m_keyTrigger{};
  int m_nTrackKey = 0;
  std::array<BYTE, KEY_ARRAY_SIZE> m_multiSelectFlags{};
  std::array<std::array<int, 3>, KEY_ARRAY_SIZE> m_multiSelectLight{};
  std::array<int, 3> m_multiSelectColor{};
  int m_nVirtualKeySingle = 0;
  std::array<int, 6> m_nVirtualKeyCombo{};
  int m_nVirtualKeyComboCount = 0;
  KeyTrigger m_triggerEdit{};
  // The program's only device object; closed until the main window opens it,
  // closed again when this object is destroyed at exit.
  CVellHWI m_hwi;
  HWND m_hWndNotify = nullptr;
  std::u16string m_strFirmwarePath;
};

// The one instance for the whole run; workers receive its address.
extern CAppData theAppData;
