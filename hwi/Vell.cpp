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

bool CVell::readKeyDefinationFromDev(HWND hWnd) {
  if (!SendCommand(kKeyRead)) return false;
  std::vector<std::uint8_t> packets;
  int reports = 0;
  int withoutRecord = 0;  // reports in a row that carried no record
  auto next = [&](std::uint8_t* p) {
    if (++reports > kMaxKeyReadReports) return false;
    int length = kPayloadSize;
    return m_pDevice->ReadReport(p, &length, kReadTimeout);
  };
  std::uint8_t p[kPayloadSize];
  while (next(p)) {
    if (p[0] == kKeyEnd) return true;
    if (p[1] != kKeyRecord) {
      // Only a record in progress may take many reports; chatter without
      // records is given up on as the table reads do.
      if (++withoutRecord >= kMaxTableReadReports) return false;
      continue;
    }
    withoutRecord = 0;
    const int layer = p[2];
    const int key = p[3];
    const int type = p[4];
    const bool valid = layer >= 1 && layer <= 2 && key >= 1 && key <= 108 && type <= kRecordMacroLast;
    const bool macro = type >= kRecordMacroFirst && type <= kRecordMacroLast;
    const int count = macro ? MacroPackets(p[9] * 256 + p[10]) : 1;
    const std::size_t slot = valid ? static_cast<std::size_t>(Slot(layer, key)) : 0;
    if (valid) m_pKeyTable[slot].reset();
    packets.assign(p, p + kPayloadSize);
    packets.resize(static_cast<std::size_t>(count) * kPayloadSize);
    // The continuation packets of a macro come as they are, tags unchecked;
    // those of a record that is not stored are read and dropped.
    for (int k = 1; k < count; ++k) {
      if (!next(packets.data() + static_cast<std::size_t>(k) * kPayloadSize)) return false;
    }
    if (!valid) continue;
    m_pKeyTable[slot] = DecodeRecord(key, layer, type, packets.data(), count);
    if (hWnd) platform::PostMessage(hWnd, WM_HWI_PROGRESS, static_cast<WPARAM>(slot), 0);
  }
  return false;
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

bool CVell::ReadTable(std::uint8_t request, std::uint8_t chunk, std::uint8_t end, std::uint8_t* table, int size) {
  if (!SendCommand(request)) return false;
  int offset = 0;
  for (int reports = 0; reports < kMaxTableReadReports; ++reports) {
    std::uint8_t p[kPayloadSize];
    int length = kPayloadSize;
    if (!m_pDevice->ReadReport(p, &length, kReadTimeout)) return false;
    if (p[1] == end) return true;
    if (p[1] != chunk) continue;
    // No chunk is longer than a report carries or than what arrived, and
    // nothing lands past the table.
    const int n = std::clamp(std::min<int>(p[2], kChunkBytes), 0, length - 3);
    const int take = std::clamp(size - offset, 0, n);
    std::memcpy(table + offset, p + 3, static_cast<std::size_t>(take));
    offset += take;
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
