#include "app/xml/xml_writer.h"

#include <charconv>
#include <cstdint>
#include <iterator>

#include "app/xml/xml_document.h"

namespace {
constexpr std::u16string_view kLineEnd = u"\r\n";
// The document's limit for its 32-bit offsets, with its margin for edits.
constexpr std::size_t kMaxText = static_cast<std::size_t>(INT32_MAX) - 1024;
}  // namespace

bool XmlWriter::HasRoomFor(std::size_t chars) const { return m_text.size() + chars <= kMaxText; }

void XmlWriter::EndCurrent() {
  if (!m_currentOpen) return;
  m_text += u"/>";
  m_text += kLineEnd;
  m_currentOpen = false;
}

bool XmlWriter::AppendElement(std::u16string_view name) {
  if (!HasRoomFor(name.size() + 8)) return false;
  EndCurrent();
  if (!m_parents.empty() && !m_parents.back().hasChildren) {
    // The first child turns the parent's empty-element tag into a start tag.
    m_text += u'>';
    m_text += kLineEnd;
    m_parents.back().hasChildren = true;
  }
  m_text += u'<';
  m_text += name;
  m_current = {name, false};
  m_currentOpen = true;
  m_haveCurrent = true;
  return true;
}

bool XmlWriter::SetAttribute(std::u16string_view name, std::u16string_view value) {
  // Escaping can grow a value sixfold.
  if (!m_currentOpen || !HasRoomFor(name.size() + value.size() * 6 + 4)) return false;
  m_text += u' ';
  m_text += name;
  m_text += u"=\"";
  CXmlDocument::AppendEscapedValue(m_text, value);
  m_text += u'"';
  return true;
}

bool XmlWriter::SetAttribute(std::u16string_view name, int value) {
  char digits[16];
  const char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  char16_t wide[16];
  std::size_t n = 0;
  for (const char* p = digits; p != end; ++p) wide[n++] = static_cast<char16_t>(*p);
  return SetAttribute(name, std::u16string_view(wide, n));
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
    m_text += u"</";
    m_text += m_current.name;
    m_text += u'>';
    m_text += kLineEnd;
  } else {
    m_currentOpen = true;  // still "<name attributes": ended as empty
  }
  return true;
}

void XmlWriter::Finish() {
  while (LeaveElement()) {
  }
  EndCurrent();
}
