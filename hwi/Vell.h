// The library's copy of the keyboard's tables and the transfers between it
// and the keyboard.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "hwi/KeyDefine.h"
#include "hwi/KeyboardUtil.h"
#include "platform/core/types.h"

class CKeyboardDefine {
 public:
  virtual ~CKeyboardDefine() = default;
  virtual const char* GetProductID() const = 0;
  virtual const char* GetVendorID() const = 0;
};

using korvane::protocol::kChunkBytes;
using korvane::protocol::kCounterBytes;
using korvane::protocol::kTableBytes;
// A key read takes at most this many reports: every slot once with the
// longest macro a record can describe, and the end report.
inline constexpr int kMaxKeyReadReports = 216 * korvane::protocol::MacroPackets(kMacroMaxData) + 1;
// A table read needs a report per chunk and its end report, at most a
// chunk per byte; a keyboard that keeps talking without its end report is
// given up on after these. The key read gives up after as many reports in a
// row that carry no record.
inline constexpr int kMaxTableReadReports = 1024;
static_assert(kMaxTableReadReports > kCounterBytes, "a table in chunks of one byte ends within the bound");

class CVell : public CKeyboardDefine {
 public:
  explicit CVell(CKeyboardUtil* pDevice);
  ~CVell() override;
  CVell(const CVell&) = delete;
  CVell& operator=(const CVell&) = delete;

  const char* GetProductID() const override { return "562f"; }
  const char* GetVendorID() const override { return "0483"; }

  // Slot of key index 1..108 on layer 1..2.
  static int Slot(int nLayer, int nKey) { return (nLayer - 1) * 108 + nKey - 1; }

  bool writeKeyConfigurationToDev(HWND hWnd, int nKeyCount, int nLayerCount);
  bool readKeyDefinationFromDev(HWND hWnd);
  bool writeKeyLightToDev();
  bool readKeyLightFromDev();
  bool writeKeyTriggerToDev(int nKeyCount);
  bool readKeyTriggerFromDev();
  bool readPressCounterFromDev();
  // Bytes of its table that the last colour, trigger or counter read took
  // (none past the table's end); 0 after a failed one.
  int TableBytesRead() const { return m_nTableBytesRead; }

  // Key definitions by slot; null: none.
  using KeyTable = std::array<std::unique_ptr<CKeyDefine>, 216>;

  CKeyboardUtil* m_pDevice;
  KeyTable m_pKeyTable;
  std::uint8_t m_byLight[kTableBytes] = {};
  std::uint8_t m_byTrigger[kTableBytes] = {};
  std::uint8_t m_byCounter[kCounterBytes] = {};

 private:
  // How one key record of a key read went.
  enum class RecordRead { Taken, NotWhole, ReadFailed };

  bool SendCommand(std::uint8_t command);
  // A read's request, after the reports already waiting were dropped: those
  // belong to an earlier exchange and would be taken as this one's answer.
  bool SendRequest(std::uint8_t command);
  bool SendPayload(const std::uint8_t* payload);
  // The next report of an answer, counted against `bound`: its length, or 0
  // when the read failed or the bound was reached.
  int NextReport(std::uint8_t* payload, int& reports, int bound);
  bool WriteTable(std::uint8_t start, std::uint8_t chunk, std::uint8_t end, const std::uint8_t* bytes, int count);
  // The record whose first packet is `first` (`length` bytes arrived), with
  // its continuation packets, into `arrived`.
  RecordRead TakeRecord(const std::uint8_t* first, int length, int& reports, KeyTable& arrived, HWND hWnd);
  // A definition of the record type from the record's `count` packets.
  static std::unique_ptr<CKeyDefine> DecodeRecord(int key, int layer, int type, const std::uint8_t* packets, int count);
  bool ReadTable(std::uint8_t request, std::uint8_t chunk, std::uint8_t end, std::uint8_t* table, int size);

  int m_nTableBytesRead = 0;
};

// Sends an Intel-HEX text line by line; see CVellHWI::WriteFirmwareToKeyboard.
bool WriteFirmwareLines(HWND hWnd, const char* pText, CKeyboardUtil* pDevice, int nLength);
