// The keyboard's report protocol in one table: the framing, every command
// and tag byte, and the sizes that records, chunks and macros are cut to.
// The device library speaks it; the simulated keyboard answers it.
#pragma once

#include <cstdint>

namespace korvane::protocol {

// Framing: an output report is the report id 0x00 and a 64-byte payload
// p[0..63]; an input report hands its 64 payload bytes to the host.
inline constexpr int kReportSize = 65;
inline constexpr int kPayloadSize = 64;
inline constexpr std::uint8_t kReportId = 0x00;

// p[1] of a request (p[0] = 0x00), and the tags the answers carry.
inline constexpr std::uint8_t kVersion = 0xF9;        // answer: text from p[2]
inline constexpr std::uint8_t kKeyTravel = 0xCF;      // p[2] key; answer p[2] echo, p[3] travel
inline constexpr std::uint8_t kKeyWriteStart = 0xF1;
inline constexpr std::uint8_t kKeyRecord = 0xF0;      // both ways: p[2] layer, p[3] key, p[4] type
inline constexpr std::uint8_t kKeyEnd = 0xF6;         // written in p[1..63]; read in p[0]
inline constexpr std::uint8_t kKeyRead = 0xF2;
inline constexpr std::uint8_t kLightWriteStart = 0xE1;
inline constexpr std::uint8_t kLightChunk = 0xE0;     // p[2] byte count, bytes from p[3]
inline constexpr std::uint8_t kLightEnd = 0xE6;       // written in all 64 bytes; read in p[1]
inline constexpr std::uint8_t kLightRead = 0xE2;
inline constexpr std::uint8_t kTriggerWriteStart = 0xD2;
inline constexpr std::uint8_t kTriggerChunk = 0xD4;
inline constexpr std::uint8_t kTriggerEnd = 0xD1;     // as the light end
inline constexpr std::uint8_t kTriggerRead = 0xD3;
inline constexpr std::uint8_t kCounterRead = 0xE3;    // also the tag of its chunks
inline constexpr std::uint8_t kCounterEnd = 0xE6;     // read in p[1]
inline constexpr std::uint8_t kFirmwareLine = 0x3A;   // decoded Intel-HEX bytes from p[2]

// Tables: 108 keys of 3 bytes (colours, triggers) or 4 (press counters),
// cut into chunks of what a report carries after p[0..2]: p[2] is the
// chunk's byte count, 1 to kChunkBytes.
inline constexpr int kTableKeys = 108;
inline constexpr int kTripleBytes = 3;         // a key's colour or trigger values
inline constexpr int kCounterBytesPerKey = 4;  // a key's press counter
inline constexpr int kTableBytes = kTableKeys * kTripleBytes;
inline constexpr int kCounterBytes = kTableKeys * kCounterBytesPerKey;
inline constexpr int kChunkHeaderSize = 3;
inline constexpr int kChunkBytes = kPayloadSize - kChunkHeaderSize;

// Key records: p[4] is the record type.
inline constexpr int kRecordNormal = 0;
inline constexpr int kRecordContinuous = 1;
inline constexpr int kRecordMacroFirst = 2;  // 2..4: macro play mode 0..2
inline constexpr int kRecordMacroLast = 4;
inline constexpr int kNormalHeaderSize = 6;
inline constexpr int kContinuousHeaderSize = 8;
// A macro repeats its 11-byte header in every packet; p[9..10] give its data
// length, and each packet carries the next piece of the data.
inline constexpr int kMacroHeaderSize = 11;
inline constexpr int kMacroPiece = kPayloadSize - kMacroHeaderSize;  // 53
inline constexpr int kMacroMaxData = 0xFFFF;  // 16-bit data length field
// With delays an event is 4 bytes: code, this mark, delay high, delay low.
inline constexpr std::uint8_t kMacroDelayMark = 0xC8;

// Packets of a macro record whose data length field reads `length`.
constexpr int MacroPackets(int length) { return length > kMacroPiece ? (length + kMacroPiece - 1) / kMacroPiece : 1; }

}  // namespace korvane::protocol
