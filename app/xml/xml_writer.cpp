#include "app/xml/xml_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "app/xml/xml_attr.h"
#include "platform/core/codepage.h"

namespace {
using namespace std::string_view_literals;

// What a load takes: a file below 2^31 bytes whose text the document indexes
// with 32-bit offsets (never more units than bytes), with its margin for edits.
constexpr std::size_t kMaxBytes = static_cast<std::size_t>(INT32_MAX) - 1024;
// A unit beyond ASCII is at most three bytes (a pair is four for two).
constexpr std::size_t kLongestUnit = 3;
// Escaping writes at most six bytes for one unit ("&quot;").
constexpr std::size_t kLongestEscape = 6;
// Room for the steps after the last full piece, before the buffer must grow.
constexpr std::size_t kStepRoom = 4096;

// A value written escaped.
struct Escaped {
  std::u16string_view value;
};

// The most bytes each part can take.
std::size_t Bound(char) { return 1; }
std::size_t Bound(std::string_view s) { return s.size(); }
std::size_t Bound(std::u16string_view s) { return s.size() * kLongestUnit; }
std::size_t Bound(Escaped e) { return e.value.size() * kLongestEscape; }

// Units beyond ASCII go through the platform's one UTF-8 encoder, in runs
// that hold no ASCII: a run never splits a pair, so the bytes (those of an
// unpaired unit too) are those of the document's whole text converted at
// once. Rare in a profile: names and values are nearly all ASCII.
std::size_t EndOfBeyondAscii(std::u16string_view s, std::size_t i) {
  while (i < s.size() && s[i] >= 0x80) ++i;
  return i;
}
char* PutBeyondAscii(char* out, std::u16string_view run) {
  const std::string bytes = platform::WideToUtf8(run);
  return std::copy(bytes.begin(), bytes.end(), out);
}

// The ASCII characters that have an entity all lie below this one: letters
// pass with one comparison.
constexpr char16_t kEscapedBelow = u'?';
constexpr bool NoEntityFrom(char16_t c) {
  for (; c < 0x80; ++c) {
    if (XmlEscapeOf(c) != nullptr) return false;
  }
  return true;
}
static_assert(NoEntityFrom(kEscapedBelow));
constexpr bool MayNeedEscape(char16_t c) { return c < kEscapedBelow; }

// Each part put at `out`, giving where the next goes. The pointer is passed
// by value: one held by reference would be stored again after every byte,
// since a byte written may be any object.
char* Put(char* out, char c) {
  *out = c;
  return out + 1;
}
char* Put(char* out, std::string_view s) {
  if (s.empty()) return out;  // an empty view may have no data at all
  std::memcpy(out, s.data(), s.size());
  return out + s.size();
}
inline char* Put(char* out, std::u16string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] < 0x80) {
      *out++ = static_cast<char>(s[i++]);
      continue;
    }
    const std::size_t end = EndOfBeyondAscii(s, i);
    out = PutBeyondAscii(out, s.substr(i, end - i));
    i = end;
  }
  return out;
}
char* Put(char* out, Escaped e) {
  const std::u16string_view v = e.value;
  for (std::size_t i = 0; i < v.size();) {
    const char16_t c = v[i];
    if (c >= 0x80) {
      const std::size_t end = EndOfBeyondAscii(v, i);
      out = PutBeyondAscii(out, v.substr(i, end - i));
      i = end;
      continue;
    }
    ++i;
    const char16_t* entity = MayNeedEscape(c) ? XmlEscapeOf(c) : nullptr;
    if (entity == nullptr) {
      *out++ = static_cast<char>(c);
    } else {
      while (*entity != 0) *out++ = static_cast<char>(*entity++);  // entities are ASCII
    }
  }
  return out;
}
}  // namespace

XmlWriter::XmlWriter() = default;

XmlWriter::XmlWriter(Sink sink, std::size_t pieceBytes)
    : m_sink(std::move(sink)), m_pieceBytes(std::max<std::size_t>(pieceBytes, 1)) {
  Room(m_pieceBytes + kStepRoom);
}

XmlWriter::~XmlWriter() = default;

inline bool XmlWriter::HasRoomFor(std::size_t bytes) const { return m_handedOn + Used() + bytes <= kMaxBytes; }

inline char* XmlWriter::Room(std::size_t bytes) {
  if (static_cast<std::size_t>(m_limit - m_end) >= bytes) [[likely]] return m_end;
  return Grow(bytes);
}

char* XmlWriter::Grow(std::size_t bytes) {
  const std::size_t used = Used();
  const std::size_t size = std::max(2 * static_cast<std::size_t>(m_limit - m_buffer.get()), used + bytes);
  auto grown = std::make_unique_for_overwrite<char[]>(size);
  if (used != 0) std::memcpy(grown.get(), m_buffer.get(), used);
  m_buffer = std::move(grown);
  m_end = m_buffer.get() + used;
  m_limit = m_buffer.get() + size;
  return m_end;
}

// The parts of a step go straight into the buffer, room for their most
// bytes made first: a profile has 10^6 of them.
template <class... Parts>
void XmlWriter::Append(const Parts&... parts) {
  char* out = Room((Bound(parts) + ...));
  ((out = Put(out, parts)), ...);
  m_end = out;
}

void XmlWriter::AppendRaw(std::string_view bytes) { Append(bytes); }

inline bool XmlWriter::HandOn(bool all) {
  if (m_sinkFailed) return false;
  const std::size_t used = Used();
  if (!m_sink || used == 0 || (!all && used < m_pieceBytes)) [[likely]] return true;
  return GiveToSink(all);
}

bool XmlWriter::GiveToSink(bool all) {
  const std::size_t used = Used();
  // Whole pieces until the last: a file written in whole pages is written,
  // synced and replaced later faster than one written at odd offsets.
  const std::size_t taken = all ? used : used - used % m_pieceBytes;
  if (!m_sink(Bytes().substr(0, taken))) {
    m_sinkFailed = true;
    return false;
  }
  m_handedOn += taken;
  std::memmove(m_buffer.get(), m_buffer.get() + taken, used - taken);
  m_end = m_buffer.get() + (used - taken);
  return true;
}

inline void XmlWriter::EndCurrent() {
  if (!m_currentOpen) return;
  Append("/>\r\n"sv);
  m_currentOpen = false;
}

bool XmlWriter::AppendElement(std::u16string_view name) {
  if (!HasRoomFor(Bound(name) + 8)) return false;
  EndCurrent();
  // Nothing written before an element is needed again.
  if (!HandOn(false)) return false;
  if (!m_parents.empty() && !m_parents.back().hasChildren) {
    // The first child turns the parent's empty-element tag into a start tag.
    Append(">\r\n<"sv, name);
    m_parents.back().hasChildren = true;
  } else {
    Append('<', name);
  }
  // Field by field: a whole new Open read back at once stalls on its stores.
  m_current.name = name;
  m_current.hasChildren = false;
  m_attributesAt = Used();
  m_currentOpen = true;
  m_haveCurrent = true;
  return true;
}

bool XmlWriter::SetAttribute(std::u16string_view name, std::u16string_view value) {
  if (!m_currentOpen || !HasRoomFor(Bound(name) + Bound(Escaped{value}) + 4)) return false;
  Append(' ', name, "=\""sv, Escaped{value}, '"');
  return true;
}

bool XmlWriter::SetAttribute(std::u16string_view name, int value) {
  char digits[16];
  const std::string_view written(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr);
  // The room asked for as for any value of that length.
  if (!m_currentOpen || !HasRoomFor(Bound(name) + written.size() * kLongestEscape + 4)) return false;
  Append(' ', name, "=\""sv, written, '"');
  return true;
}

std::string_view XmlWriter::WrittenAttributes() const {
  if (!m_currentOpen) return {};
  return Bytes().substr(m_attributesAt);
}

bool XmlWriter::CopyAttributes(std::string_view written) {
  if (!m_currentOpen || !HasRoomFor(written.size())) return false;
  Append(written);
  return true;
}

void XmlWriter::EnterElement() {
  if (!m_haveCurrent) return;
  // The start tag stays open until a child comes or the element is left.
  m_parents.push_back(m_current);
  m_currentOpen = false;
  m_haveCurrent = false;
}

bool XmlWriter::LeaveElement() {
  if (m_parents.empty()) return false;
  EndCurrent();
  m_current = m_parents.back();
  m_parents.pop_back();
  m_haveCurrent = true;
  if (m_current.hasChildren) {
    Append("</"sv, m_current.name, ">\r\n"sv);
  } else {
    m_currentOpen = true;  // still "<name attributes": ended as empty
  }
  return true;
}

bool XmlWriter::Finish() {
  while (LeaveElement()) {
  }
  EndCurrent();
  return HandOn(true);
}
