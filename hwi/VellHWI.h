// Korvane HWI: the program's one way to the keyboard. The program owns one
// CVellHWI for the whole run; every call is synchronous on the caller's
// thread, and the program never runs two exchanges at once.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "hwi/DeviceIds.h"
#include "hwi/KeyboardUtil.h"  // KeyboardAccess, ListKeyboards
#include "platform/core/types.h"

class CVell;

namespace korvane {
inline constexpr int kKeyCount = 108;    // key indexes 1..108
inline constexpr int kLayerCount = 2;    // 0 base, 1 Fn
inline constexpr int kKeySlotCount = kKeyCount * kLayerCount;
inline constexpr int kAnswerChars = 62;  // characters of a version or travel answer
// Holds the largest definition the library hands out whole: a macro of
// 65,535 events without delays is a header of 6 ints and one per event.
inline constexpr int kKeyConfigArraySize = 6 + 0xFFFF;
}  // namespace korvane

// The progress WriteFirmwareToKeyboard posts once the image's last line is
// sent; the values before it grow towards it with the lines sent.
inline constexpr int FIRMWARE_PROGRESS_FULL = 150;

// One key definition crossing between program and library, as ints:
//   normal      {0, n, code1 .. coden}
//   continuous  {1, interval, n, code1 .. coden}
//   macro       {2, play mode 0..2, play count, record-delay flag 0/1,
//                interval, n, then n codes, or code and delay alternately
//                (the last event's delay left out when the library writes)}
// The caller owns the buffer.
using KeyConfigArray = std::vector<int>;
// Element 3 (k - 1) + c for key index k: red, green, blue.
using LightAreaArray = std::array<int, korvane::kKeyCount * 3>;
// Element 3 (k - 1) + c for key index k: upper limit, lower limit, threshold step.
using TriggerValueArray = std::array<int, korvane::kKeyCount * 3>;
// Element k - 1: press counter of key index k.
using PressCounterArray = std::array<int, korvane::kKeyCount>;
// [0] the key index as the keyboard echoes it, [1] the key's travel; 62
// characters are written.
using KeyTrackReply = std::array<char16_t, 64>;

class CVellHWI {
 public:
  CVellHWI();
  ~CVellHWI();
  // Two owners of one device would close it twice.
  CVellHWI(const CVellHWI&) = delete;
  CVellHWI& operator=(const CVellHWI&) = delete;

  // Opens the first supported keyboard; true when a device object exists
  // afterwards (also when its path could not be opened: the first exchange
  // then fails). An open object answers true without looking again.
  bool __createDev();
  // Closes the device; the object can be opened again.
  bool __closeDev();
  // After __createDev: Opened, or why the keyboard's path did not open
  // (NotFound when there was no keyboard). Closing keeps it.
  KeyboardAccess GetKeyboardAccess() const;
  // The system's name of the keyboard __createDev found last
  // ("/dev/hidraw7"); empty when it found none.
  std::string GetKeyboardNode() const;

  // Searches the system's interfaces on every call; opens nothing.
  bool DetectDevice();
  int DetectDeviceType();     // 0: no keyboard
  int DetectDeviceForMac();   // 1: a keyboard in Mac mode is present

  // Writes 62 characters (no terminator added) into a buffer of at least 62.
  bool ReadKeyboardVersion(char16_t* pBuffer);
  bool ReadKeyTrack(KeyTrackReply& reply, int nKey);
  // Reads the version into the object's own buffer and returns it; a failed
  // read leaves the text before it (empty until the first success).
  const char16_t* getHardwareVersion();

  // Key definitions: layer 0 or 1, key index 1..108.
  bool setKeyConfiguration(int nLayer, int nKey, const int* pArray, int nLength);
  bool setKeyConfiguration(int nLayer, int nKey, const KeyConfigArray& array) {
    return setKeyConfiguration(nLayer, nKey, array.data(), static_cast<int>(array.size()));
  }
  // Writes at most nCapacity ints; false when the slot's definition did not
  // fit whole (the array then holds a consistent shorter definition).
  bool getKeyConfiguration(int nLayer, int nKey, int* pArray, int nCapacity);
  bool prepare();

  // Posts WM_HWI_PROGRESS per key slot to hWnd (when set).
  bool writeKeyConfigurationToDev(HWND hWnd, int nKeyCount, int nLayerCount);
  // The reads drop the reports already waiting before their request. Each is
  // true when its end report arrived after an answer the protocol allows:
  // whole records (keys; other reports are skipped), or chunks of 1 to 61
  // bytes each carried whole (colours, trigger values, counters; a table may
  // come shorter than 108 keys). Only then does the library's copy take the
  // answer: a failed read changes nothing.
  bool readKeyDefinationFromDev(HWND hWnd);

  bool setKeyboardLightArea(const LightAreaArray& light);
  bool readKeyLightFromDev();
  bool getKeyboardLightArea(LightAreaArray& light);

  bool writeKeyTriggerToDev(const TriggerValueArray& trigger, int nKeyCount);
  bool readKeyTriggerFromDev();
  bool getKeyTriggerValue(TriggerValueArray& trigger);

  // Reads the counters and copies them out, also when the read failed (the
  // counters held before); the result tells whether the read succeeded.
  bool getPressCounterFromDev(PressCounterArray& counters);
  // Bytes of its table that the last colour, trigger or counter read took,
  // at most the table's size (324, or 432 for counters); 0 after a failed
  // one. What the rest of the table holds did not come from that read.
  int getTableBytesRead() const;

  // Streams an Intel-HEX text (nLength bytes, or up to a zero byte) line by
  // line; posts WM_HWI_PROGRESS 1..FIRMWARE_PROGRESS_FULL to hWnd (when set).
  bool WriteFirmwareToKeyboard(const char* pText, int nLength, HWND hWnd);

 private:
  std::unique_ptr<CVellUtil> m_pDevice;
  std::unique_ptr<CVell> m_pModel;
  KeyboardAccess m_access = KeyboardAccess::NotFound;
  std::string m_node;
  char16_t m_szVersion[64] = {};
};
