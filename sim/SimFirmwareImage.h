// Sample firmware images for tests, the demo and the benchmarks: a valid
// Intel-HEX image of a given size and version (an extended linear address
// record, 16-byte data records whose first carries ";V<major>.<minor>.",
// and the end-of-file record), or the same image with one fault.
#pragma once

#include <cstddef>
#include <string>

namespace sim {

enum class ImageDamage {
  None,
  Checksum,        // a data record's checksum is off by one
  CountByte,       // a data record's count byte says one byte more
  UnknownType,     // a record of type 06
  TypeLength,      // an address record with three data bytes
  OddDigits,       // a data record loses its last digit
  LongLine,        // a data record of 58 data bytes (63 in all)
  ShortLine,       // a line of four bytes
  NotHexDigit,     // a 'G' inside a data record
  NoColon,         // a data record without its ':'
  ByteOrderMark,   // a UTF-8 byte-order mark before the first line
  BlankLine,       // an empty line between two data records
  ZeroByte,        // a zero byte inside a data record
  NoEndRecord,     // the end-of-file record is missing
  EndRecordTwice,  // the end-of-file record comes twice
  DataAfterEnd,    // a data record after the end-of-file record
  Space,           // a space before a line end
};

enum class LineEnd { CrLf, Cr, Lf };

struct SampleImage {
  std::size_t dataBytes = 256;  // rounded up to whole records of 16 bytes
  int major = 1;
  int minor = 6;
  LineEnd lineEnd = LineEnd::CrLf;
  ImageDamage damage = ImageDamage::None;
};

std::string MakeFirmwareImage(const SampleImage& sample);

// The version marker the first data record carries: ";V1.06." for 1, 6.
std::string FirmwareVersionMarker(int major, int minor);

}  // namespace sim
