#pragma once
// Scanning a start tag for one attribute (library-internal).

#include <string_view>

// The entity a character of an attribute value is written as; null when it
// stays as it is.
constexpr const char16_t* XmlEscapeOf(char16_t c) {
  switch (c) {
    case u'&': return u"&amp;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    case u'"': return u"&quot;";
    case u'\'': return u"&apos;";
    default: return nullptr;
  }
}

struct XmlAttrHit {
  bool found = false;
  bool bare = false;      // written without "=": the value is the name itself
  int valueOffset = 0;    // the value without its quotes
  int valueLength = 0;
  int replaceOffset = 0;  // the value with its quotes, as an edit replaces it
  int replaceLength = 0;
  int insertAt = 0;       // end of the last token before the tag's closing "/" or ">"
};

// tagOffset: the "<" of the tag. The first token is passed over as the tag name.
XmlAttrHit XmlScanAttribute(std::u16string_view text, int tagOffset, std::u16string_view name,
                            bool ignoreCase);

// The attributes of a start tag one after the other, each found as
// XmlScanAttribute finds it (a value without a name is passed over).
class XmlAttrScanner {
 public:
  struct Attr {
    int nameOffset = 0, nameLength = 0;
    XmlAttrHit hit;  // found, bare, value and replace fields
  };
  XmlAttrScanner(std::u16string_view text, int tagOffset);
  // The next attribute; false at the end of the tag.
  bool Next(Attr& attr);
  // End of the last token so far: where a new attribute goes.
  int InsertAt() const { return insertAt_; }
  // After the last attribute: the character that ended the tag's
  // attributes ("/", ">" or "?"), or the end of the text.
  int Position() const { return p_; }

 private:
  int SkipSpace(int p) const;
  void ReadValue(int& p, int& start, int& end) const;

  std::u16string_view text_;
  int p_ = 0;
  int insertAt_ = 0;
};
