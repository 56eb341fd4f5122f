#include "app/xml/xml_tokenizer.h"

#include <cstdint>

int XmlTokenizer::Find(int from, std::u16string_view what) const {
  if (from > m_n) return -1;
  auto pos = std::u16string_view(m_p, static_cast<size_t>(m_n)).find(what, static_cast<size_t>(from));
  return pos == std::u16string_view::npos ? -1 : static_cast<int>(pos);
}

XmlNode XmlTokenizer::Other(int pos) const {
  XmlNode node;
  node.offset = pos;
  if (pos >= m_n) {
    node.kind = XML_NODE_END;
    return node;
  }
  char16_t c = m_p[pos];
  if (c == u'<') return Tag(pos);
  int i = pos;
  if (XmlIsSpace(c)) {
    while (i < m_n && XmlIsSpace(m_p[i])) ++i;
    if (i >= m_n || m_p[i] == u'<') {
      node.kind = XML_NODE_WHITESPACE;
      node.length = i - pos;
      return node;
    }
  }
  node.kind = XML_NODE_TEXT;
  node.length = FindLess(i) - pos;
  return node;
}

XmlNode XmlTokenizer::Error(int pos, int from, const char16_t* entry) const {
  XmlNode node;
  node.kind = XML_NODE_ERROR;
  node.offset = pos;
  node.error = entry;
  int i = from;
  while (i < m_n && m_p[i] != u'>' && m_p[i] != u'<') ++i;
  if (i < m_n && m_p[i] == u'>') ++i;
  node.length = i - pos;
  return node;
}

XmlNode XmlTokenizer::Unterminated(int pos, const char16_t* type) const {
  XmlNode node;
  node.kind = XML_NODE_ERROR;
  node.offset = pos;
  node.length = m_n - pos;
  node.error = u"unterminated_tag_syntax";
  node.type = type;
  return node;
}

XmlNode XmlTokenizer::Tag(int pos) const {
  if (pos + 1 >= m_n) return Unterminated(pos, u"tag");
  char16_t c1 = m_p[pos + 1];
  XmlNode node;
  node.offset = pos;
  if (c1 == u'/') return EndTag(pos);
  if (c1 == u'?') {
    int i = pos + 2;
    while (i < m_n && !XmlEndsTagName(m_p[i])) ++i;
    node.nameOffset = pos + 2;
    node.nameLength = i - (pos + 2);
    int end = Find(pos + 2, u"?>");
    if (end < 0) return Unterminated(pos, u"processing_instruction");
    node.kind = XML_NODE_PI;
    node.length = end + 2 - pos;
    return node;
  }
  if (c1 == u'!') {
    if (pos + 2 >= m_n) return Unterminated(pos, u"tag");
    char16_t c2 = m_p[pos + 2];
    if (c2 == u'-') {
      if (pos + 3 >= m_n) return Unterminated(pos, u"tag");
      if (m_p[pos + 3] != u'-') return Error(pos, pos + 3, u"comment_tag_syntax");
      int end = Find(pos + 4, u"-->");
      if (end < 0) return Unterminated(pos, u"comment");
      node.kind = XML_NODE_COMMENT;
      node.length = end + 3 - pos;
      return node;
    }
    if (c2 == u'[') {
      if (pos + 3 >= m_n) return Unterminated(pos, u"tag");
      if (m_p[pos + 3] != u'C') return Error(pos, pos + 3, u"cdata_section_syntax");
      int end = Find(pos + 4, u"]]>");
      if (end < 0) return Unterminated(pos, u"cdata_section");
      node.kind = XML_NODE_CDATA;
      node.length = end + 3 - pos;
      return node;
    }
    if (c2 == u'D') return Doctype(pos);
    return Error(pos, pos + 2, u"exclamation_tag_syntax");
  }
  if (XmlIsNameStart(c1)) return StartTag(pos);
  return Error(pos, pos + 1, u"first_tag_syntax");
}

namespace {

constexpr int kMaskBlock = 16;

// Bit k is set where unit k of a block is one of the marks of a start tag.
struct TagMasks {
  unsigned endOrEquals;  // ">" or "="
  unsigned end;          // ">"
  unsigned doubleQuote;
  unsigned singleQuote;
};

// The masks of the units [p, p + units); units is at most kMaskBlock.
inline TagMasks MasksOf(const char16_t* p, int units) {
  TagMasks m{};
#if defined(__SSE2__)
  if (units == kMaskBlock) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    // One bit per unit: the two halves' comparisons packed to bytes.
    auto bitsOf = [&](char16_t c) {
      const __m128i v = _mm_set1_epi16(static_cast<short>(c));
      return static_cast<unsigned>(
          _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(lo, v), _mm_cmpeq_epi16(hi, v))));
    };
    m.end = bitsOf(u'>');
    m.endOrEquals = m.end | bitsOf(u'=');
    m.doubleQuote = bitsOf(u'"');
    m.singleQuote = bitsOf(u'\'');
    return m;
  }
#endif
  for (int k = 0; k < units; ++k) {
    const unsigned bit = 1u << k;
    switch (p[k]) {
      case u'>': m.end |= bit; m.endOrEquals |= bit; break;
      case u'=': m.endOrEquals |= bit; break;
      case u'"': m.doubleQuote |= bit; break;
      case u'\'': m.singleQuote |= bit; break;
      default: break;
    }
  }
  return m;
}

}  // namespace

// The tag is read mark by mark, sixteen units at a time: outside a value only
// ">" (the end) and "=" (a value follows) count; inside a quoted value only
// its closing quote does. A quote outside a value is text of the tag.
XmlNode XmlTokenizer::StartTag(int pos) const {
  XmlNode node;
  node.offset = pos;
  const char16_t* const b = m_p;
  const char16_t* const e = m_p + m_n;
  const char16_t* p = b + pos + 1;
  while (p < e && !XmlEndsTagName(*p)) ++p;
  node.nameOffset = pos + 1;
  node.nameLength = static_cast<int>(p - b) - (pos + 1);
  const char16_t* valueSlash = nullptr;  // a "/" that ends an unquoted value belongs to it
  char16_t quote = 0;                    // inside a value quoted with it
  while (p < e) {
    // The block starts at p; k is the first unit of it not yet read.
    const char16_t* const block = p;
    const int units = e - block >= kMaskBlock ? kMaskBlock : static_cast<int>(e - block);
    const TagMasks m = MasksOf(block, units);
    int k = 0;  // at most kMaskBlock: the masks hold no bit from there on
    // Passes the closing quote of the open value, looked for from unit
    // `from`; false when it is not in this block.
    const auto passValue = [&](int from) {
      const unsigned close = (quote == u'"' ? m.doubleQuote : m.singleQuote) & (~0u << from);
      if (close == 0) return false;
      k = __builtin_ctz(close) + 1;
      quote = 0;
      return true;
    };
    for (;;) {
      if (quote != 0 && !passValue(k)) {
        p = block + units;
        break;
      }
      const unsigned marks = m.endOrEquals & (~0u << k);
      if (marks == 0) {
        p = block + units;
        break;
      }
      const int j = __builtin_ctz(marks);
      const char16_t* h = block + j;
      if (m.end & (1u << j)) {
        node.kind = XML_NODE_START_TAG;
        node.length = static_cast<int>(h + 1 - b) - pos;
        node.emptyElement = h[-1] == u'/' && h - 1 != valueSlash;
        return node;
      }
      // "=": the next non-blank character opens the value.
      if (j + 1 < units && ((m.doubleQuote | m.singleQuote) >> (j + 1)) & 1) {
        quote = h[1];  // the usual case: the quote follows at once, the value mostly ends in the block
        if (!passValue(j + 2)) {
          p = block + units;
          break;
        }
        continue;
      }
      const char16_t* v = h + 1;
      while (v < e && XmlIsSpace(*v)) ++v;
      if (v >= e) return Unterminated(pos, u"start_tag");
      if (*v == u'"' || *v == u'\'') {
        quote = *v;
        p = v + 1;
        break;
      }
      while (v < e && !XmlIsSpace(*v) && *v != u'>') ++v;
      if (v < e && *v == u'>' && v[-1] == u'/') {
        const char16_t before = v - 2 >= b + pos ? v[-2] : u' ';
        if (!XmlIsSpace(before) && before != u'"' && before != u'\'') valueSlash = v - 1;
      }
      p = v;
      break;
    }
  }
  return Unterminated(pos, u"start_tag");
}

XmlNode XmlTokenizer::Doctype(int pos) const {
  int i = pos + 3;
  while (i < m_n) {
    char16_t c = m_p[i];
    if (c == u'>') {
      XmlNode node;
      node.kind = XML_NODE_DOCTYPE;
      node.offset = pos;
      node.length = i + 1 - pos;
      return node;
    }
    if (c == u'<' && i + 1 < m_n && m_p[i + 1] == u'!') {
      if (i + 2 >= m_n) break;
      char16_t d = m_p[i + 2];
      if (d == u'A' || d == u'E' || d == u'N') {
        // A declaration: ends at the next ">" outside quotes.
        int j = i + 3;
        char16_t quote = 0;
        while (j < m_n) {
          char16_t e = m_p[j];
          if (quote) {
            if (e == quote) quote = 0;
          } else if (e == u'"' || e == u'\'') {
            quote = e;
          } else if (e == u'>') {
            break;
          }
          ++j;
        }
        if (j >= m_n) break;
        i = j + 1;
        continue;
      }
      if (d == u'-') {
        if (i + 3 >= m_n) break;
        if (m_p[i + 3] == u'-') {
          int end = Find(i + 4, u"-->");
          if (end < 0) break;
          i = end + 3;
          continue;
        }
      }
      return Error(pos, i + 2, u"doctype_tag_syntax");
    }
    ++i;
  }
  return Unterminated(pos, u"document_type");
}
