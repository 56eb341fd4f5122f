#pragma once
// The node reader behind the parse and the encoding search (library-internal).

#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

enum XmlNodeKind : int {
  XML_NODE_END_TAG = 0,
  XML_NODE_START_TAG = 1,
  XML_NODE_TEXT = 2,
  XML_NODE_WHITESPACE = 4,
  XML_NODE_CDATA = 8,
  XML_NODE_PI = 16,
  XML_NODE_COMMENT = 32,
  XML_NODE_DOCTYPE = 64,
  XML_NODE_ERROR = -1,
  XML_NODE_END = -2,
};

struct XmlNode {
  int kind = XML_NODE_END;
  int offset = 0;
  int length = 0;
  int nameOffset = 0;  // tags and processing instructions
  int nameLength = 0;
  bool emptyElement = false;
  // For an error node: the log entry and, for "unterminated_tag_syntax", the type.
  const char16_t* error = nullptr;
  const char16_t* type = nullptr;
};

inline bool XmlIsSpace(char16_t c) {
  return c <= u' ' && (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r');
}

// Characters that end a name or a word in a tag: the delimiters of markup and
// white space.
inline bool XmlEndsName(char16_t c) {
  switch (c) {
    case u'!': case u'"': case u'\'': case u'/': case u';': case u'<': case u'=': case u'>':
    case u'?': case u'\\':
      return true;
    default:
      return XmlIsSpace(c);
  }
}

inline bool XmlIsNameStart(char16_t c) {
  return c == u':' || c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
         (c >= 0x7B && c <= 0x7E) || c >= 0x80;
}

// Tab, line feed, carriage return, blank, "/" and ">": what ends a tag's name.
inline bool XmlEndsTagName(char16_t c) {
  constexpr unsigned long long kEnds = (1ull << '\t') | (1ull << '\n') | (1ull << '\r') | (1ull << ' ') |
                                       (1ull << '/') | (1ull << '>');
  return c < 64 && ((kEnds >> c) & 1);
}

// The first unit equal to c in [p, e), or e: eight units at a time where the
// processor allows.
inline const char16_t* XmlFindUnit(const char16_t* p, const char16_t* e, char16_t c) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
  for (; e - p >= 8; p += 8) {
    const int mask =
        _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), wanted));
    if (mask != 0) return p + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
  }
#endif
  while (p < e && *p != c) ++p;
  return p;
}

class XmlTokenizer {
 public:
  explicit XmlTokenizer(std::u16string_view text) : m_p(text.data()), m_n(static_cast<int>(text.size())) {}
  // The node that starts at pos. Start and end tags, nearly every node of a
  // document, are read here without a call; the rest by Other.
  XmlNode Next(int pos) const {
    if (pos + 1 < m_n && m_p[pos] == u'<') {
      const char16_t c1 = m_p[pos + 1];
      if (XmlIsNameStart(c1)) return StartTag(pos);
      if (c1 == u'/') return EndTag(pos);
    }
    return Other(pos);
  }
  // Position of the next "<" at or after pos, or the text length. Inline:
  // most calls skip only the line break between two tags.
  int FindLess(int pos) const { return static_cast<int>(XmlFindUnit(m_p + pos, m_p + m_n, u'<') - m_p); }

 private:
  XmlNode Other(int pos) const;
  XmlNode Tag(int pos) const;
  XmlNode EndTag(int pos) const {
    XmlNode node;
    node.offset = pos;
    int i = pos + 2;
    while (i < m_n && !XmlEndsTagName(m_p[i])) ++i;
    node.nameOffset = pos + 2;
    node.nameLength = i - (pos + 2);
    while (i < m_n && m_p[i] != u'>') ++i;
    if (i >= m_n) return Unterminated(pos, u"end_tag");
    node.kind = XML_NODE_END_TAG;
    node.length = i + 1 - pos;
    return node;
  }
  XmlNode StartTag(int pos) const;
  XmlNode Doctype(int pos) const;
  XmlNode Error(int pos, int from, const char16_t* entry) const;
  XmlNode Unterminated(int pos, const char16_t* type) const;
  int Find(int from, std::u16string_view what) const;

  const char16_t* m_p;
  int m_n;
};
