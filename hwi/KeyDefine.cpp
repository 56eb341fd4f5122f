#include "hwi/KeyDefine.h"

#include <algorithm>
#include <cstring>

using namespace korvane::protocol;

namespace {

std::uint8_t Low(int v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint8_t High(int v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); }

void WriteRecordStart(std::uint8_t* p, const CKeyDefine& d) {
  p[0] = 0x00;  // p[0] of a request
  p[1] = kKeyRecord;
  p[2] = Low(d.m_nLayer);
  p[3] = Low(d.m_nKey);
  p[4] = Low(d.m_nType);
}

}  // namespace

bool CNormalKeyDefine::Encode(std::uint8_t* pBlock, int nPacketSize, int* pBlockSize, int* pHeaderSize) {
  if (!pBlockSize) return false;
  if (!pBlock) {
    *pBlockSize = nPacketSize;
    if (pHeaderSize) *pHeaderSize = kNormalHeaderSize;
    return false;
  }
  if (nPacketSize < kNormalHeaderSize || *pBlockSize < nPacketSize) return false;
  std::memset(pBlock, 0, static_cast<std::size_t>(nPacketSize));
  WriteRecordStart(pBlock, *this);
  const int n = std::clamp(std::min(m_nCount, static_cast<int>(m_vecCodes.size())), 0, nPacketSize - kNormalHeaderSize);
  pBlock[5] = static_cast<std::uint8_t>(n);
  for (int i = 0; i < n; ++i) pBlock[kNormalHeaderSize + i] = Low(m_vecCodes[static_cast<std::size_t>(i)]);
  return true;
}

bool CNormalKeyDefine::Decode(const std::uint8_t* pPackets, int nPacketSize, int nTotal) {
  if (!pPackets || nPacketSize < kNormalHeaderSize || nTotal < nPacketSize) return false;
  const int n = std::min<int>(pPackets[5], nPacketSize - kNormalHeaderSize);
  m_vecCodes.assign(pPackets + kNormalHeaderSize, pPackets + kNormalHeaderSize + n);
  m_nCount = n;
  return true;
}

bool CContinousKeyDefine::Encode(std::uint8_t* pBlock, int nPacketSize, int* pBlockSize, int* pHeaderSize) {
  if (!pBlockSize) return false;
  if (!pBlock) {
    *pBlockSize = nPacketSize;
    if (pHeaderSize) *pHeaderSize = kContinuousHeaderSize;
    return false;
  }
  if (nPacketSize < kContinuousHeaderSize || *pBlockSize < nPacketSize) return false;
  std::memset(pBlock, 0, static_cast<std::size_t>(nPacketSize));
  WriteRecordStart(pBlock, *this);
  const int n = std::clamp(std::min(m_nCount, static_cast<int>(m_vecCodes.size())), 0, nPacketSize - kContinuousHeaderSize);
  if (n <= 0) return false;  // sent as it stands: parameter and count zero
  pBlock[5] = High(m_nParam);
  pBlock[6] = Low(m_nParam);
  pBlock[7] = static_cast<std::uint8_t>(n);
  for (int i = 0; i < n; ++i) pBlock[kContinuousHeaderSize + i] = Low(m_vecCodes[static_cast<std::size_t>(i)]);
  return true;
}

bool CContinousKeyDefine::Decode(const std::uint8_t* pPackets, int nPacketSize, int nTotal) {
  if (!pPackets || nPacketSize < kContinuousHeaderSize || nTotal < nPacketSize) return false;
  m_nParam = pPackets[5] * 256 + pPackets[6];
  const int n = std::min<int>(pPackets[7], nPacketSize - kContinuousHeaderSize);
  m_vecCodes.assign(pPackets + kContinuousHeaderSize, pPackets + kContinuousHeaderSize + n);
  m_nCount = n;
  return true;
}

void CMacroKeyDefine::SetEventCount(int n) {
  n = std::max(n, 0);
  m_nCount = n;
  m_vecCodes.assign(static_cast<std::size_t>(n), 0);
  m_vecDelays.assign(static_cast<std::size_t>(n), 0);
}

int CMacroKeyDefine::DataLength() const {
  // Events beyond what the 16-bit length field can describe are dropped.
  const int n = std::max(0, std::min(m_nCount, static_cast<int>(m_vecCodes.size())));
  return m_bRecordDelay != 0 ? 4 * std::min(n, kMacroMaxDelayedEvents) : std::min(n, kMacroMaxEvents);
}

bool CMacroKeyDefine::Encode(std::uint8_t* pBlock, int nPacketSize, int* pBlockSize, int* pHeaderSize) {
  (void)pHeaderSize;
  if (!pBlockSize || nPacketSize <= kMacroHeaderSize) return false;
  const int length = DataLength();
  const int room = nPacketSize - kMacroHeaderSize;
  const int packets = (length + room - 1) / room;
  if (!pBlock) {
    *pBlockSize = nPacketSize * packets;
    return false;
  }
  if (packets == 0 || *pBlockSize < nPacketSize * packets) return false;

  std::vector<std::uint8_t> data;
  data.reserve(static_cast<std::size_t>(length));
  if (m_bRecordDelay != 0) {
    for (int i = 0; i < length / 4; ++i) {
      const int delay = static_cast<std::size_t>(i) < m_vecDelays.size() ? m_vecDelays[static_cast<std::size_t>(i)] : 0;
      data.push_back(Low(m_vecCodes[static_cast<std::size_t>(i)]));
      data.push_back(kMacroDelayMark);
      data.push_back(High(delay));
      data.push_back(Low(delay));
    }
  } else {
    for (int i = 0; i < length; ++i) data.push_back(Low(m_vecCodes[static_cast<std::size_t>(i)]));
  }

  std::memset(pBlock, 0, static_cast<std::size_t>(nPacketSize * packets));
  for (int k = 0; k < packets; ++k) {
    std::uint8_t* p = pBlock + k * nPacketSize;
    WriteRecordStart(p, *this);
    p[5] = Low(m_nPlayCount);
    p[6] = Low(m_bRecordDelay);
    p[7] = High(m_nInterval);
    p[8] = Low(m_nInterval);
    p[9] = High(length);
    p[10] = Low(length);
    const int offset = k * room;
    const int piece = std::min(room, length - offset);
    std::memcpy(p + kMacroHeaderSize, data.data() + offset, static_cast<std::size_t>(piece));
  }
  return true;
}

bool CMacroKeyDefine::Decode(const std::uint8_t* pPackets, int nPacketSize, int nTotal) {
  if (!pPackets || nPacketSize <= kMacroHeaderSize || nTotal < nPacketSize) return false;
  const std::uint8_t* p = pPackets;
  m_nPlayCount = p[5];
  m_bRecordDelay = p[6];
  m_nInterval = p[7] * 256 + p[8];
  const int room = nPacketSize - kMacroHeaderSize;
  const int packets = nTotal / nPacketSize;
  std::vector<std::uint8_t> data;
  data.reserve(static_cast<std::size_t>(room * packets));
  for (int k = 0; k < packets; ++k) {
    const std::uint8_t* q = pPackets + k * nPacketSize + kMacroHeaderSize;
    data.insert(data.end(), q, q + room);
  }
  // A length beyond the packets that arrived is cut to what is there.
  const int length = std::min(p[9] * 256 + p[10], static_cast<int>(data.size()));
  if (m_bRecordDelay == 0) {
    SetEventCount(length);
    for (int i = 0; i < length; ++i) m_vecCodes[static_cast<std::size_t>(i)] = data[static_cast<std::size_t>(i)];
  } else {
    const int n = (length - 1) / 4 + 1;
    SetEventCount(n);
    for (int i = 0; i < n; ++i) {
      const std::size_t at = static_cast<std::size_t>(4 * i);
      m_vecCodes[static_cast<std::size_t>(i)] = data[at];
      if (i < n - 1) m_vecDelays[static_cast<std::size_t>(i)] = data[at + 2] * 256 + data[at + 3];
    }
  }
  return true;
}

std::unique_ptr<CKeyDefine> KeyDefineFromArray(int nKey, int nLayer, const int* a, int nLength) {
  if (!a || nLength < 2) return nullptr;
  auto at = [&](int i) { return i < nLength ? a[i] : 0; };
  switch (a[0]) {
    case 0: {
      if (a[1] < 0) return nullptr;
      const int n = std::min({a[1], nLength - 2, kNormalMaxCodes});
      auto d = std::make_unique<CNormalKeyDefine>(nKey, nLayer);
      d->m_vecCodes.assign(a + 2, a + 2 + n);
      d->m_nCount = n;
      return d;
    }
    case 1: {
      if (nLength < 3 || a[2] < 0) return nullptr;
      const int n = std::min({a[2], nLength - 3, kContinuousMaxCodes});
      auto d = std::make_unique<CContinousKeyDefine>(nKey, nLayer);
      d->m_nParam = a[1];
      d->m_vecCodes.assign(a + 3, a + 3 + n);
      d->m_nCount = n;
      return d;
    }
    case 2: {
      if (nLength < 6 || a[1] < 0 || a[1] > 2 || a[5] < 0) return nullptr;
      auto d = std::make_unique<CMacroKeyDefine>(nKey, nLayer);
      d->m_nType = 2 + a[1];
      d->m_nPlayCount = a[2];
      d->m_bRecordDelay = a[3];
      d->m_nInterval = a[4];
      int n = a[5];
      if (a[3] == 0) {
        n = std::min({n, nLength - 6, kMacroMaxEvents});
      } else if (a[3] == 1) {
        // Code j at 6 + 2j; a missing last delay reads as 0.
        n = std::min({n, (nLength - 5) / 2, kMacroMaxDelayedEvents});
      } else {
        // Any other flag: the events stay zero, four data bytes each.
        n = std::min(n, kMacroMaxDelayedEvents);
      }
      d->SetEventCount(n);
      if (a[3] == 0) {
        for (int j = 0; j < n; ++j) d->m_vecCodes[static_cast<std::size_t>(j)] = a[6 + j];
      } else if (a[3] == 1) {
        for (int j = 0; j < n; ++j) {
          d->m_vecCodes[static_cast<std::size_t>(j)] = a[6 + 2 * j];
          d->m_vecDelays[static_cast<std::size_t>(j)] = at(7 + 2 * j);
        }
      }
      return d;
    }
    default:
      return nullptr;
  }
}

int KeyDefineToArray(const CKeyDefine* pDef, int* d, int nCapacity, bool* pWhole) {
  bool whole = true;
  int written = -1;
  if (!d) {
    if (pWhole) *pWhole = false;
    return -1;
  }
  auto codes = [&](const std::vector<int>& v, int count, int first) {
    const int room = std::max(0, nCapacity - first);
    const int n = std::min(count, room);
    if (n < count) whole = false;
    for (int i = 0; i < n; ++i) d[first + i] = v[static_cast<std::size_t>(i)];
    return n;
  };
  if (!pDef) {
    if (nCapacity >= 2) {
      d[0] = 0;
      d[1] = 0;
      written = 2;
    }
  } else if (pDef->m_nType == 0) {
    const auto* n = static_cast<const CNormalKeyDefine*>(pDef);
    if (nCapacity >= 2) {
      const int count = codes(n->m_vecCodes, std::min(n->m_nCount, static_cast<int>(n->m_vecCodes.size())), 2);
      d[0] = 0;
      d[1] = count;
      written = 2 + count;
    }
  } else if (pDef->m_nType == 1) {
    const auto* c = static_cast<const CContinousKeyDefine*>(pDef);
    if (nCapacity >= 3) {
      const int count = codes(c->m_vecCodes, std::min(c->m_nCount, static_cast<int>(c->m_vecCodes.size())), 3);
      d[0] = 1;
      d[1] = c->m_nParam;
      d[2] = count;
      written = 3 + count;
    }
  } else if (pDef->m_nType >= 2 && pDef->m_nType <= 4) {
    const auto* m = static_cast<const CMacroKeyDefine*>(pDef);
    if (nCapacity >= 6) {
      int n = std::max(0, std::min({m->m_nCount, static_cast<int>(m->m_vecCodes.size()),
                                    static_cast<int>(m->m_vecDelays.size())}));
      d[0] = 2;
      d[1] = m->m_nType - 2;
      d[2] = m->m_nPlayCount;
      d[3] = m->m_bRecordDelay;
      d[4] = m->m_nInterval;
      written = 6;
      if (m->m_bRecordDelay == 0) {
        n = codes(m->m_vecCodes, n, 6);
        written += n;
      } else if (m->m_bRecordDelay == 1) {
        // Code and delay alternately; the last event's delay is left out,
        // so n events take 2n - 1 ints.
        const int fit = (nCapacity - 6 + 1) / 2;
        if (fit < n) {
          n = fit;
          whole = false;
        }
        for (int j = 0; j < n; ++j) {
          d[6 + 2 * j] = m->m_vecCodes[static_cast<std::size_t>(j)];
          if (j < n - 1) d[7 + 2 * j] = m->m_vecDelays[static_cast<std::size_t>(j)];
        }
        written += n > 0 ? 2 * n - 1 : 0;
      }
      d[5] = n;
    }
  } else {
    written = 0;  // an unknown type writes nothing
  }
  if (written < 0) whole = false;
  if (pWhole) *pWhole = whole;
  return written;
}
