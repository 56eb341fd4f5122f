/*
 * Turns an image file's bytes into the CR LF text the writer sends, or into a fault with its
 * 1-based line, and reads the file from disk. ValidateFirmwareImage walks the bytes line by line.
 * It hands each line to CheckLine and stops at the first fault. Past the end-of-file record only
 * line ends may follow. LoadFirmwareFile fills the caller's string only on success and leaves it
 * empty on every failure.
 */
#include "app/firmware/firmware_image.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <new>

#include "platform/core/codepage.h"
#include "platform/core/file.h"

namespace {

constexpr char kColon = ':';
constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kLineEnd[] = "\r\n";
constexpr std::uint8_t kNotHex = 0xFF;
// Bytes before the data of a record: count, address (2), type.
constexpr std::size_t kRecordHead = 4;

// Maps each hex digit byte to its value and every other byte to kNotHex, so HexOf needs no range
// checks.
constexpr std::array<std::uint8_t, 256> MakeHexTable() {
  std::array<std::uint8_t, 256> t{};
  for (auto& v : t) v = kNotHex;
  for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'a' + 10);
  return t;
}
constexpr std::array<std::uint8_t, 256> kHex = MakeHexTable();

std::uint8_t HexOf(char c) { return kHex[static_cast<unsigned char>(c)]; }
bool IsLineEnd(char c) { return c == kCR || c == kLF; }

// The data length a record type requires; -1 for any.
int RequiredDataLength(unsigned type) {
  switch (type) {
    case HEX_RECORD_END: return 0;
    case HEX_RECORD_SEGMENT_ADDRESS:
    case HEX_RECORD_LINEAR_ADDRESS: return 2;
    case HEX_RECORD_SEGMENT_START:
    case HEX_RECORD_LINEAR_START: return 4;
    default: return -1;
  }
}

// Checks one line (without its end); on success *type is its record type.
ImageFault CheckLine(std::string_view line, unsigned* type) {
  // The caller never passes an empty line. A first character that is a hex digit means the colon
  // is missing; any other first character is a bad character.
  if (line[0] != kColon) return HexOf(line[0]) == kNotHex ? ImageFault::BadCharacter : ImageFault::NoColon;
  const std::size_t digits = line.size() - 1;
  std::uint8_t bytes[FIRMWARE_LINE_MAX_BYTES];
  std::size_t count = 0;
  unsigned sum = 0;
  for (std::size_t i = 1; i < line.size(); i += 2) {
    const std::uint8_t high = HexOf(line[i]);
    // A lone trailing digit is paired with 0 so it is still checked as a character; the odd count
    // itself is refused after the loop.
    const std::uint8_t low = i + 1 < line.size() ? HexOf(line[i + 1]) : 0;
    if (high == kNotHex || low == kNotHex) return ImageFault::BadCharacter;
    // Bytes past the maximum are only counted and summed, so an overlong line ends as LineLength
    // without writing past the buffer.
    if (count < FIRMWARE_LINE_MAX_BYTES) bytes[count] = static_cast<std::uint8_t>(high * 16 + low);
    sum += static_cast<unsigned>(high * 16 + low);
    ++count;
  }
  if (digits % 2 != 0) return ImageFault::OddDigits;
  if (count < FIRMWARE_LINE_MIN_BYTES || count > FIRMWARE_LINE_MAX_BYTES) return ImageFault::LineLength;
  // Example: ":00000001FF" gives five bytes 00 00 00 01 FF. Data 0 matches the count byte, the sum
  // 0x100 is 0 modulo 256, and type 1 requires length 0, so the line passes.
  const std::size_t data = count - FIRMWARE_LINE_MIN_BYTES;
  if (bytes[0] != data) return ImageFault::CountMismatch;
  if (sum % 256 != 0) return ImageFault::Checksum;
  *type = bytes[kRecordHead - 1];
  if (*type > HEX_RECORD_LINEAR_START) return ImageFault::BadType;
  const int required = RequiredDataLength(*type);
  if (required >= 0 && static_cast<std::size_t>(required) != data) return ImageFault::TypeLength;
  return ImageFault::None;
}

ImageCheck Refuse(ImageFault fault, std::size_t line) {
  ImageCheck check;
  check.fault = fault;
  check.line = line;
  return check;
}

}  // namespace

ImageCheck ValidateFirmwareImage(std::string_view bytes) {
  if (bytes.size() > FIRMWARE_IMAGE_MAX_BYTES) return Refuse(ImageFault::TooLarge, 0);
  ImageCheck check;
  // Lines of 11 or more characters grow by at most one byte each.
  check.text.reserve(bytes.size() + bytes.size() / 11 + sizeof kLineEnd);
  std::size_t pos = 0;
  std::size_t line = 0;
  bool ended = false;
  while (pos < bytes.size()) {
    if (ended) {
      // Any number of CR and LF bytes may follow the end record. The first other byte is reported
      // on the line after the last record.
      if (!IsLineEnd(bytes[pos])) return Refuse(ImageFault::AfterEnd, line + 1);
      ++pos;
      continue;
    }
    ++line;
    std::size_t end = pos;
    while (end < bytes.size() && !IsLineEnd(bytes[end])) ++end;
    // A line end at the start of a line means a blank line, or CR CR after a record, since only CR
    // LF counts as one end.
    if (end == pos) return Refuse(ImageFault::EmptyLine, line);
    const std::string_view text = bytes.substr(pos, end - pos);
    unsigned type = 0;
    const ImageFault fault = CheckLine(text, &type);
    if (fault != ImageFault::None) return Refuse(fault, line);
    // Each sound line is copied without its own end and is always ended by CR LF.
    check.text.append(text);
    check.text.append(kLineEnd);
    ended = type == HEX_RECORD_END;
    // One line end: CR LF, CR or LF.
    if (end < bytes.size()) end += bytes[end] == kCR && end + 1 < bytes.size() && bytes[end + 1] == kLF ? 2 : 1;
    pos = end;
  }
  if (!ended) return Refuse(ImageFault::NoEndRecord, line);
  return check;
}

ImageLoad LoadFirmwareFile(const std::u16string& path, std::string* bytes) {
  // Cleared first so every early return leaves it empty.
  bytes->clear();
  if (path.empty()) return ImageLoad::NotOpened;
  long long fileSize = 0;
  const int fd = platform::OpenRegularFile(platform::WideToUtf8(path), &fileSize);
  if (fd < 0) return ImageLoad::NotOpened;
  ImageLoad result = ImageLoad::Loaded;
  // The size known from opening decides before any read, so an oversize file costs no memory.
  if (static_cast<unsigned long long>(fileSize) > FIRMWARE_IMAGE_MAX_BYTES) {
    result = ImageLoad::TooLarge;
  } else {
    const std::size_t size = static_cast<std::size_t>(fileSize);
    try {
      // resize may throw bad_alloc; it is caught here so the caller gets NoMemory.
      bytes->resize(size);
    } catch (const std::bad_alloc&) {
      result = ImageLoad::NoMemory;
    }
    if (result == ImageLoad::Loaded && platform::ReadUpTo(fd, bytes->data(), size) != fileSize) {
      result = ImageLoad::ShortRead;
    }
  }
  ::close(fd);
  // The descriptor has been closed on every path past opening; a failed load drops any bytes
  // already read.
  if (result != ImageLoad::Loaded) bytes->clear();
  return result;
}
