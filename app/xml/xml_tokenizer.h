#pragma once
// The node reader behind the parse and the encoding search (library-internal).

#include <string_view>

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

class XmlTokenizer {
 public:
  explicit XmlTokenizer(std::u16string_view text) : m_p(text.data()), m_n(static_cast<int>(text.size())) {}
  // The node that starts at pos.
  XmlNode Next(int pos) const;
  // Position of the next "<" at or after pos, or the text length.
  int FindLess(int pos) const;

 private:
  XmlNode Tag(int pos) const;
  XmlNode StartTag(int pos) const;
  XmlNode Doctype(int pos) const;
  XmlNode Error(int pos, int from, const char16_t* entry) const;
  XmlNode Unterminated(int pos, const char16_t* type) const;
  int Find(int from, std::u16string_view what) const;

  const char16_t* m_p;
  int m_n;
};
