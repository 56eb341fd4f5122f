// Key definitions as the keyboard stores them: what one key does on one
// layer, encoded into and decoded from 64-byte record packets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "hwi/Protocol.h"

using korvane::protocol::kMacroHeaderSize;
using korvane::protocol::kMacroMaxData;
inline constexpr int kRecordPacketSize = korvane::protocol::kPayloadSize;
inline constexpr int kNormalMaxCodes = kRecordPacketSize - korvane::protocol::kNormalHeaderSize;          // 58
inline constexpr int kContinuousMaxCodes = kRecordPacketSize - korvane::protocol::kContinuousHeaderSize;  // 56
inline constexpr int kMacroMaxEvents = kMacroMaxData;           // one byte per event
inline constexpr int kMacroMaxDelayedEvents = kMacroMaxData / 4;  // four bytes per event
// The ints of the longest definition array KeyDefineToArray writes: a macro
// header of 6 and one code per event.
inline constexpr int kMaxKeyConfigInts = 6 + kMacroMaxEvents;

class CKeyDefine {
 public:
  CKeyDefine(int nKey, int nLayer, int nType) : m_nKey(nKey), m_nLayer(nLayer), m_nType(nType) {}
  virtual ~CKeyDefine() = default;

  // Null block: stores the block size needed (and, when asked, the header
  // size) and returns false. Otherwise writes the record packets into a block
  // of *pBlockSize bytes; false when nothing valid was written.
  virtual bool Encode(std::uint8_t* pBlock, int nPacketSize, int* pBlockSize, int* pHeaderSize) = 0;
  // Rebuilds the content from nTotal bytes of received packets.
  virtual bool Decode(const std::uint8_t* pPackets, int nPacketSize, int nTotal) = 0;

  int m_nKey;    // 1..108
  int m_nLayer;  // 1 base, 2 Fn
  int m_nType;   // 0 normal, 1 continuous, 2..4 macro play mode 0..2
};

class CNormalKeyDefine : public CKeyDefine {
 public:
  CNormalKeyDefine(int nKey, int nLayer) : CKeyDefine(nKey, nLayer, 0) {}
  bool Encode(std::uint8_t* pBlock, int nPacketSize, int* pBlockSize, int* pHeaderSize) override;
  bool Decode(const std::uint8_t* pPackets, int nPacketSize, int nTotal) override;

  std::vector<int> m_vecCodes;
  int m_nCount = 0;
};

class CContinousKeyDefine : public CKeyDefine {
 public:
  CContinousKeyDefine(int nKey, int nLayer) : CKeyDefine(nKey, nLayer, 1) {}
  bool Encode(std::uint8_t* pBlock, int nPacketSize, int* pBlockSize, int* pHeaderSize) override;
  bool Decode(const std::uint8_t* pPackets, int nPacketSize, int nTotal) override;

  int m_nParam = 0;
  std::vector<int> m_vecCodes;
  int m_nCount = 0;
};

class CMacroKeyDefine : public CKeyDefine {
 public:
  CMacroKeyDefine(int nKey, int nLayer) : CKeyDefine(nKey, nLayer, 2) {}
  bool Encode(std::uint8_t* pBlock, int nPacketSize, int* pBlockSize, int* pHeaderSize) override;
  bool Decode(const std::uint8_t* pPackets, int nPacketSize, int nTotal) override;
  void SetEventCount(int n);
  int DataLength() const;

  int m_bRecordDelay = 0;
  int m_nPlayCount = 0;
  std::vector<int> m_vecDelays;
  std::vector<int> m_vecCodes;
  int m_nCount = 0;
  int m_nInterval = 0;
};

// A definition from a KeyConfigArray of nLength ints, for key index nKey on
// layer nLayer (1 or 2). Null for an unknown kind or play mode, a negative
// count or a truncated header; counts beyond a record's capacity or beyond
// the array are cut.
std::unique_ptr<CKeyDefine> KeyDefineFromArray(int nKey, int nLayer, const int* pArray, int nLength);
// Writes the definition (null: an empty slot) as a KeyConfigArray of at most
// nCapacity ints. Returns the ints written, or -1 when nothing was; *pWhole
// tells whether it fitted without cutting events.
int KeyDefineToArray(const CKeyDefine* pDef, int* pArray, int nCapacity, bool* pWhole);
