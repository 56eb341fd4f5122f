/*
 * Writes Intel-HEX sample images as text. MakeFirmwareImage puts out an extended linear address
 * record, the data records from DataRecord and the end record, each followed by the chosen line
 * end, and places each ImageDamage fault at its spot. Record assembles one record, with optional
 * errors in its count and checksum. DataOf fills a record's bytes with the version marker first.
 * Faults aimed at a data record land on the second one.
 */
#include "sim/SimFirmwareImage.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace sim {
namespace {

// Data bytes per record; record r starts at address r * 16.
constexpr std::size_t kRecordData = 16;
constexpr std::uint8_t kTypeData = 0x00;
constexpr std::uint8_t kTypeEnd = 0x01;
constexpr std::uint8_t kTypeLinearAddress = 0x04;
constexpr std::uint8_t kTypeUnknown = 0x06;
// The image sits at 0x08000000, as on the keyboard's controller.
constexpr std::uint8_t kLinearBase[] = {0x08, 0x00};
// Where the faults go: the second data record, away from the version.
constexpr std::size_t kDamagedRecord = 1;

// One record's text without its line end. Written digit by digit into a
// text of its final size: the demo writes two sample images before its
// window shows, and a formatted print per byte cost it milliseconds there.
std::string Record(std::uint8_t type, std::uint16_t address, const std::vector<std::uint8_t>& data,
                   int countDelta = 0, int checksumDelta = 0) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // countDelta moves the count away from the data's real length; only its low byte goes out.
  const std::uint8_t head[] = {static_cast<std::uint8_t>(data.size() + static_cast<std::size_t>(countDelta)),
                               static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF), type};
  // A colon, then two hex digits for each of the four head bytes, the data and the checksum: 43
  // characters for 16 data bytes. The fill value leaves the colon in place at index 0.
  std::string text(1 + 2 * (sizeof head + data.size() + 1), ':');
  std::size_t at = 1;
  unsigned sum = 0;
  const auto put = [&](std::uint8_t b) {
    sum += b;
    text[at++] = kDigits[b >> 4];
    text[at++] = kDigits[b & 0x0F];
  };
  for (std::uint8_t b : head) put(b);
  for (std::uint8_t b : data) put(b);
  // The two's-complement checksum makes all bytes sum to 0 modulo 256, and a low sum byte of 0
  // gives 0x100, cut to 0. The address record comes out as ":020000040800F2" and the end record as
  // ":00000001FF". checksumDelta then spoils the checksum.
  put(static_cast<std::uint8_t>(0x100 - (sum & 0xFF) + static_cast<unsigned>(checksumDelta)));
  return text;
}

std::vector<std::uint8_t> DataOf(std::size_t record, const std::string& marker) {
  std::vector<std::uint8_t> data(kRecordData);
  for (std::size_t i = 0; i < kRecordData; ++i) {
    const std::size_t at = record * kRecordData + i;
    // Marker bytes come first, then the filler (at * 7) & 0xFF: ";V1.06." fills image bytes 0 to
    // 6, and byte 7 is 0x31.
    data[i] = at < marker.size() ? static_cast<std::uint8_t>(marker[at]) : static_cast<std::uint8_t>((at * 7) & 0xFF);
  }
  return data;
}

// The damaged form of data record `record`, or the record as it is.
std::string DataRecord(const SampleImage& s, std::size_t record, const std::string& marker) {
  const auto address = static_cast<std::uint16_t>(record * kRecordData);
  std::vector<std::uint8_t> data = DataOf(record, marker);
  // Every record but the second is written whole, so an image of one record (16 data bytes or
  // fewer) shows no data-record fault.
  if (record != kDamagedRecord) return Record(kTypeData, address, data);
  switch (s.damage) {
    case ImageDamage::Checksum: return Record(kTypeData, address, data, 0, 1);
    case ImageDamage::CountByte: return Record(kTypeData, address, data, 1);
    case ImageDamage::UnknownType: return Record(kTypeUnknown, address, data);
    case ImageDamage::OddDigits: {
      std::string text = Record(kTypeData, address, data);
      // Drops the checksum's last digit, leaving an odd number of hex digits.
      text.pop_back();
      return text;
    }
    // 58 bytes of 0x5A at this record's address, in place of the marker data.
    case ImageDamage::LongLine: return Record(kTypeData, address, std::vector<std::uint8_t>(58, 0x5A));
    case ImageDamage::ShortLine: return ":030000FD";
    case ImageDamage::NotHexDigit: {
      std::string text = Record(kTypeData, address, data);
      // Index 12 is the second digit of the second data byte, after the ':' and the eight head
      // digits.
      text[12] = 'G';
      return text;
    }
    case ImageDamage::NoColon: return Record(kTypeData, address, data).substr(1);
    case ImageDamage::ZeroByte: {
      std::string text = Record(kTypeData, address, data);
      // The line keeps its length, with a zero byte inside it.
      text[12] = '\0';
      return text;
    }
    case ImageDamage::Space: return Record(kTypeData, address, data) + " ";
    default: return Record(kTypeData, address, data);
  }
}

const char* EndOf(LineEnd end) {
  switch (end) {
    case LineEnd::Cr: return "\r";
    case LineEnd::Lf: return "\n";
    case LineEnd::CrLf: break;
  }
  // CrLf, and any value outside the enum, both give CR LF.
  return "\r\n";
}

}  // namespace

std::string FirmwareVersionMarker(int major, int minor) {
  char marker[48];
  // %02d pads the minor part: 1 and 6 give ";V1.06.", while a minor of 123 stays "123".
  std::snprintf(marker, sizeof marker, ";V%d.%02d.", major, minor);
  return marker;
}

std::string MakeFirmwareImage(const SampleImage& s) {
  const std::string end = EndOf(s.lineEnd);
  const std::string marker = FirmwareVersionMarker(s.major, s.minor);
  // Rounded up to whole records, at least one: 0 or 16 bytes give 1 record, 17 give 2, and the
  // default 256 gives 16.
  const std::size_t records = s.dataBytes == 0 ? 1 : (s.dataBytes + kRecordData - 1) / kRecordData;
  std::string text;
  // Per record: 11 characters of colon, head and checksum, plus 32 data digits and the line end.
  // The 64 extra cover the address and end records.
  text.reserve(records * (11 + 2 * kRecordData + end.size()) + 64);
  if (s.damage == ImageDamage::ByteOrderMark) text += "\xEF\xBB\xBF";
  std::vector<std::uint8_t> base(std::begin(kLinearBase), std::end(kLinearBase));
  // A third data byte behind the base gives the address record a length wrong for its type.
  if (s.damage == ImageDamage::TypeLength) base.push_back(0x00);
  text += Record(kTypeLinearAddress, 0, base) + end;
  for (std::size_t r = 0; r < records; ++r) {
    text += DataRecord(s, r, marker) + end;
    // The blank line follows the damaged record, so it lies between it and the next data record,
    // if there is one.
    if (r == kDamagedRecord && s.damage == ImageDamage::BlankLine) text += end;
  }
  const std::string eof = Record(kTypeEnd, 0, {}) + end;
  // Depending on the damage, the end record is left out, doubled, or followed by a copy of the
  // first data record.
  if (s.damage != ImageDamage::NoEndRecord) text += eof;
  if (s.damage == ImageDamage::EndRecordTwice) text += eof;
  if (s.damage == ImageDamage::DataAfterEnd) text += Record(kTypeData, 0, DataOf(0, marker)) + end;
  return text;
}

}  // namespace sim
