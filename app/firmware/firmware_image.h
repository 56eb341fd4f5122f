// A firmware image file is untrusted: before any of it reaches the keyboard
// the whole file must be a sound Intel-HEX image, because the device library
// sends line by line and would otherwise send part of an image and report
// success, or send garbage as zeros. One function turns the file's bytes
// into the text to send, or refuses them; Open runs it on the file the user
// chose and the writer thread on the bytes it sends. Loading the file is
// here too, so both read it the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The largest image taken: known from the file's size before it is read.
constexpr std::size_t FIRMWARE_IMAGE_MAX_BYTES = std::size_t{16} << 20;
// Decoded bytes of one line: the device library sends at most 62 per report,
// and the shortest record (count, address, type, checksum) has 5.
constexpr std::size_t FIRMWARE_LINE_MIN_BYTES = 5;
constexpr std::size_t FIRMWARE_LINE_MAX_BYTES = 62;

// Record types and the data length each requires (data records: any).
enum FirmwareRecordType : unsigned {
  HEX_RECORD_DATA = 0x00,
  HEX_RECORD_END = 0x01,
  HEX_RECORD_SEGMENT_ADDRESS = 0x02,
  HEX_RECORD_SEGMENT_START = 0x03,
  HEX_RECORD_LINEAR_ADDRESS = 0x04,
  HEX_RECORD_LINEAR_START = 0x05,
};

// Why an image was refused.
enum class ImageFault {
  None,
  TooLarge,       // more than FIRMWARE_IMAGE_MAX_BYTES
  BadCharacter,   // a byte other than ':', a hex digit, CR or LF (a BOM, a space, a zero byte ...)
  NoColon,        // a line that does not begin with ':'
  OddDigits,      // an odd number of hex digits
  LineLength,     // fewer than 5 or more than 62 bytes
  CountMismatch,  // the count byte is not the data length
  Checksum,       // the bytes do not sum to 0 modulo 256
  BadType,        // a record type above 05
  TypeLength,     // a type with the wrong data length for it
  EmptyLine,      // an empty line before the end-of-file record
  NoEndRecord,    // no end-of-file record
  AfterEnd,       // anything but line ends after the end-of-file record
};

struct ImageCheck {
  ImageFault fault = ImageFault::None;
  std::size_t line = 0;  // 1-based line of the fault; 0 when it has none
  // The text to send when the image is sound: every line ended by CR LF.
  std::string text;
  bool ok() const { return fault == ImageFault::None; }
};

ImageCheck ValidateFirmwareImage(std::string_view bytes);

enum class ImageLoad {
  Loaded,
  NotOpened,  // missing, unreadable or not a regular file
  TooLarge,   // over FIRMWARE_IMAGE_MAX_BYTES: nothing was read
  ShortRead,  // fewer bytes than its size
  NoMemory,
};

// Reads a whole image file (path in UTF-16) into *bytes.
ImageLoad LoadFirmwareFile(const std::u16string& path, std::string* bytes);
