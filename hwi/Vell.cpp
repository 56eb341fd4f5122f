#include "hwi/Vell.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/core/post.h"

using namespace korvane::protocol;

CVell::CVell(CKeyboardUtil* pDevice) : m_pDevice(pDevice) {}

CVell::~CVell() = default;

bool CVell::SendPayload(const std::uint8_t* payload) {
  std::uint8_t report[kReportSize];
  report[0] = kReportId;
  std::memcpy(report + 1, payload, kPayloadSize);
  return m_pDevice && m_pDevice->WriteReport(report, kReportSize);
}

bool CVell::SendCommand(std::uint8_t command) {
  std::uint8_t payload[kPayloadSize] = {};
  payload[1] = command;
  return SendPayload(payload);
}

bool CVell::SendRequest(std::uint8_t command) {
  if (!m_pDevice) return false;
  m_pDevice->DropStaleReports();
  return SendCommand(command);
}

int CVell::NextReport(std::uint8_t* payload, int& reports, int bound) {
  if (++reports > bound) return 0;
  int length = kPayloadSize;
  return m_pDevice->ReadReport(payload, &length, kReadTimeout) ? length : 0;
}

bool CVell::writeKeyConfigurationToDev(HWND hWnd, int nKeyCount, int nLayerCount) {
  const int keys = std::clamp(nKeyCount, 0, 108);
  const int layers = std::clamp(nLayerCount, 0, 2);
  if (!SendCommand(kKeyWriteStart)) return false;
  std::vector<std::uint8_t> block;
  for (int layer = 1; layer <= layers; ++layer) {
    for (int key = 1; key <= keys; ++key) {
      const int slot = Slot(layer, key);
      CKeyDefine* def = m_pKeyTable[static_cast<std::size_t>(slot)].get();
      if (def) {
        int size = 0;
        def->Encode(nullptr, kPayloadSize, &size, nullptr);
        if (size > 0) {
          try {
            block.assign(static_cast<std::size_t>(size), 0);
          } catch (const std::bad_alloc&) {
            return false;
          }
          def->Encode(block.data(), kPayloadSize, &size, nullptr);
          for (int offset = 0; offset + kPayloadSize <= size; offset += kPayloadSize) {
            if (!SendPayload(block.data() + offset)) return false;
          }
        }
      } else {
        std::uint8_t empty[kPayloadSize] = {};
        empty[1] = kKeyRecord;
        empty[2] = static_cast<std::uint8_t>(layer);
        empty[3] = static_cast<std::uint8_t>(key);
        if (!SendPayload(empty)) return false;
      }
      if (hWnd) platform::PostMessage(hWnd, WM_HWI_PROGRESS, static_cast<WPARAM>(slot), 0);
    }
  }
  std::uint8_t end[kPayloadSize];
  std::memset(end, kKeyEnd, sizeof end);
  end[0] = 0x00;  // p[0] of a request
  return SendPayload(end);
}

// Every report of the answer must be a whole record in range, up to the end
// report: anything else means the answer is not the keyboard's table. Such a
// read is still followed up to its end report, so that the next exchange
// starts on its own answer, but nothing more is stored.
bool CVell::readKeyDefinationFromDev(HWND hWnd) {
  if (!SendRequest(kKeyRead)) return false;
  int reports = 0;
  int withoutRecord = 0;  // reports in a row that carried no record
  bool whole = true;
  std::uint8_t p[kPayloadSize];
  for (int length; (length = NextReport(p, reports, kMaxKeyReadReports)) > 0;) {
    if (p[0] == kKeyEnd) return whole;
    if (whole && p[1] == kKeyRecord && length == kPayloadSize) {
      withoutRecord = 0;
      const RecordRead read = TakeRecord(p, reports, hWnd);
      if (read == RecordRead::ReadFailed) return false;
      whole = read == RecordRead::Taken;
      continue;
    }
    whole = false;
    // Only a record in progress may take many reports; chatter without
    // records is given up on as the table reads do.
    if (++withoutRecord >= kMaxTableReadReports) return false;
  }
  return false;
}

CVell::RecordRead CVell::TakeRecord(const std::uint8_t* first, int& reports, HWND hWnd) {
  const int layer = first[2];
  const int key = first[3];
  const int type = first[4];
  if (layer < 1 || layer > 2 || key < 1 || key > 108 || type > kRecordMacroLast) return RecordRead::NotWhole;
  const bool macro = type >= kRecordMacroFirst;
  const int count = macro ? MacroPackets(first[9] * 256 + first[10]) : 1;
  const auto slot = static_cast<std::size_t>(Slot(layer, key));
  m_pKeyTable[slot].reset();
  std::vector<std::uint8_t> packets(first, first + kPayloadSize);
  packets.resize(static_cast<std::size_t>(count) * kPayloadSize);
  // The continuation packets of a macro come as they are, tags unchecked,
  // but each one whole.
  for (int k = 1; k < count; ++k) {
    const int length = NextReport(packets.data() + static_cast<std::size_t>(k) * kPayloadSize, reports, kMaxKeyReadReports);
    if (length == 0) return RecordRead::ReadFailed;
    if (length < kPayloadSize) return RecordRead::NotWhole;
  }
  m_pKeyTable[slot] = DecodeRecord(key, layer, type, packets.data(), count);
  if (hWnd) platform::PostMessage(hWnd, WM_HWI_PROGRESS, static_cast<WPARAM>(slot), 0);
  return RecordRead::Taken;
}

std::unique_ptr<CKeyDefine> CVell::DecodeRecord(int key, int layer, int type, const std::uint8_t* packets, int count) {
  std::unique_ptr<CKeyDefine> def;
  if (type == kRecordNormal) {
    def = std::make_unique<CNormalKeyDefine>(key, layer);
  } else if (type == kRecordContinuous) {
    def = std::make_unique<CContinousKeyDefine>(key, layer);
  } else {
    def = std::make_unique<CMacroKeyDefine>(key, layer);
    def->m_nType = type;
  }
  def->Decode(packets, kPayloadSize, count * kPayloadSize);
  return def;
}

bool CVell::WriteTable(std::uint8_t start, std::uint8_t chunk, std::uint8_t end, const std::uint8_t* bytes,
                       int count) {
  if (!SendCommand(start)) return false;
  for (int offset = 0; offset < count; offset += kChunkBytes) {
    const int n = std::min(kChunkBytes, count - offset);
    std::uint8_t payload[kPayloadSize] = {};
    payload[1] = chunk;
    payload[2] = static_cast<std::uint8_t>(n);
    std::memcpy(payload + 3, bytes + offset, static_cast<std::size_t>(n));
    if (!SendPayload(payload)) return false;
  }
  std::uint8_t last[kPayloadSize];
  std::memset(last, end, sizeof last);
  return SendPayload(last);
}

// Good only when the whole table arrived before the end report. The
// keyboard cuts a table as the host does, 61 bytes a chunk and the last one
// the rest: a chunk of another length, or one that arrived short, would put
// every later byte at another key's place, so it fails the read and nothing
// from it or after it is stored. The answer is still followed up to its end
// report, so that the next exchange starts on its own answer.
bool CVell::ReadTable(std::uint8_t request, std::uint8_t chunk, std::uint8_t end, std::uint8_t* table, int size) {
  if (!SendRequest(request)) return false;
  int offset = 0;
  bool whole = true;
  int reports = 0;
  std::uint8_t p[kPayloadSize];
  for (int length; (length = NextReport(p, reports, kMaxTableReadReports)) > 0;) {
    if (p[1] == end) return whole && offset == size;
    if (p[1] != chunk || !whole) continue;
    const int n = std::min(kChunkBytes, size - offset);
    if (n == 0 || p[2] != n || length < kPayloadSize) {
      whole = false;
      continue;
    }
    std::memcpy(table + offset, p + 3, static_cast<std::size_t>(n));
    offset += n;
  }
  return false;
}

bool CVell::writeKeyLightToDev() {
  return WriteTable(kLightWriteStart, kLightChunk, kLightEnd, m_byLight, kTableBytes);
}

bool CVell::readKeyLightFromDev() { return ReadTable(kLightRead, kLightChunk, kLightEnd, m_byLight, kTableBytes); }

bool CVell::writeKeyTriggerToDev(int nKeyCount) {
  const int keys = std::clamp(nKeyCount, 0, 108);
  return WriteTable(kTriggerWriteStart, kTriggerChunk, kTriggerEnd, m_byTrigger, 3 * keys);
}

bool CVell::readKeyTriggerFromDev() {
  return ReadTable(kTriggerRead, kTriggerChunk, kTriggerEnd, m_byTrigger, kTableBytes);
}

bool CVell::readPressCounterFromDev() {
  return ReadTable(kCounterRead, kCounterRead, kCounterEnd, m_byCounter, kCounterBytes);
}
