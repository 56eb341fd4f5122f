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

namespace {

// Bytes of a record's report up to its type byte p[4].
constexpr int kRecordHeadBytes = 5;

// A record the model keeps: layer 1..2, key index 1..108, a known type. One
// cut before its type byte may be such a record.
bool MayBeKeptRecord(const std::uint8_t* p, int length) {
  if (p[1] != kKeyRecord) return false;
  if (length < kRecordHeadBytes) return true;
  const int layer = p[2];
  const int key = p[3];
  return layer >= 1 && layer <= 2 && key >= 1 && key <= 108 && p[4] <= kRecordMacroLast;
}

}  // namespace

// The records are held aside and reach the table only with the end report,
// so a read that fails changes no slot. Reports that are no record the model
// keeps (the write's end form 00 F6 F6 ..., a record out of range, another
// table's chunk) are skipped. A record that arrived cut spoils the answer:
// the read is still followed up to its end report, so that the next exchange
// starts on its own answer, but it fails.
bool CVell::readKeyDefinationFromDev(HWND hWnd) {
  if (!SendRequest(kKeyRead)) return false;
  KeyTable arrived;  // the answer's records, held aside until its end report
  int reports = 0;
  int withoutRecord = 0;  // reports in a row that carried no record
  bool whole = true;
  std::uint8_t p[kPayloadSize];
  for (int length; (length = NextReport(p, reports, kMaxKeyReadReports)) > 0;) {
    if (p[0] == kKeyEnd) {
      if (!whole) return false;
      for (std::size_t slot = 0; slot < arrived.size(); ++slot) {
        if (arrived[slot]) m_pKeyTable[slot] = std::move(arrived[slot]);
      }
      return true;
    }
    if (whole && MayBeKeptRecord(p, length)) {
      withoutRecord = 0;
      const RecordRead read = TakeRecord(p, length, reports, arrived, hWnd);
      if (read == RecordRead::ReadFailed) return false;
      whole = read == RecordRead::Taken;
      continue;
    }
    // Only a record in progress may take many reports; chatter without
    // records is given up on as the table reads do.
    if (++withoutRecord >= kMaxTableReadReports) return false;
  }
  return false;
}

CVell::RecordRead CVell::TakeRecord(const std::uint8_t* first, int length, int& reports, KeyTable& arrived,
                                    HWND hWnd) {
  if (length < kPayloadSize) return RecordRead::NotWhole;
  const int layer = first[2];
  const int key = first[3];
  const int type = first[4];
  const bool macro = type >= kRecordMacroFirst;
  const int count = macro ? MacroPackets(first[9] * 256 + first[10]) : 1;
  std::vector<std::uint8_t> packets(first, first + kPayloadSize);
  packets.resize(static_cast<std::size_t>(count) * kPayloadSize);
  // The continuation packets of a macro come as they are, tags unchecked,
  // but each one whole.
  for (int k = 1; k < count; ++k) {
    std::uint8_t* packet = packets.data() + static_cast<std::size_t>(k) * kPayloadSize;
    const int got = NextReport(packet, reports, kMaxKeyReadReports);
    if (got == 0) return RecordRead::ReadFailed;
    if (got < kPayloadSize) return RecordRead::NotWhole;
  }
  const auto slot = static_cast<std::size_t>(Slot(layer, key));
  arrived[slot] = DecodeRecord(key, layer, type, packets.data(), count);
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

// Chunks of any count the protocol allows, 1 to kChunkBytes, each appended
// where the last one ended; bytes past the table's end are not stored. The
// answer is held aside and reaches the table only with the end report, so a
// read that fails changes nothing. A chunk of another count, or one whose
// report arrived without all its bytes, spoils the answer: every later byte
// would land at another key's place. Such a read is still followed up to its
// end report, so that the next exchange starts on its own answer, but it
// fails.
bool CVell::ReadTable(std::uint8_t request, std::uint8_t chunk, std::uint8_t end, std::uint8_t* table, int size) {
  static_assert(kTableBytes <= kCounterBytes, "the answer buffer holds every table");
  m_nTableBytesRead = 0;
  if (!SendRequest(request)) return false;
  std::uint8_t answer[kCounterBytes];
  const int capacity = std::clamp(size, 0, kCounterBytes);
  int taken = 0;
  bool good = true;
  int reports = 0;
  std::uint8_t p[kPayloadSize];
  for (int length; (length = NextReport(p, reports, kMaxTableReadReports)) > 0;) {
    if (p[1] == end) {
      if (!good) return false;
      std::memcpy(table, answer, static_cast<std::size_t>(taken));
      m_nTableBytesRead = taken;
      return true;
    }
    if (p[1] != chunk || !good) continue;
    const int n = p[2];
    if (n < 1 || n > kChunkBytes || length < kChunkHeaderSize + n) {
      good = false;
      continue;
    }
    const int take = std::min(n, capacity - taken);
    std::memcpy(answer + taken, p + kChunkHeaderSize, static_cast<std::size_t>(take));
    taken += take;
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
