#include "app/xml/xml_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>

#include "app/xml/xml_attr.h"
#include "app/xml/xml_document.h"

namespace {
constexpr std::u16string_view kLineEnd = u"\r\n";
// The document's limit for its 32-bit offsets, with its margin for edits.
constexpr std::size_t kMaxText = static_cast<std::size_t>(INT32_MAX) - 1024;
// Escaping writes at most six units for one ("&quot;").
constexpr std::size_t kLongestEscape = 6;

// A value written escaped.
struct Escaped {
  std::u16string_view value;
};

std::size_t Bound(char16_t) { return 1; }
std::size_t Bound(std::u16string_view s) { return s.size(); }
std::size_t Bound(Escaped e) { return e.value.size() * kLongestEscape; }

void Put(char16_t*& out, char16_t c) { *out++ = c; }
void Put(char16_t*& out, std::u16string_view s) { out = std::copy(s.begin(), s.end(), out); }
void Put(char16_t*& out, Escaped e) {
  for (char16_t c : e.value) {
    if (const char16_t* entity = XmlEscapeOf(c)) {
      Put(out, std::u16string_view(entity));
    } else {
      *out++ = c;
    }
  }
}
void Put(std::u16string& out, char16_t c) { out += c; }
void Put(std::u16string& out, std::u16string_view s) { out += s; }
void Put(std::u16string& out, Escaped e) { CXmlDocument::AppendEscapedValue(out, e.value); }

// Appends the parts of a tag or an attribute; short ones (nearly all) are put
// together first and go in with one append: a profile has 10^6 of them.
template <class... Parts>
void AppendParts(std::u16string& text, const Parts&... parts) {
  constexpr std::size_t kPieceUnits = 256;
  if ((Bound(parts) + ...) <= kPieceUnits) {
    char16_t piece[kPieceUnits];
    char16_t* out = piece;
    (Put(out, parts), ...);
    text.append(piece, static_cast<std::size_t>(out - piece));
  } else {
    (Put(text, parts), ...);
  }
}
}  // namespace

bool XmlWriter::HasRoomFor(std::size_t chars) const {
  return m_handedOn + m_text.size() + chars <= kMaxText;
}

bool XmlWriter::HandOn(std::size_t atLeast) {
  if (m_sinkFailed) return false;
  if (!m_sink || m_text.size() < atLeast || m_text.empty()) return true;
  if (!m_sink(m_text)) {
    m_sinkFailed = true;
    return false;
  }
  m_handedOn += m_text.size();
  m_text.clear();
  return true;
}

void XmlWriter::EndCurrent() {
  if (!m_currentOpen) return;
  m_text += u"/>\r\n";
  m_currentOpen = false;
}

bool XmlWriter::AppendElement(std::u16string_view name) {
  if (!HasRoomFor(name.size() + 8)) return false;
  EndCurrent();
  // Nothing written before an element is needed again.
  if (!HandOn(m_pieceUnits)) return false;
  if (!m_parents.empty() && !m_parents.back().hasChildren) {
    // The first child turns the parent's empty-element tag into a start tag.
    AppendParts(m_text, u'>', kLineEnd, u'<', name);
    m_parents.back().hasChildren = true;
  } else {
    AppendParts(m_text, u'<', name);
  }
  m_current = {name, false};
  m_attributesAt = m_text.size();
  m_currentOpen = true;
  m_haveCurrent = true;
  return true;
}

bool XmlWriter::SetAttribute(std::u16string_view name, std::u16string_view value) {
  // Escaping can grow a value sixfold.
  if (!m_currentOpen || !HasRoomFor(name.size() + value.size() * kLongestEscape + 4)) return false;
  AppendParts(m_text, u' ', name, std::u16string_view(u"=\""), Escaped{value}, u'"');
  return true;
}

bool XmlWriter::SetAttribute(std::u16string_view name, int value) {
  char digits[16];
  const char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  char16_t wide[16];
  std::size_t n = 0;
  for (const char* p = digits; p != end; ++p) wide[n++] = static_cast<char16_t>(*p);
  // The room asked for as for any value; digits need no escaping.
  if (!m_currentOpen || !HasRoomFor(name.size() + n * kLongestEscape + 4)) return false;
  AppendParts(m_text, u' ', name, std::u16string_view(u"=\""), std::u16string_view(wide, n), u'"');
  return true;
}

std::u16string_view XmlWriter::WrittenAttributes() const {
  if (!m_currentOpen) return {};
  return std::u16string_view(m_text).substr(m_attributesAt);
}

bool XmlWriter::CopyAttributes(std::u16string_view written) {
  if (!m_currentOpen || !HasRoomFor(written.size())) return false;
  m_text += written;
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
    AppendParts(m_text, std::u16string_view(u"</"), m_current.name, u'>', kLineEnd);
  } else {
    m_currentOpen = true;  // still "<name attributes": ended as empty
  }
  return true;
}

bool XmlWriter::Finish() {
  while (LeaveElement()) {
  }
  EndCurrent();
  return HandOn(0);
}
